#!/usr/bin/env bash
# `tavrel --version` prints the project's version and exits 0, without any display.
# usage: version_test.sh TAVREL VERSION
set -uo pipefail
program=$1 version=$2

out=$(env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb "$program" --version 2>&1)
status=$?
if [ "$status" -ne 0 ] || [ "$out" != "tavrel $version" ]; then
  echo "tavrel --version: status $status, printed: $out" >&2
  exit 1
fi
echo "ok: $out"
