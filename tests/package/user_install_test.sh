#!/usr/bin/env bash
# A per-user install into ~/.local never touches the user's own description folder
# (~/.local/share/tavrel, the default $XDG_DATA_HOME/tavrel): a wave.rld kept there
# survives install and uninstall byte for byte and still wins the lookup over the shipped
# one, the shipped descriptions are found, and the uninstall leaves the HOME as it was.
# usage: user_install_test.sh BUILD_DIR SAMPLES_DIR
set -uo pipefail
build=$1 samples=$2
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
rm -f "$build/install_folders.txt"
failed=0
fail() { echo "FAIL: $*" >&2; failed=1; }

export HOME=$tmp/home
unset XDG_DATA_HOME
mine=$HOME/.local/share/tavrel/wave.rld
mkdir -p "$(dirname "$mine")"
printf 'My own wave\r\nfmt \tMy format\r\n' >"$mine"
cp "$mine" "$tmp/mine.orig"
(cd "$HOME" && find . | sort) >"$tmp/before"

if ! cmake --install "$build" --prefix "$HOME/.local" >"$tmp/install.log" 2>&1; then
  cat "$tmp/install.log" >&2
  fail "cmake --install --prefix ~/.local failed"
fi
cmp -s "$mine" "$tmp/mine.orig" || fail "the install changed the user's wave.rld"
grep -q "^$HOME/.local/share/tavrel/[^/]*\$" "$build/install_manifest.txt" &&
  fail "the install wrote into the user's folder: $(grep "^$HOME/.local/share/tavrel/[^/]*\$" "$build/install_manifest.txt")"

dump=$HOME/.local/bin/tavrel-dump
mkdir "$tmp/files"
cp "$samples/tone.wav" "$samples/clip.avi" "$tmp/files/"
out=$("$dump" "$tmp/files/tone.wav" 2>&1)
grep -q 'My own wave' <<<"$out" || fail "the user's wave.rld lost the lookup: $(head -2 <<<"$out")"
shipped_avi=$(head -1 "$HOME/.local/share/tavrel/descriptions/avi .rld" | tr -d '\r')
out=$("$dump" "$tmp/files/clip.avi" 2>&1)
[ -n "$shipped_avi" ] && grep -qF "$shipped_avi" <<<"$out" ||
  fail "the installed tavrel-dump did not find the shipped descriptions: $(head -2 <<<"$out")"

if ! cmake -P "$build/uninstall.cmake" >"$tmp/uninstall.log" 2>&1; then
  cat "$tmp/uninstall.log" >&2
  fail "cmake -P uninstall.cmake failed"
fi
cmp -s "$mine" "$tmp/mine.orig" || fail "the uninstall changed or removed the user's wave.rld"
(cd "$HOME" && find . | sort) >"$tmp/after"
diff "$tmp/before" "$tmp/after" >&2 || fail "the uninstall left the HOME different from before"

[ "$failed" -eq 0 ] && echo ok
exit "$failed"
