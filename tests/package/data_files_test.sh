#!/usr/bin/env bash
# The menu entry, the AppStream data and the manual pages (as built, compressed) pass their
# validators, the AppStream data with nothing to remark even at the pedantic level; and no
# file of the source tree points at an address under .invalid, which no reader can reach.
# usage: data_files_test.sh DATA_DIR BUILT_MAN_DIR
set -uo pipefail
data=$1 man_dir=$2
failed=0
fail() { echo "FAIL: $*" >&2; failed=1; }

out=$(desktop-file-validate "$data/tavrel.desktop" 2>&1) || fail "desktop-file-validate: $out"
[ -z "$out" ] || fail "desktop-file-validate says: $out"

out=$(appstreamcli validate --pedantic --no-net "$data/com.norquin.tavrel.metainfo.xml" 2>&1) ||
  fail "appstreamcli validate: $out"
[[ "$out" == *"Validation was successful"* && $(wc -l <<<"$out") -eq 1 ]] ||
  fail "appstreamcli validate --pedantic says: $out"

out=$(grep -rnIE --exclude-dir='build*' --exclude-dir=.git 'https?://[^/[:space:]"<>]*\.invalid\b' \
  "$data/.." "$man_dir")
[ -z "$out" ] || fail "addresses that cannot be reached: $out"

for page in "$man_dir/tavrel.1.gz" "$man_dir/tavrel-dump.1.gz"; do
  out=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null)
  [ -z "$out" ] || fail "$page: $out"
done

[ "$failed" -eq 0 ] && echo ok
exit "$failed"
