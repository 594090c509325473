#!/usr/bin/env bash
# The packages in an empty root, as dpkg installs them (dpkg --root, no network): over a
# tavrel 1.1.0 of the old shape, which held tavrel-dump's files itself, the new pair
# installs in one step and tavrel-dump owns its files; tavrel-dump also installs alone;
# an unprivileged user runs the installed tavrel-dump and it finds the descriptions; purge
# leaves nothing behind. The packages are built under umask 077, as a hardened builder's
# would be. Needs root (dpkg --root and setpriv); exits 77 (skipped) without it.
# usage: upgrade_test.sh BUILD_DIR SAMPLES_DIR VERSION WITH_APP(0|1)
set -uo pipefail
build=$1 samples=$2 version=$3 with_app=$4
if [ "$(id -u)" -ne 0 ]; then
  echo "skipped: dpkg --root and setpriv need root"
  exit 77
fi
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
# The unprivileged user must reach the root and the files below it.
chmod 755 "$tmp"
failed=0
fail() { echo "FAIL: $*" >&2; failed=1; }
nobody=65534

if ! (umask 077 && cpack -G DEB -B "$tmp/out" --config "$build/CPackConfig.cmake") \
  >"$tmp/cpack.log" 2>&1; then
  cat "$tmp/cpack.log" >&2
  echo "FAIL: cpack -G DEB failed" >&2
  exit 1
fi
dump_deb=$tmp/out/tavrel-dump_${version}_amd64.deb
app_deb=$tmp/out/tavrel_${version}_amd64.deb

# An empty root whose dpkg database holds only what the packages depend on, as stubs.
new_root() {
  local root=$1 deps=() dep
  mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates" "$root/var/lib/dpkg/triggers"
  : >"$root/var/lib/dpkg/available"
  for deb in "$dump_deb" ${app_deb:+"$app_deb"}; do
    [ -f "$deb" ] || continue
    mapfile -t -O "${#deps[@]}" deps < <(dpkg-deb -f "$deb" Depends | tr ',|' '\n\n' |
      sed 's/(.*//; s/ //g' | grep -v '^tavrel')
  done
  for dep in $(printf '%s\n' "${deps[@]}" | sort -u); do
    printf 'Package: %s\nStatus: install ok installed\nVersion: 999\nArchitecture: amd64\n' \
      "$dep"
    printf 'Maintainer: stub <stub@localhost>\nDescription: stub\n\n'
  done >"$root/var/lib/dpkg/status"
}
in_root() { dpkg --root="$1" "${@:2}"; }
owner_of() { dpkg-query --admindir="$1/var/lib/dpkg" -S "$2" 2>/dev/null | cut -d: -f1; }
version_of() { dpkg-query --admindir="$1/var/lib/dpkg" -W -f='${Version} ${Status}' "$2" 2>/dev/null; }

# The unprivileged user sees the shipped description of a WAV file, not "(unknown)".
check_as_user() {
  local root=$1 out
  mkdir -p "$tmp/files"
  cp "$samples/tone.wav" "$tmp/files/"
  chmod -R a+rX "$tmp/files"
  out=$(cd "$tmp/files" && HOME=/nonexistent XDG_DATA_HOME=/nonexistent \
    setpriv --reuid=$nobody --regid=$nobody --clear-groups "$root/usr/bin/tavrel-dump" tone.wav 2>&1)
  local title
  title=$(head -1 "$root/usr/share/tavrel/descriptions/wave.rld" | tr -d '\r')
  grep -qF "($title)" <<<"$out" ||
    fail "$2: tavrel-dump run by an unprivileged user did not find the descriptions: $(head -2 <<<"$out")"
}

# Purge leaves only the dpkg database.
check_purged() {
  local root=$1 left
  left=$(cd "$root" && find . -mindepth 1 -not -path './var' -not -path './var/lib' \
    -not -path './var/lib/dpkg' -not -path './var/lib/dpkg/*')
  [ -z "$left" ] || fail "$2: purge left $left"
}

# tavrel-dump alone, without Qt or a desktop.
root=$tmp/alone
app_deb='' new_root "$root"
if in_root "$root" -i "$dump_deb" >"$tmp/alone.log" 2>&1; then
  check_as_user "$root" "tavrel-dump alone"
  in_root "$root" --purge tavrel-dump >>"$tmp/alone.log" 2>&1 || fail "purge of tavrel-dump failed"
  check_purged "$root" "tavrel-dump alone"
else
  cat "$tmp/alone.log" >&2
  fail "tavrel-dump does not install alone"
fi

if [ "$with_app" = 1 ]; then
  # tavrel 1.1.0 as it was: one package with the window, tavrel-dump and the descriptions.
  old=$tmp/old
  dpkg-deb -R "$app_deb" "$old"
  dpkg-deb -x "$dump_deb" "$old"
  sed -i -E 's/^Version: .*/Version: 1.1.0/; /^Depends:/{s/ *tavrel-dump \([^)]*\),?//; s/, *$//}' "$old/DEBIAN/control"
  (cd "$old" && find usr -type f -printf '%P\n' | sort | sed 's|^|usr/|' |
    xargs -d '\n' md5sum) >"$old/DEBIAN/md5sums"
  dpkg-deb --root-owner-group -Zxz -b "$old" "$tmp/tavrel_1.1.0_amd64.deb" >/dev/null ||
    fail "the 1.1.0-shaped package could not be built"

  root=$tmp/upgrade
  new_root "$root"
  if ! in_root "$root" -i "$tmp/tavrel_1.1.0_amd64.deb" >"$tmp/upgrade.log" 2>&1; then
    cat "$tmp/upgrade.log" >&2
    fail "the 1.1.0-shaped tavrel does not install"
  # As apt runs dpkg: a package that Breaks an installed one deconfigures it for the upgrade.
  elif ! in_root "$root" --auto-deconfigure -i "$dump_deb" "$app_deb" >>"$tmp/upgrade.log" 2>&1; then
    cat "$tmp/upgrade.log" >&2
    fail "the new pair does not install over tavrel 1.1.0"
  else
    for p in tavrel tavrel-dump; do
      [ "$(version_of "$root" "$p")" = "$version install ok installed" ] ||
        fail "after the upgrade $p is '$(version_of "$root" "$p")'"
    done
    for f in /usr/bin/tavrel-dump /usr/share/tavrel/descriptions/wave.rld; do
      [ "$(owner_of "$root" "$f")" = tavrel-dump ] || fail "$f belongs to '$(owner_of "$root" "$f")'"
    done
    [ "$(owner_of "$root" /usr/bin/tavrel)" = tavrel ] || fail "/usr/bin/tavrel lost its owner"
    check_as_user "$root" "after the upgrade"
    in_root "$root" --purge tavrel tavrel-dump >>"$tmp/upgrade.log" 2>&1 || fail "purge failed"
    check_purged "$root" "after the upgrade"
  fi
fi

[ "$failed" -eq 0 ] && echo ok
exit "$failed"
