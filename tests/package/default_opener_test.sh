#!/usr/bin/env bash
# Installing the menu entry never changes which program opens a WAV, AVI or WebP file: in a
# scratch XDG data folder beside a media player whose desktop id sorts after "tavrel" and
# that claims those types, with no mimeapps.list, the player stays the default both for
# GIO (`gio mime`, what file managers use) and for xdg-mime, which takes the first entry of
# mimeinfo.cache. The generic RIFF type, which no player claims, still opens in Tavrel.
# usage: default_opener_test.sh DESKTOP_FILE SAMPLES_DIR
set -uo pipefail
desktop=$1 samples=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
failed=0
fail() { echo "FAIL: $*" >&2; failed=1; }
command -v gio >/dev/null || { echo "FAIL: gio is missing (scripts/setup installs libglib2.0-bin)" >&2; exit 1; }
command -v update-desktop-database >/dev/null ||
  { echo "FAIL: update-desktop-database is missing (desktop-file-utils)" >&2; exit 1; }

# Every type the samples have, as the file manager sees them.
types=()
for f in "$samples"/*; do
  types+=("$(gio info -a standard::content-type "$f" | sed -n 's/.*standard::content-type: //p')")
done
mapfile -t types < <(printf '%s\n' "${types[@]}" "audio/wav" "audio/vnd.wave" "video/avi" | sort -u)
media_types=()
for t in "${types[@]}"; do [ "$t" = application/x-riff ] || media_types+=("$t"); done

apps=$tmp/data/applications
mkdir -p "$apps" "$tmp/bin" "$tmp/home" "$tmp/config"
cp "$desktop" "$apps/tavrel.desktop"
cat >"$apps/zz-player.desktop" <<EOT
[Desktop Entry]
Type=Application
Name=Stub player
Exec=zz-player %U
MimeType=$(printf '%s;' "${media_types[@]}")
EOT
# GIO hides an entry whose TryExec or Exec is not on the PATH.
for p in tavrel zz-player; do printf '#!/bin/sh\n' >"$tmp/bin/$p" && chmod +x "$tmp/bin/$p"; done
update-desktop-database "$apps" || fail "update-desktop-database failed"

export PATH=$tmp/bin:$PATH XDG_DATA_DIRS=$tmp/data XDG_DATA_HOME=$tmp/home
export XDG_CONFIG_HOME=$tmp/config XDG_CONFIG_DIRS=$tmp/config
unset XDG_CURRENT_DESKTOP

default_of() {
  gio mime "$1" 2>&1 | sed -n 's/^Default application for .*: //p'
}
first_in_cache() {
  sed -n "s|^$1=||p" "$apps/mimeinfo.cache" | cut -d ';' -f 1
}
for t in "${media_types[@]}"; do
  [ "$(default_of "$t")" = zz-player.desktop ] || fail "gio opens $t with $(default_of "$t")"
  [ "$(first_in_cache "$t")" = zz-player.desktop ] ||
    fail "xdg-mime would open $t with $(first_in_cache "$t")"
done
[ "$(default_of application/x-riff)" = tavrel.desktop ] ||
  fail "a RIFF file of no other type does not open in Tavrel: $(gio mime application/x-riff 2>&1)"

[ "$failed" -eq 0 ] && echo ok
exit "$failed"
