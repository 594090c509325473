#!/bin/sh
# tavrel-dump on a RIFF chunk of 8,388,608 empty lists (96 MB): the dump keeps no node per
# chunk, but it counts the subchunks of every list before it writes them, 4 bytes a list,
# which is more than the 40 MB of address space it gets. It must stop the walk with a
# problem, or end with a message, never abort.
set -u
dump=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
printf 'LIST\004\000\000\000abcd' > "$dir/lists"
i=0
while [ $i -lt 23 ]; do
  cat "$dir/lists" "$dir/lists" > "$dir/twice" && mv "$dir/twice" "$dir/lists"
  i=$((i + 1))
done
# The RIFF size: 4 + 12 * 2^23 = 0x06000004.
printf 'RIFF\004\000\000\006WAVE' | cat - "$dir/lists" > "$dir/lists.wav"
rm "$dir/lists"
# Only the end of the output is kept: the problems follow the tree.
( (ulimit -c 0; ulimit -v 40000; exec "$dump" "$dir/lists.wav") 2> "$dir/err"
  echo $? > "$dir/status" ) | tail -c 4000 > "$dir/out"
status=$(cat "$dir/status")
if [ "$status" -ne 1 ] && [ "$status" -ne 2 ]; then
  echo "exit status $status, expected 1 or 2"; cat "$dir/err"; exit 1
fi
if ! grep -q "not enough memory" "$dir/out" "$dir/err"; then
  echo "no message about memory"; tail -3 "$dir/out"; cat "$dir/err"; exit 1
fi
echo "exit $status: $(grep -h "not enough memory" "$dir/out" "$dir/err" | head -1)"
