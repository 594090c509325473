#!/bin/sh
# tavrel-dump on a RIFF header followed by 3 GiB of zeros (a sparse file, nothing on
# disk): one chunk per eight bytes, far more than the 200 MB of address space it gets.
# It must stop the walk with a problem, or end with a message, never abort.
set -u
dump=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
printf 'RIFF\370\377\377\277WAVE' > "$dir/zeros.wav"
truncate -s 3G "$dir/zeros.wav"
# Only the end of the output is kept: the problems follow the tree.
( (ulimit -c 0; ulimit -v 200000; exec "$dump" "$dir/zeros.wav") 2> "$dir/err"
  echo $? > "$dir/status" ) | tail -c 4000 > "$dir/out"
status=$(cat "$dir/status")
if [ "$status" -ne 1 ] && [ "$status" -ne 2 ]; then
  echo "exit status $status, expected 1 or 2"; cat "$dir/err"; exit 1
fi
if ! grep -q "not enough memory" "$dir/out" "$dir/err"; then
  echo "no message about memory"; tail -3 "$dir/out"; cat "$dir/err"; exit 1
fi
echo "exit $status: $(grep -h "not enough memory" "$dir/out" "$dir/err" | head -1)"
