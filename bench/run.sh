#!/usr/bin/env bash
# Builds Tavrel in release mode and runs every benchmark. With no arguments, the figures
# replace the generated section of bench/README.md, headed by the commit, the date and
# the machine they were measured on; extra arguments go to Google Benchmark (e.g.
# --benchmark_filter=Walk) and leave the README alone. Needs about 4 GB of disk in /tmp
# besides sparse files; every benchmark removes what it wrote.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DTAVREL_BUILD_TESTS=OFF \
  -DTAVREL_BUILD_BENCH=ON >/dev/null
benches=(tavrel_bench tavrel_hostile_bench tavrel_search_bench tavrel_expand_bench
  tavrel_preview_bench tavrel_dump_bench)
cmake --build build-release --target "${benches[@]}"

export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$(mktemp -d)}"
chmod 700 "$XDG_RUNTIME_DIR"

figures=$(mktemp)
trap 'rm -f "$figures"' EXIT
{
  commit=$(git rev-parse --short=12 HEAD)
  git diff --quiet HEAD -- src bench || commit="$commit with uncommitted changes"
  echo "Measured at commit $commit on $(date -u +%Y-%m-%d), by \`bench/run.sh\`."
  echo "Machine: $(nproc) cores of $(sed -n 's/^model name\s*:\s*//p' /proc/cpuinfo | head -1)," \
    "$(awk '/MemTotal/ { printf "%.0f GiB", $2 / 1048576 }' /proc/meminfo)," \
    "$(. /etc/os-release && echo "$PRETTY_NAME"), $(gcc -dumpfullversion 2>/dev/null | sed 's/^/GCC /')," \
    "load average $(cut -d' ' -f1-3 /proc/loadavg) at the start."
  echo
} >"$figures"

for bench in "${benches[@]}"; do
  {
    echo "### \`$bench\`"
    echo
    echo '```'
  } >>"$figures"
  # The benchmark's context (CPU, caches, load) goes to standard error: kept with it.
  # Colours (a reporter of our own writes them anyway) and Qt's note that the offscreen
  # platform sizes no windows say nothing of the figures.
  QT_QPA_PLATFORM=offscreen "build-release/bench/$bench" --benchmark_color=false "$@" 2>&1 |
    sed -u -e 's/\x1b\[[0-9;]*m//g' -e '/^This plugin does not support propagateSizeHints()$/d' |
    tee -a "$figures"
  {
    echo '```'
    echo
  } >>"$figures"
done

if [ $# -eq 0 ]; then
  # Between the two marker lines of the README, the figures of this run.
  awk -v figures="$figures" '
    /^<!-- figures: begin -->$/ { print; while ((getline line < figures) > 0) print line; skip = 1; next }
    /^<!-- figures: end -->$/ { skip = 0 }
    !skip { print }
  ' bench/README.md >bench/README.md.new
  mv bench/README.md.new bench/README.md
  echo "bench/README.md: figures replaced"
fi
