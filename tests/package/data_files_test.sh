#!/usr/bin/env bash
# The menu entry, the AppStream data and the manual pages pass their validators, and the
# menu entry claims the types this system gives the sample files.
# usage: data_files_test.sh DATA_DIR SAMPLES_DIR
set -uo pipefail
data=$1 samples=$2
failed=0
fail() { echo "FAIL: $*" >&2; failed=1; }

out=$(desktop-file-validate "$data/tavrel.desktop" 2>&1) || fail "desktop-file-validate: $out"
[ -z "$out" ] || fail "desktop-file-validate says: $out"

out=$(appstreamcli validate --no-net "$data/com.norquin.tavrel.metainfo.xml" 2>&1) ||
  fail "appstreamcli validate: $out"
grep -q 'Validation was successful' <<<"$out" || fail "appstreamcli validate says: $out"

for page in "$data/tavrel.1" "$data/tavrel-dump.1"; do
  out=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null)
  [ -z "$out" ] || fail "$page: $out"
done

# Each sample's type, as the file manager sees it, is one the entry offers to open.
mime_line=$(sed -n 's/^MimeType=//p' "$data/tavrel.desktop")
if command -v gio >/dev/null; then
  for f in "$samples"/*; do
    type=$(gio info -a standard::content-type "$f" | sed -n 's/.*standard::content-type: //p')
    [[ ";$mime_line" == *";$type;"* ]] || fail "$(basename "$f") is $type, not in MimeType"
  done
else
  fail "gio is missing (scripts/setup installs libglib2.0-bin)"
fi

[ "$failed" -eq 0 ] && echo ok
exit "$failed"
