#!/usr/bin/env bash
# data/debian/copyright covers the whole source tree as a Debian source package's would:
# every file that a SOURCES.md lists under a licence other than the project's own exists
# and has a Files paragraph of its own (not only "Files: *") whose licence is the one
# SOURCES.md names; and every licence a Files paragraph names without its text has a
# License paragraph with the text.
# usage: copyright_test.sh SOURCE_DIR
set -uo pipefail
src=$1
copyright=$src/data/debian/copyright
failed=0
fail() { echo "FAIL: $*" >&2; failed=1; }

# The Files paragraphs as "PATTERN<TAB>LICENSE" lines, in the order of the file, and the
# licences given a text anywhere (a License paragraph, or a Files paragraph's own).
paragraphs=$(awk '
  function flush() {
    if (files != "" && license != "") {
      n = split(files, p, " ")
      for (i = 1; i <= n; i++) print "file\t" p[i] "\t" license
      if (!text) print "named\t" license
    }
    if (files == "" && license != "" && text) print "text\t" license
    files = ""; license = ""; text = 0; field = ""
  }
  /^$/ { flush(); next }
  /^[^ ]/ {
    field = $1
    value = $0; sub(/^[^:]*:[ ]*/, "", value)
    if (field == "Files:") files = value
    if (field == "License:") license = value
    next
  }
  /^ / {
    if (field == "Files:") { files = files " " substr($0, 2) }
    if (field == "License:") text = 1
  }
  END { flush() }' "$copyright")
grep -q $'^file\t\\*\t' <<<"$paragraphs" || fail "no 'Files: *' paragraph"

# The last paragraph whose pattern matches a path governs it, as in the format's rules; a
# DEP-5 "*" matches "/" too, as bash's [[ == ]] does.
licence_of() {
  local path=$1 found="" pattern licence
  while IFS=$'\t' read -r kind pattern licence; do
    [ "$kind" = file ] || continue
    # shellcheck disable=SC2053
    [[ "$path" == $pattern ]] && found="$pattern"$'\t'"$licence"
  done <<<"$paragraphs"
  echo "$found"
}

while IFS= read -r -d '' sources; do
  dir=${sources#"$src"/}
  dir=${dir%SOURCES.md}
  while IFS='|' read -r _ names _ licence _; do
    licence=$(sed 's/^ *//; s/ *$//' <<<"$licence")
    [ "$licence" = "project's own" ] && continue
    names=$(tr -d '`' <<<"$names")
    IFS=',' read -ra list <<<"$names"
    for name in "${list[@]}"; do
      name=$(sed 's/^ *//; s/ *$//' <<<"$name")
      path=$dir$name
      [ -e "$src/$path" ] || fail "$sources lists $name, which does not exist"
      governing=$(licence_of "$path")
      if [ -z "$governing" ] || [ "${governing%%$'\t'*}" = "*" ]; then
        fail "$path ($licence) has no Files paragraph in debian/copyright"
        continue
      fi
      # Each licence of the paragraph ("Expat and Zlib") that is not the project's own is
      # named in SOURCES.md, by its name up to the first "-" ("BSD", "CC0", "Zlib").
      stated=${governing#*$'\t'}
      for part in ${stated//[()]/}; do
        case $part in and | or | Expat) continue ;; esac
        grep -qiF "${part%%-*}" <<<"$licence" ||
          fail "$path: debian/copyright says $stated, SOURCES.md says $licence"
      done
    done
  done < <(grep -E '^\| *[^ -]' "$sources" | grep -v '^| *File *|')
done < <(find "$src" \( -path "$src/build*" -o -path "$src/.git" \) -prune -o -name SOURCES.md -print0)

# Every licence named without its text has one.
while IFS=$'\t' read -r _ licence; do
  for part in ${licence//[()]/}; do
    case $part in and | or) continue ;; esac
    grep -qxF "text	$part" <<<"$paragraphs" ||
      fail "the licence $part has no License paragraph with its text"
  done
done < <(grep $'^named\t' <<<"$paragraphs")

[ "$failed" -eq 0 ] && echo ok
exit "$failed"
