#!/bin/sh
# The replay files' type as a desktop sees it: the installed MIME package
# (share/mime/packages/project-krv.xml) and desktop entry put into a scratch
# data folder, the shared-mime-info database and the desktop database built
# there with their own tools, then asked about files:
#   - a replay is of the replay type by its name's end, and by its magic word
#     under any other name or none;
#   - other files are not, whatever their first bytes nearly say;
#   - the desktop's default application for the type is the game's entry,
#     which starts project-krv with the file.
# (file --mime-type reads its own magic, not this database: it is no judge.)
#
#   mime_type_test.sh BUILD_DIR SOURCE_DIR
#
# Needs update-mime-database (shared-mime-info), mimetype
# (libfile-mimeinfo-perl), update-desktop-database and gio; exit status 77
# (skipped) without them (make test installs them).
set -u

build=$(cd "$1" && pwd)
source_dir=$(cd "$2" && pwd)
for tool in update-mime-database mimetype update-desktop-database gio; do
  command -v "$tool" > /dev/null 2>&1 || { echo "skipped: $tool missing"; exit 77; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

type=$(sed -n 's/^KRV_REPLAY_MIME_TYPE:[A-Z]*=//p' "$build/CMakeCache.txt")
[ -n "$type" ] || type=application/x-project-krv-replay
app_id=$(sed -n 's/^KRV_APP_ID:[A-Z]*=//p' "$build/CMakeCache.txt")
share=$work/share
mkdir -p "$share/mime/packages" "$share/applications"
cp "$build/dist/project-krv.xml" "$share/mime/packages/" || fail "no MIME package in the build"
cp "$build/dist/$app_id.desktop" "$share/applications/" || fail "no desktop entry in the build"
XDG_DATA_HOME=$share update-mime-database "$share/mime" || fail "update-mime-database refused the MIME package"
XDG_DATA_HOME=$share update-desktop-database "$share/applications" || fail "update-desktop-database refused the desktop entry"
[ -s "$share/mime/$type.xml" ] || fail "the database has no $type"

# Only the scratch folder's database and the system's.
ask() { env XDG_DATA_HOME="$share" XDG_DATA_DIRS=/usr/share "$@"; }

replay=$(ls "$source_dir"/tests/replays/*.krvr | head -n 1)
[ -f "$replay" ] || fail "no stored replay"
mkdir -p "$work/files"
cp "$replay" "$work/files/a-play.krvr"
cp "$replay" "$work/files/renamed.bin"
cp "$replay" "$work/files/no-name-end"
printf 'KRVRPLAY' > "$work/files/magic-word-only"
printf 'just notes\n' > "$work/files/notes"
printf 'KRVRPLAx and more text\n' > "$work/files/nearly"
status=0
# file, whether it is a replay, why
while read -r file want why; do
  got=$(ask mimetype -b "$work/files/$file")
  if [ "$want" = yes ] && [ "$got" != "$type" ]; then
    echo "FAIL: $file ($why) is $got, not $type"
    status=1
  elif [ "$want" = no ] && [ "$got" = "$type" ]; then
    echo "FAIL: $file ($why) is taken for a replay"
    status=1
  else
    echo "ok: $file is $got ($why)"
  fi
done <<EOF
a-play.krvr yes a_replay_by_its_name
renamed.bin yes its_magic_word_over_another_name
no-name-end yes its_magic_word_without_a_name_end
magic-word-only yes the_magic_word_alone
notes no plain_text
nearly no one_letter_off_the_magic_word
EOF
[ $status = 0 ] || exit 1

# The desktop's answer for the type: the game's entry, which takes the file.
# GIO keeps only entries whose program it finds, so a stand-in project-krv
# that notes its arguments is first on PATH; opening a replay the way a file
# manager does must start it with that file, spaces in the name and all.
mkdir -p "$work/bin"
printf '#!/bin/sh\nprintf "%%s\\n" "$@" > "%s/started-with"\n' "$work" > "$work/bin/project-krv"
chmod +x "$work/bin/project-krv"
desk() { ask env PATH="$work/bin:$PATH" "$@"; }
default=$(desk gio mime "$type" 2>&1)
echo "$default" | grep -q "Default application for .$type.: $app_id.desktop" ||
  fail "the game is not the default application of $type: $default"
grep -q "^$type=.*$app_id.desktop" "$share/applications/mimeinfo.cache" || fail "the desktop database does not list the game"
cp "$replay" "$work/files/a play of mine.krvr"
desk gio open "$work/files/a play of mine.krvr" || fail "gio open refused the replay"
for i in $(seq 1 50); do [ -s "$work/started-with" ] && break; sleep 0.1; done
[ "$(cat "$work/started-with" 2>/dev/null)" = "$work/files/a play of mine.krvr" ] ||
  fail "opening the replay started project-krv with: $(cat "$work/started-with" 2>/dev/null)"
echo "ok: opening a replay starts project-krv with the file alone"
grep -qx 'Exec=project-krv %f' "$share/applications/$app_id.desktop" || fail "the desktop entry's Exec"
# Its icon: the game's, which the package installs.
grep -q '<icon name="project-krv"/>' "$share/mime/packages/project-krv.xml" || fail "the type has no icon"
echo PASS
