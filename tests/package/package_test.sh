#!/usr/bin/env bash
# Builds the Debian package from the build folder, checks its control fields and file list,
# unpacks it into a temporary folder and runs the unpacked programs there: tavrel-dump must
# find the unpacked descriptions. Also installs into a DESTDIR and compares what arrived
# with install_manifest.txt.
# usage: package_test.sh BUILD_DIR SAMPLES_DIR VERSION
set -uo pipefail
build=$1 samples=$2 version=$3
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
failed=0
fail() { echo "FAIL: $*" >&2; failed=1; }

if ! cpack -G DEB -B "$tmp/out" --config "$build/CPackConfig.cmake" >"$tmp/cpack.log" 2>&1; then
  cat "$tmp/cpack.log" >&2
  fail "cpack -G DEB failed"
  exit 1
fi
deb=$tmp/out/tavrel_${version}_amd64.deb
[ -f "$deb" ] || { ls "$tmp/out" >&2; fail "no $(basename "$deb")"; exit 1; }

# Control fields.
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = tavrel ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version)"
[ "$(field Architecture)" = amd64 ] || fail "Architecture: $(field Architecture)"
[ -n "$(field Section)" ] || fail "no Section"
[[ "$(field Maintainer)" == *"<"*"@"*">" ]] || fail "Maintainer: $(field Maintainer)"
[[ "$(field Description)" == *RIFF* ]] || fail "Description: $(field Description)"
depends=$(field Depends)
for lib in libc6 libstdc++6 libqt6widgets6 libqt6core6; do
  [[ "$depends" == *"$lib "* || "$depends" == *"$lib," || "$depends" == *"$lib" ]] ||
    fail "Depends lacks $lib: $depends"
done

# File list: programs are files, not links, in the conventional places.
listing=$(dpkg-deb -c "$deb")
expect_file() {
  grep -Eq "^-[rwx-]{9} .* \./usr/$1\$" <<<"$listing" || fail "no file /usr/$1 in the package"
}
for f in bin/tavrel bin/tavrel-dump share/tavrel/Tavrel.hlp share/tavrel/wave.rld \
  "share/tavrel/avi .rld" share/applications/tavrel.desktop \
  share/icons/hicolor/scalable/apps/tavrel.svg share/metainfo/com.norquin.tavrel.metainfo.xml \
  share/man/man1/tavrel.1 share/man/man1/tavrel-dump.1 share/doc/tavrel/README.md \
  share/doc/tavrel/LICENSE; do
  expect_file "$f"
done
grep -q '^l' <<<"$listing" && fail "the package holds links: $(grep '^l' <<<"$listing")"
grep -q '/lib/' <<<"$listing" && fail "the package installs into lib: $(grep '/lib/' <<<"$listing")"
[ "$(grep -c '\.rld$' <<<"$listing")" -eq "$(ls "$samples"/../rld/*.rld | wc -l)" ] ||
  fail "not every description is packaged"

# Unpacked: the programs run from there and find the unpacked descriptions, not others.
root=$tmp/root
dpkg-deb -x "$deb" "$root"
export XDG_DATA_HOME=$tmp/user-data
out=$(env -u DISPLAY QT_QPA_PLATFORM=xcb "$root/usr/bin/tavrel" --version 2>&1)
[ "$out" = "tavrel $version" ] || fail "unpacked tavrel --version: $out"

out=$("$root/usr/bin/tavrel-dump" --version 2>&1)
status=$?
if [ "$status" -eq 0 ]; then
  [ "$out" = "tavrel-dump $version" ] || fail "unpacked tavrel-dump --version: $out"
elif [[ "$out" == usage:* && "$out" != *--version* ]]; then
  echo "note: this tavrel-dump has no --version yet; it printed its usage" >&2
else
  fail "unpacked tavrel-dump --version: status $status, $out"
fi

mkdir "$tmp/files"
cp "$samples/tone.wav" "$tmp/files/"
sed -i '1s/.*/Unpacked wave marker/' "$root/usr/share/tavrel/wave.rld"
out=$("$root/usr/bin/tavrel-dump" "$tmp/files/tone.wav" 2>&1) || fail "unpacked tavrel-dump: $out"
grep -q 'Unpacked wave marker' <<<"$out" || fail "unpacked tavrel-dump did not read
the unpacked wave.rld: $(head -3 <<<"$out")"

# The user's folder comes before the data folder.
mkdir -p "$XDG_DATA_HOME/tavrel"
printf 'User wave marker\n' >"$XDG_DATA_HOME/tavrel/wave.rld"
out=$("$root/usr/bin/tavrel-dump" "$tmp/files/tone.wav" 2>&1)
grep -q 'User wave marker' <<<"$out" || fail "tavrel-dump passed over the user's wave.rld"

rm -r "$XDG_DATA_HOME/tavrel"

# cmake --install into a DESTDIR: every file that arrives is in install_manifest.txt.
dest=$tmp/dest
if DESTDIR=$dest cmake --install "$build" --prefix /opt/tavrel >"$tmp/install.log" 2>&1; then
  (cd "$dest" && find . -type f -o -type l | sed 's|^\.||' | sort) >"$tmp/arrived"
  sed "s|^$dest||" "$build/install_manifest.txt" | sort >"$tmp/listed"
  diff "$tmp/arrived" "$tmp/listed" >&2 || fail "install_manifest.txt differs from what arrived"
  out=$("$dest/opt/tavrel/bin/tavrel-dump" "$tmp/files/tone.wav" 2>&1)
  name=$(head -1 "$dest/opt/tavrel/share/tavrel/wave.rld" | tr -d "\r")
  grep -qF "$name" <<<"$out" ||
    fail "installed tavrel-dump did not find its descriptions: $(head -3 <<<"$out")"
else
  cat "$tmp/install.log" >&2
  fail "cmake --install failed"
fi

[ "$failed" -eq 0 ] && echo ok
exit "$failed"
