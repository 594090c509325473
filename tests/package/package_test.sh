#!/usr/bin/env bash
# Builds the Debian packages from the build folder: tavrel-dump (the command and the
# descriptions, without Qt) and, when the window is built, tavrel (depending on the first).
# The first build runs under umask 077, a second under 022 at another time: both pack the
# same bytes, every packed folder is 0755, every file 0644 or, in bin, 0755, and every time
# stamp is the date of the changelog's newest entry. Checks their control fields and file
# lists, and that lintian finds nothing to remark at the pedantic level. Unpacks them into
# a temporary folder and runs the unpacked programs there: tavrel-dump must find the
# unpacked descriptions. Also installs into a DESTDIR under umask 077, compares what
# arrived with install_manifest.txt and checks the modes there.
# usage: package_test.sh BUILD_DIR SAMPLES_DIR VERSION WITH_APP(0|1) CHANGELOG
set -uo pipefail
build=$1 samples=$2 version=$3 with_app=$4 changelog=$5
tmp=$(mktemp -d)
# The build folder's install records are rewritten below; put the user's back afterwards.
for f in install_manifest.txt install_folders.txt; do
  [ -f "$build/$f" ] && cp -p "$build/$f" "$tmp/saved-$f"
done
restore() {
  for f in install_manifest.txt install_folders.txt; do
    if [ -f "$tmp/saved-$f" ]; then cp -p "$tmp/saved-$f" "$build/$f"; else rm -f "$build/$f"; fi
  done
  rm -rf "$tmp"
}
trap restore EXIT
failed=0
fail() { echo "FAIL: $*" >&2; failed=1; }

pack() {
  if ! (umask "$2" && cpack -G DEB -B "$1" --config "$build/CPackConfig.cmake" >"$1.log" 2>&1); then
    cat "$1.log" >&2
    fail "cpack -G DEB failed"
    exit 1
  fi
}
pack "$tmp/out" 077
packages=(tavrel-dump)
[ "$with_app" = 1 ] && packages+=(tavrel)
deb_of() { echo "$tmp/out/$1_${version}_amd64.deb"; }
for p in "${packages[@]}"; do
  [ -f "$(deb_of "$p")" ] || { ls "$tmp/out" >&2; fail "no $(basename "$(deb_of "$p")")"; exit 1; }
done
[ "$(ls "$tmp/out"/*.deb | wc -l)" -eq "${#packages[@]}" ] ||
  fail "cpack wrote other packages: $(ls "$tmp/out"/*.deb)"

# Reproducible: a second cpack, at another time and under another umask, packs the same
# bytes. Only the mode fields of the outer ar headers may differ: CPack 3.25 writes there
# the modes its own files got from the umask, which dpkg ignores.
sleep 1
pack "$tmp/again" 022
for p in "${packages[@]}"; do
  first=$(deb_of "$p") second=$tmp/again/$(basename "$(deb_of "$p")")
  [ "$(ar t "$first")" = "$(ar t "$second")" ] || fail "two builds of $p hold other members"
  [ "$(ar tv "$first" | cut -d ' ' -f 2-)" = "$(ar tv "$second" | cut -d ' ' -f 2-)" ] ||
    fail "two builds of $p differ in their members' sizes or dates"
  for member in $(ar t "$first"); do
    cmp -s <(ar p "$first" "$member") <(ar p "$second" "$member") ||
      fail "two builds of $p differ in $member"
  done
done

# The date cpack packs with comes from the changelog alone: the same in a tree without git
# (a source tarball's), unless SOURCE_DATE_EPOCH says otherwise.
mkdir -p "$tmp/no-git/data/debian"
cp "$changelog" "$tmp/no-git/data/debian/"
printf 'include("%s")\nmessage("$ENV{SOURCE_DATE_EPOCH}")\n' \
  "$samples/../cmake/package_date.cmake" >"$tmp/print_date.cmake"
date_without_git() { # SOURCE_DATE_EPOCH, or nothing for none
  local with=(env -u SOURCE_DATE_EPOCH)
  [ -n "${1:-}" ] && with=(env SOURCE_DATE_EPOCH="$1")
  "${with[@]}" cmake -DCPACK_TAVREL_SOURCE_DIR="$tmp/no-git" -P "$tmp/print_date.cmake" 2>&1
}
[ "$(date_without_git)" = "$(dpkg-parsechangelog -l "$changelog" -S Timestamp)" ] ||
  fail "without git the package date is not the changelog's: $(date_without_git)"
[ "$(date_without_git 12345)" = 12345 ] || fail "SOURCE_DATE_EPOCH is not kept: $(date_without_git 12345)"

# Modes, owners and times as packed.
stamp=$(date -u -d "@$(dpkg-parsechangelog -l "$changelog" -S Timestamp)" '+%Y-%m-%d %H:%M:%S')
for p in "${packages[@]}"; do
  while read -r mode owner _ day time name; do
    case $mode:$name in
      d*) want=drwxr-xr-x ;;
      -*:./usr/bin/*) want=-rwxr-xr-x ;;
      *) want=-rw-r--r-- ;;
    esac
    [ "$mode" = "$want" ] || fail "$p: $name is $mode, not $want"
    [ "$owner" = root/root ] || fail "$p: $name belongs to $owner"
    [ "$day $time" = "$stamp" ] || fail "$p: $name is dated $day $time, not $stamp (the changelog's)"
  done < <(dpkg-deb --fsys-tarfile "$(deb_of "$p")" | tar -tv --full-time)
done

# Control fields.
field() { dpkg-deb -f "$(deb_of "$1")" "$2"; }
has_dep() { [[ ", $1," == *", $2 "* || ", $1," == *", $2,"* ]]; }
for p in "${packages[@]}"; do
  [ "$(field "$p" Package)" = "$p" ] || fail "Package: $(field "$p" Package)"
  [ "$(field "$p" Version)" = "$version" ] || fail "$p Version: $(field "$p" Version)"
  [ "$(field "$p" Architecture)" = amd64 ] || fail "$p Architecture: $(field "$p" Architecture)"
  [ -n "$(field "$p" Section)" ] || fail "$p: no Section"
  [[ "$(field "$p" Maintainer)" == *"<"*"@"*">" ]] || fail "$p Maintainer: $(field "$p" Maintainer)"
  [[ "$(field "$p" Description)" == *RIFF* ]] || fail "$p Description: $(field "$p" Description)"
done
depends=$(field tavrel-dump Depends)
for lib in libc6 libstdc++6; do has_dep "$depends" "$lib" || fail "tavrel-dump Depends lacks $lib: $depends"; done
[[ "$depends" == *qt* || "$depends" == *libgl* || "$depends" == *libx* ]] &&
  fail "tavrel-dump depends on a desktop library: $depends"
if [ "$with_app" = 1 ]; then
  depends=$(field tavrel Depends)
  for lib in libc6 libstdc++6 libqt6widgets6 libqt6core6; do
    has_dep "$depends" "$lib" || fail "tavrel Depends lacks $lib: $depends"
  done
  has_dep "$depends" "tavrel-dump (= $version)" || fail "tavrel does not depend on tavrel-dump (= $version): $depends"
fi
# tavrel up to 1.1.0 held tavrel-dump's files: taking them over needs both fields.
for f in Replaces Breaks; do
  [ "$(field tavrel-dump "$f")" = "tavrel (<< 1.2.0)" ] ||
    fail "tavrel-dump $f: '$(field tavrel-dump "$f")', not 'tavrel (<< 1.2.0)'"
done

# File lists: programs are files, not links, in the conventional places; each file is in
# one package only.
listing_of() { dpkg-deb -c "$(deb_of "$1")"; }
expect_file() {
  grep -Eq "^-[rwx-]{9} .* \./usr/$2\$" <<<"$(listing_of "$1")" || fail "no file /usr/$2 in $1"
}
for f in bin/tavrel-dump share/tavrel/descriptions/wave.rld "share/tavrel/descriptions/avi .rld" \
  share/man/man1/tavrel-dump.1.gz share/doc/tavrel-dump/copyright share/doc/tavrel-dump/changelog.gz \
  share/doc/tavrel-dump/README.md; do
  expect_file tavrel-dump "$f"
done
[ "$(listing_of tavrel-dump | grep -c '\.rld$')" -eq "$(ls "$samples"/../rld/*.rld | wc -l)" ] ||
  fail "not every description is packaged"
if [ "$with_app" = 1 ]; then
  for f in bin/tavrel share/tavrel/descriptions/Tavrel.hlp share/applications/tavrel.desktop \
    share/icons/hicolor/scalable/apps/tavrel.svg share/metainfo/com.norquin.tavrel.metainfo.xml \
    share/man/man1/tavrel.1.gz share/doc/tavrel/copyright share/doc/tavrel/changelog.gz; do
    expect_file tavrel "$f"
  done
  both=$(comm -12 <(listing_of tavrel | grep '^-' | awk '{print $6}' | sort) \
    <(listing_of tavrel-dump | grep '^-' | awk '{print $6}' | sort))
  [ -z "$both" ] || fail "files in both packages: $both"
fi
for p in "${packages[@]}"; do
  listing=$(listing_of "$p")
  grep -q '^l' <<<"$listing" && fail "$p holds links: $(grep '^l' <<<"$listing")"
  grep -q '/lib/' <<<"$listing" && fail "$p installs into lib: $(grep '/lib/' <<<"$listing")"
  grep -q 'man1/.*\.1$' <<<"$listing" && fail "$p holds uncompressed manual pages"
done

# lintian (scripts/setup installs it) has nothing to say, down to the pedantic level.
if command -v lintian >/dev/null; then
  debs=()
  for p in "${packages[@]}"; do debs+=("$(deb_of "$p")"); done
  # Tags go to standard output; standard error holds notes such as running as root.
  out=$(lintian --pedantic --fail-on error,warning,info,pedantic "${debs[@]}" 2>"$tmp/lintian.err")
  status=$?
  [ "$status" -eq 0 ] && [ -z "$out" ] ||
    fail "lintian --pedantic (status $status) says: $out $(cat "$tmp/lintian.err")"
else
  fail "lintian is missing (scripts/setup installs it)"
fi

# Unpacked: the programs run from there and find the unpacked descriptions, not others.
root=$tmp/root
for p in "${packages[@]}"; do dpkg-deb -x "$(deb_of "$p")" "$root"; done
export XDG_DATA_HOME=$tmp/user-data
if [ "$with_app" = 1 ]; then
  out=$(env -u DISPLAY QT_QPA_PLATFORM=xcb "$root/usr/bin/tavrel" --version 2>&1)
  [ "$out" = "tavrel $version" ] || fail "unpacked tavrel --version: $out"
fi
out=$("$root/usr/bin/tavrel-dump" --version 2>&1)
[ "$out" = "tavrel-dump $version" ] || fail "unpacked tavrel-dump --version: $out"

mkdir "$tmp/files"
cp "$samples/tone.wav" "$tmp/files/"
sed -i '1s/.*/Unpacked wave marker/' "$root/usr/share/tavrel/descriptions/wave.rld"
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
if (umask 077 && DESTDIR=$dest cmake --install "$build" --prefix /opt/tavrel >"$tmp/install.log" 2>&1); then
  (cd "$dest" && find . -type f -o -type l | sed 's|^\.||' | sort) >"$tmp/arrived"
  sed "s|^$dest||" "$build/install_manifest.txt" | sort >"$tmp/listed"
  diff "$tmp/arrived" "$tmp/listed" >&2 || fail "install_manifest.txt differs from what arrived"
  # Whatever the umask: every folder the install made 0755, every file 0644, programs 0755.
  while read -r mode name; do
    case $mode:$name in
      d*) want=drwxr-xr-x ;;
      -*:*/bin/*) want=-rwxr-xr-x ;;
      *) want=-rw-r--r-- ;;
    esac
    [ "$mode" = "$want" ] || fail "cmake --install under umask 077: $name is $mode, not $want"
  done < <(cd "$dest" && find opt/tavrel -printf '%M %p\n')
  [ -e "$dest/opt/tavrel/share/doc/tavrel/LICENSE" ] &&
    fail "cmake --install puts LICENSE beside the copyright file"
  [ -f "$dest/opt/tavrel/share/doc/tavrel/copyright" ] || fail "cmake --install installs no copyright file"
  out=$("$dest/opt/tavrel/bin/tavrel-dump" "$tmp/files/tone.wav" 2>&1)
  name=$(head -1 "$dest/opt/tavrel/share/tavrel/descriptions/wave.rld" | tr -d "\r")
  grep -qF "$name" <<<"$out" ||
    fail "installed tavrel-dump did not find its descriptions: $(head -3 <<<"$out")"
else
  cat "$tmp/install.log" >&2
  fail "cmake --install failed"
fi

[ "$failed" -eq 0 ] && echo ok
exit "$failed"
