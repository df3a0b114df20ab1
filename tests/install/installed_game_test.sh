#!/bin/sh
# The installed game, as a player gets it: the build installed into a scratch
# prefix, the installed project-krv started from an empty folder under a
# virtual X server with HOME at a scratch folder. It must show the credit
# screen (a picture grabbed from its window that is not black), end on
# Escape through its full shut-down, leave the folder it was started from
# empty, change nothing under the prefix, and keep its files in its own
# folder under HOME (mode 0700: only option.cfg and settings.cfg are left
# there at the end). Alt+Enter turns it into a window, and the next start
# comes up in the window.
#
#   installed_game_test.sh BUILD_DIR [PACKAGE.deb...]
#
# With packages the root is those packages unpacked together (dpkg -x), as
# make package checks them. The program is where the build's layout puts it
# (usr/bin, or usr/games for Debian's games layout).
#
# Needs xvfb-run, xdotool, xwininfo, ImageMagick, the two validators and man;
# exit status 77 (skipped) without them (make test installs them all).
set -u

build=$(cd "$1" && pwd)
for tool in xvfb-run xdotool xwininfo import convert identify desktop-file-validate appstreamcli man; do
  command -v "$tool" >/dev/null 2>&1 || { echo "skipped: $tool missing"; exit 77; }
done

work=$(mktemp -d)
trap '[ -n "${KRV_KEEP:-}" ] || rm -rf "$work"' EXIT
prefix=$work/root/usr
fail() { echo "FAIL: $*"; [ -f "$work/game.err" ] && sed 's/^/  game: /' "$work/game.err"; exit 1; }

shift
layout=$(sed -n 's/^KRV_INSTALL_LAYOUT:[A-Z]*=//p' "$build/CMakeCache.txt")
# The game is "$prefix/$program_dir/project-krv" in every check below.
case "$layout" in
  games) program_dir=games ;;
  *) program_dir=bin ;;
esac
if [ $# -gt 0 ]; then
  for package in "$@"; do
    dpkg -x "$package" "$work/root" || fail "dpkg -x $package"
  done
else
  cmake --install "$build" --prefix "$prefix" > "$work/install.log" 2>&1 || { cat "$work/install.log"; fail "cmake --install"; }
fi
[ -x "$prefix/$program_dir/project-krv" ] || fail "no $program_dir/project-krv under the prefix"
[ $# -gt 0 ] || [ -x "$prefix/bin/krv-pack" ] || fail "no bin/krv-pack under the prefix"

# What the desktop reads of it.
share=$prefix/share
desktop-file-validate "$share"/applications/*.desktop || fail "desktop-file-validate"
appstreamcli validate --no-net "$share"/metainfo/*.metainfo.xml > "$work/appstream.log" 2>&1 ||
  { cat "$work/appstream.log"; fail "appstreamcli validate"; }
for size in 16 22 24 32 48 64 128 256; do
  icon=$share/icons/hicolor/${size}x$size/apps/project-krv.png
  [ "$(identify -format '%wx%h' "$icon" 2>/dev/null)" = "${size}x$size" ] || fail "no $size-pixel icon"
done
# The small icons are drawn for their size, pixel by pixel: every pixel is
# either fully there or not at all (a scaled-down picture has soft edges).
for size in 16 22 24; do
  icon=$share/icons/hicolor/${size}x$size/apps/project-krv.png
  alphas=$(convert "$icon" -alpha extract -format %c histogram:info:- | wc -l)
  [ "$alphas" = 2 ] || fail "the $size-pixel icon has $alphas levels of alpha, not 2: a blurred picture"
done
# The scalable icon: an SVG picture, square.
svg=$share/icons/hicolor/scalable/apps/project-krv.svg
python3 -c 'import sys, xml.etree.ElementTree as e; r = e.parse(sys.argv[1]).getroot()
box = r.get("viewBox", "").split()
sys.exit(r.tag != "{http://www.w3.org/2000/svg}svg" or len(box) != 4 or box[2] != box[3])' "$svg" ||
  fail "no square SVG icon at $svg"
# The developers' tool comes with a plain install, not with the packages.
pages=man6/project-krv.6
[ $# -gt 0 ] || pages="$pages man1/krv-pack.1"
for page in $pages; do
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$share/man/$page.gz" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "$page: $warnings"
done

# Every name, type, size, mode and modification time under the prefix.
snapshot() { (cd "$work/root" && find . -printf '%p %y %s %m %T@\n' | LC_ALL=C sort); }
snapshot > "$work/before"

mkdir -p "$work/home" "$work/start" "$work/runtime"
chmod 700 "$work/runtime"

# Inside the X server: start the game, wait for its window and for the
# credit screen, grab the window, press Escape, wait for the end.
cat > "$work/inside.sh" <<'INSIDE'
set -u
cd "$KRV_START"
# start LOG ARGS...: the game in the background; its window id in $wid.
start() {
  log=$1
  shift
  "$KRV_GAME" "$@" > "$KRV_WORK/$log.out" 2> "$KRV_WORK/$log.err" &
  pid=$!
  wid=$(timeout 20 xdotool search --sync --name '^Project-KRV$' | head -n 1)
  [ -n "$wid" ] || { echo "no window"; kill "$pid"; exit 1; }
}
# Escape, then the end of the game within 10 seconds.
finish() {
  xdotool windowfocus --sync "$wid" 2>/dev/null
  xdotool key --window "$wid" Escape
  xdotool key Escape
  i=0
  while kill -0 "$pid" 2>/dev/null; do
    i=$((i + 1))
    [ $i -gt 100 ] && { echo "still running 10 s after Escape"; kill "$pid"; exit 1; }
    sleep 0.1
  done
  wait "$pid"
  echo "$1 exit=$?"
}
size() { xwininfo -id "$wid" | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w "x" h }'; }

start game
# The credit screen fades in over its first second; the picture is grabbed
# well after that.
sleep 2.5
import -window "$wid" "$KRV_WORK/shot.png" || echo "no picture"
echo "full screen: $(size)"
# Alt+Enter: into a window, which the next start keeps.
xdotool windowfocus --sync "$wid" 2>/dev/null
xdotool key alt+Return
sleep 0.5
echo "after Alt+Enter: $(size)"
finish first

start second
sleep 1
echo "second start: $(size)"
finish second
INSIDE

env -u XDG_DATA_HOME -u SDL_VIDEODRIVER HOME="$work/home" XDG_RUNTIME_DIR="$work/runtime" SDL_AUDIODRIVER=dummy \
  KRV_START="$work/start" KRV_GAME="$prefix/$program_dir/project-krv" KRV_WORK="$work" \
  xvfb-run -a -s "-screen 0 800x600x24" sh "$work/inside.sh" > "$work/inside.log" 2>&1
cat "$work/inside.log"

grep -q '^first exit=0$' "$work/inside.log" || fail "the game did not end with status 0 after Escape"
grep -q '^second exit=0$' "$work/inside.log" || fail "the second start did not end with status 0 after Escape"
grep -q '^All Complete\.$' "$work/game.out" || fail "the archive was not unpacked"
# Full screen covers the whole screen; Alt+Enter makes it a window of its
# own size, and the next start comes up in that window.
grep -q '^full screen: 800x600$' "$work/inside.log" || fail "not full screen at the first start"
grep -q '^after Alt+Enter: 640x480$' "$work/inside.log" || fail "Alt+Enter did not make a window"
grep -q '^second start: 640x480$' "$work/inside.log" || fail "the second start did not keep the window"
[ -f "$work/shot.png" ] || fail "no picture of the window"
# Most of the window is the black around the 4:3 picture and the night sky
# of the credits; their lettering is near white.
set -- $(convert "$work/shot.png" -colorspace Gray -format '%[fx:mean] %[fx:maxima]' info:)
echo "brightness of the window: mean $1, brightest $2"
awk -v m="$1" -v x="$2" 'BEGIN { exit !(m > 0.01 && x > 0.6) }' || fail "the window's picture is black"

[ -z "$(ls -A "$work/start")" ] || fail "files were written in the start folder: $(ls -A "$work/start")"
snapshot > "$work/after"
diff "$work/before" "$work/after" > "$work/prefix.diff" || { cat "$work/prefix.diff"; fail "the prefix changed"; }

own=$work/home/.local/share/project-krv
[ -d "$own" ] || fail "no game folder at $own"
[ "$(stat -c %a "$own")" = 700 ] || fail "the game folder has mode $(stat -c %a "$own"), not 700"
[ "$(ls -A "$own" | tr '\n' ' ')" = "option.cfg settings.cfg " ] || fail "the game folder holds: $(ls -A "$own")"
[ "$(stat -c %s "$own/option.cfg")" = 9 ] || fail "option.cfg is not 9 bytes"
grep -q '^window = window$' "$own/settings.cfg" || fail "settings.cfg does not keep the window"
# The command line of the installed command: help and version exit 0, an
# unknown option gives one line of usage on standard error and exit 2.
game=$prefix/$program_dir/project-krv
"$game" --help > "$work/help.out" 2>&1 || fail "--help did not exit 0"
grep -q '^usage: project-krv ' "$work/help.out" || fail "--help shows no usage"
[ "$("$game" --version)" = "project-krv $(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")" ] ||
  fail "--version is not 'project-krv VERSION'"
"$game" --no-such-option > "$work/bad-option.out" 2> "$work/bad-option.err"
status=$?
[ $status = 2 ] || fail "an unknown option exited with $status, not 2"
[ ! -s "$work/bad-option.out" ] && [ "$(wc -l < "$work/bad-option.err")" = 1 ] &&
  grep -q "unknown option '--no-such-option'.*usage: project-krv" "$work/bad-option.err" ||
  fail "an unknown option did not give one line of usage on standard error"

# A game folder that cannot be made: the start fails with a line naming the
# folder and why, and writes nothing (no display here: the box cannot show).
mkdir -p "$work/home2/.local/share"
: > "$work/home2/.local/share/project-krv"
env -u DISPLAY -u XDG_DATA_HOME -u WAYLAND_DISPLAY HOME="$work/home2" SDL_AUDIODRIVER=dummy \
  sh -c 'cd "$1" && exec "$2"' sh "$work/start" "$prefix/$program_dir/project-krv" > "$work/bad.out" 2> "$work/bad.err"
status=$?
[ $status = 1 ] || fail "a failed start ended with status $status, not 1"
grep -q "folder $work/home2/.local/share/project-krv: a plain file is there in its place" "$work/bad.err" ||
  { cat "$work/bad.err"; fail "no line on standard error naming the folder and the reason"; }
[ -z "$(ls -A "$work/start")" ] || fail "the failed start wrote in the start folder"

# A replay to watch is read from where the game was started, and before the
# game's folder is made: one that cannot be watched writes nothing anywhere.
printf 'not a replay' > "$work/start/bad.krvr"
env -u DISPLAY -u XDG_DATA_HOME -u WAYLAND_DISPLAY HOME="$work/home3" SDL_AUDIODRIVER=dummy \
  sh -c 'cd "$1" && exec "$2" bad.krvr' sh "$work/start" "$prefix/$program_dir/project-krv" > "$work/replay.out" 2> "$work/replay.err"
status=$?
[ $status = 1 ] || fail "a replay that cannot be watched ended with status $status, not 1"
grep -q "^project-krv: bad.krvr: " "$work/replay.err" && ! grep -q "no such file" "$work/replay.err" ||
  { cat "$work/replay.err"; fail "the replay was not read from the folder the game was started in"; }
[ ! -e "$work/home3" ] || fail "a refused replay made the game's folder: $(find "$work/home3")"
rm "$work/start/bad.krvr"

# A game folder others may write in is used, with one warning (here the
# start then fails for want of a display, with status 1).
chmod 0770 "$own"
env -u DISPLAY -u XDG_DATA_HOME -u WAYLAND_DISPLAY HOME="$work/home" SDL_AUDIODRIVER=dummy \
  sh -c 'cd "$1" && exec "$2"' sh "$work/start" "$prefix/$program_dir/project-krv" > "$work/loose.out" 2> "$work/loose.err"
status=$?
[ $status = 1 ] || fail "a start without a display ended with status $status, not 1"
[ "$(grep -c "warning: the game's folder $own may be written by its group (mode 0770)" "$work/loose.err")" = 1 ] ||
  { cat "$work/loose.err"; fail "no single warning about the folder's mode"; }
chmod 0700 "$own"
echo "PASS"
