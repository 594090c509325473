#!/usr/bin/env bash
# One version everywhere: `tavrel --version` (without any display) and `tavrel-dump
# --version`, both built manual pages, the newest AppStream release and the top entry of
# the Debian changelog all give project()'s version. The About box is checked by the
# window tests.
# usage: version_test.sh VERSION TAVREL_DUMP BUILT_MAN_DIR DATA_DIR [TAVREL]
set -uo pipefail
version=$1 dump=$2 man_dir=$3 data=$4 program=${5:-}
failed=0
fail() { echo "FAIL: $*" >&2; failed=1; }

if [ -n "$program" ]; then
  out=$(env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb "$program" --version 2>&1)
  status=$?
  [ "$status" -eq 0 ] && [ "$out" = "tavrel $version" ] ||
    fail "tavrel --version: status $status, printed: $out"
  pages=(tavrel tavrel-dump)
else
  pages=(tavrel-dump)
fi

out=$("$dump" --version 2>&1)
status=$?
[ "$status" -eq 0 ] && [ "$out" = "tavrel-dump $version" ] ||
  fail "tavrel-dump --version: status $status, printed: $out"

# Every version a page names: the header's "Tavrel X.Y.Z" and the --version line.
for page in "${pages[@]}"; do
  text=$(zcat "$man_dir/$page.1.gz") || { fail "no built $page.1.gz"; continue; }
  th=$(sed -n 's/^\.TH [^"]*"Tavrel \([^"]*\)".*/\1/p' <<<"$text")
  [ "$th" = "$version" ] || fail "$page.1 header says Tavrel '$th'"
  named=$(grep -oE '^\.B tavrel(\\-dump)? [0-9][^ ]*$' <<<"$text" | awk '{print $3}')
  [ "$named" = "$version" ] || fail "$page.1 names version '$named' for --version"
done

release=$(grep -o '<release version="[^"]*"' "$data/com.norquin.tavrel.metainfo.xml" | head -1 |
  cut -d '"' -f 2)
[ "$release" = "$version" ] || fail "the newest AppStream release is '$release'"

entry=$(head -1 "$data/debian/changelog")
[[ "$entry" == "tavrel ($version) "* ]] || fail "the Debian changelog starts with: $entry"

[ "$failed" -eq 0 ] && echo "ok: $version"
exit "$failed"
