#!/bin/sh
# The two packages on a clean Debian 12: a minimal bookworm made with
# debootstrap in a scratch folder, project-krv and project-krv-data installed
# there with apt-get (which has to find every dependency in Debian's
# archive), the installed game started there as a player would start it,
# under a virtual X server of the host's, and both packages purged again.
#
#   tools/package/check-clean-install.sh PACKAGE_DIR [OUTDIR]   (make package-check)
#
# PACKAGE_DIR holds the two .debs make package built.
#
# KRV_APT_OPTIONS adds options to that apt-get install (--no-install-recommends:
# a machine that takes no recommended packages).
# Needs root (debootstrap, chroot, mounts), the network to Debian's archive
# (KRV_DEBIAN_MIRROR, default http://deb.debian.org/debian), and on the host
# debootstrap, Xvfb, xdotool, xwininfo and ImageMagick. Takes a few minutes,
# so it is not part of make test. Writes into OUTDIR (default: a folder
# beside the .debs): credit.png, the credit screen; no-sound.png, the box of a
# start without a sound device (which ends with status 1); replay.png, a
# replay opened from the desktop; already-running.png, the box of one opened
# while the game runs; depends.txt, the game package's dependency line;
# pulled-in.txt, the packages apt-get brought; log.txt, everything the steps
# printed.
#
# What a player gets is checked in this order, on the machine as apt-get left
# it (nothing else installed):
#   - the files: the command in /usr/games, the data in /usr/share/games,
#     desktop entry, metainfo, icons, the replays' type, man page, documents;
#     the developers' krv-pack nowhere;
#   - project-krv --version (the project's version, without the Debian
#     revision), --help, and every library of the program;
#   - a start with a sound output (ALSA's null device, the player's own
#     ~/.asoundrc), SDL left to pick its audio driver as on any desktop: the
#     credit screen, Escape ends it, nothing written where it was started,
#     nothing installed changed;
#   - a start with no sound device at all: the clear message and its box.
#     The box is drawn with the X server's core fonts, which every desktop's
#     X server has (xfonts-base) and a bare Xvfb has not: they are installed
#     into the scratch system for this step and served from there;
#   - a start through a sound server as desktops have (PulseAudio, installed
#     for this step, with a null sink): the game's stream plays there;
#   - a replay opened the way a file manager opens it (gio open, with the
#     desktop's MIME and desktop databases installed for this step): the
#     game starts with that file and plays it; opened again while it runs,
#     the second start shows a box saying so and ends;
#   - both packages purged: none of their files is left, nor the replays'
#     type in the MIME database; the player's own folder stays.
set -u

packages=${1:?usage: check-clean-install.sh PACKAGE_DIR [OUTDIR]}
packages=$(cd "$packages" && pwd) || exit 2
game_deb=$(ls -t "$packages"/project-krv_*.deb 2> /dev/null | head -n 1)
data_deb=$(ls -t "$packages"/project-krv-data_*_all.deb 2> /dev/null | head -n 1)
[ -f "$game_deb" ] && [ -f "$data_deb" ] || { echo "no project-krv and project-krv-data packages in $packages" >&2; exit 2; }
out=${2:-$packages/clean-install}
mirror=${KRV_DEBIAN_MIRROR:-http://deb.debian.org/debian}
[ "$(id -u)" = 0 ] || { echo "check-clean-install.sh: needs root (debootstrap, chroot, mount)" >&2; exit 2; }
for tool in debootstrap chroot Xvfb xdotool xwininfo import convert; do
  command -v "$tool" > /dev/null || { echo "check-clean-install.sh: $tool is missing" >&2; exit 2; }
done
mkdir -p "$out"
out=$(cd "$out" && pwd)
rm -f "$out/credit.png" "$out/no-sound.png" "$out/replay.png" "$out/already-running.png" "$out/depends.txt"

work=$(mktemp -d /tmp/krv-clean-install.XXXXXX)
root=$work/root
log=$out/log.txt
: > "$log"
mounts=""      # what this script mounted, last first
xvfb_pid=""
x_mount=""     # the X server's socket inside the scratch system
game_pid=""
pulse_pid=""   # the sound server this script started inside

cleanup() {
  [ -n "$game_pid" ] && kill "$game_pid" 2> /dev/null
  [ -n "$pulse_pid" ] && kill "$pulse_pid" 2> /dev/null
  [ -n "$x_mount" ] && { umount "$x_mount" 2> /dev/null || umount -l "$x_mount" 2> /dev/null; }
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2> /dev/null
  for m in $mounts; do umount "$m" 2> /dev/null || umount -l "$m" 2> /dev/null; done
  # The scratch system goes only once nothing is mounted inside it.
  if findmnt -rn -o TARGET | grep -q "^$work/"; then
    echo "left $work in place: something is still mounted in it" >&2
  else
    rm -rf "$work"
  fi
}
trap cleanup EXIT
trap 'exit 130' INT TERM

step() { echo "== $*"; echo "== $*" >> "$log"; }
fail() { echo "FAIL: $*"; echo "FAIL: $*" >> "$log"; exit 1; }
note() { echo "   $*"; echo "   $*" >> "$log"; }
mount_in() {  # mount_in TARGET MOUNT-ARGS...
  target=$1
  shift
  mount "$@" "$target" || fail "mount $* $target"
  mounts="$target $mounts"
}
inside() { chroot "$root" "$@"; }

# ---- a clean Debian 12 -----------------------------------------------------
step "debootstrap bookworm (minbase) from $mirror"
debootstrap --variant=minbase bookworm "$root" "$mirror" >> "$log" 2>&1 || fail "debootstrap (see $log)"
security=${KRV_DEBIAN_SECURITY_MIRROR:-http://deb.debian.org/debian-security}
cat > "$root/etc/apt/sources.list" <<EOF
deb $mirror bookworm main
deb $mirror bookworm-updates main
deb $security bookworm-security main
EOF
cp /etc/resolv.conf "$root/etc/resolv.conf"
mount_in "$root/proc" -t proc proc
mount_in "$root/sys" -t sysfs -o ro sysfs
mount_in "$root/dev/shm" -t tmpfs -o mode=1777 tmpfs
inside apt-get update >> "$log" 2>&1 || fail "apt-get update in the scratch system (see $log)"
inside dpkg-query -W -f '${Package}\n' | LC_ALL=C sort > "$work/before-packages"

# ---- the package -------------------------------------------------------------
apt_options=${KRV_APT_OPTIONS:-}
step "apt-get install ${apt_options:+$apt_options }./$(basename "$game_deb") ./$(basename "$data_deb")"
cp "$game_deb" "$data_deb" "$root/tmp/"
# shellcheck disable=SC2086
inside env DEBIAN_FRONTEND=noninteractive apt-get install -y $apt_options "/tmp/$(basename "$game_deb")" \
  "/tmp/$(basename "$data_deb")" >> "$log" 2>&1 || fail "apt-get install (see $log)"
for p in project-krv project-krv-data; do
  inside dpkg-query -W -f '${Status}' $p | grep -q 'install ok installed' || fail "$p is not installed"
done
inside dpkg-query -W -f '${Depends}\n' project-krv > "$out/depends.txt"
note "Depends: $(cat "$out/depends.txt")"
inside dpkg-query -W -f '${Package}\n' | LC_ALL=C sort | comm -13 "$work/before-packages" - > "$out/pulled-in.txt"
note "$(wc -l < "$out/pulled-in.txt") packages pulled in (pulled-in.txt)"
for p in libgl1-mesa-dri libsdl2-2.0-0 libsdl2-mixer-2.0-0; do
  grep -qx "$p" "$out/pulled-in.txt" || fail "$p did not come with the package"
done

step "installed files"
for f in /usr/games/project-krv /usr/share/games/project-krv/data.prs /usr/share/man/man6/project-krv.6.gz \
         /usr/share/doc/project-krv/copyright /usr/share/doc/project-krv/changelog.Debian.gz \
         /usr/share/doc/project-krv/README.gz /usr/share/doc/project-krv-data/copyright \
         /usr/share/doc/project-krv-data/changelog.Debian.gz /usr/share/mime/packages/project-krv.xml \
         /usr/share/icons/hicolor/scalable/apps/project-krv.svg; do
  [ -s "$root$f" ] || fail "missing $f"
done
[ -x "$root/usr/games/project-krv" ] || fail "/usr/games/project-krv is not executable"
for f in /usr/bin/project-krv /usr/bin/krv-pack /usr/games/krv-pack /usr/share/man/man1/krv-pack.1.gz; do
  [ ! -e "$root$f" ] || fail "$f is installed"
done
for page in /usr/share/man/man6/project-krv.6.gz; do
  gzip -t "$root$page" || fail "$page is not a gzip file"
  zcat "$root$page" | grep -q '^\.TH ' || fail "$page is no man page"
done
desktop=$(ls "$root"/usr/share/applications/*.desktop 2> /dev/null)
[ "$(echo "$desktop" | wc -w)" = 1 ] || fail "not exactly one desktop file: $desktop"
note "desktop file: ${desktop#"$root"}"
grep -q '^Exec=project-krv\( \|$\)' "$desktop" || fail "the desktop file does not start project-krv"
grep -q '^Categories=.*Game;' "$desktop" || fail "the desktop file is not in the Game category"
icon=$(sed -n 's/^Icon=//p' "$desktop")
for size in 16 22 24 32 48 64 128 256; do
  png=$root/usr/share/icons/hicolor/${size}x$size/apps/$icon.png
  [ "$(identify -format '%wx%h' "$png" 2> /dev/null)" = "${size}x$size" ] || fail "no $size-pixel icon $icon"
done
ls "$root"/usr/share/metainfo/*.metainfo.xml > /dev/null 2>&1 || fail "no metainfo"
inside dpkg -V project-krv project-krv-data > "$work/verify-before" 2>&1
[ ! -s "$work/verify-before" ] || { cat "$work/verify-before"; fail "dpkg -V project-krv"; }

step "the program: libraries, --version, --help"
for f in /usr/games/project-krv; do
  inside ldd "$f" > "$work/ldd" 2>&1 || { cat "$work/ldd"; fail "ldd $f"; }
  ! grep -q 'not found' "$work/ldd" || { grep 'not found' "$work/ldd"; fail "$f: libraries not found"; }
done
version=$(inside dpkg-query -W -f '${Version}' project-krv)
got=$(inside /usr/games/project-krv --version) || fail "project-krv --version did not exit 0"
[ "$got" = "project-krv ${version%-*}" ] || fail "project-krv --version says '$got', the package is $version"
note "--version: $got"
inside /usr/games/project-krv --help > "$work/help" 2>&1 || fail "project-krv --help did not exit 0"
grep -q '^usage: project-krv' "$work/help" || fail "project-krv --help shows no usage"

# ---- a player starts the game ------------------------------------------------
inside useradd -m -s /bin/sh player || fail "useradd"
uid=$(inside id -u player)
gid=$(inside id -g player)

# A virtual X server on the host, its socket shown inside the scratch system.
# start_x [FONTPATH]: sets display and xvfb_pid.
start_x() {
  stop_x
  : > "$work/display"
  set -- -screen 0 1024x768x24 -nolisten tcp ${1:+-fp "$1"}
  Xvfb -displayfd 3 "$@" 3> "$work/display" > "$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  display=""
  for i in $(seq 1 100); do
    display=$(head -n 1 "$work/display")
    [ -n "$display" ] && break
    sleep 0.1
  done
  [ -n "$display" ] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
  mkdir -p "$root/tmp/.X11-unix"
  chmod 1777 "$root/tmp/.X11-unix"
  [ -e "$root/tmp/.X11-unix/X$display" ] || touch "$root/tmp/.X11-unix/X$display"
  mount --bind "/tmp/.X11-unix/X$display" "$root/tmp/.X11-unix/X$display" || fail "mount the X server's socket"
  x_mount=$root/tmp/.X11-unix/X$display
  export DISPLAY=:$display
}
stop_x() {
  if [ -n "$x_mount" ]; then umount "$x_mount" || umount -l "$x_mount"; rm -f "$x_mount"; x_mount=""; fi
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid"; wait "$xvfb_pid" 2> /dev/null; xvfb_pid=""; fi
}

# play LOG: the installed command as the player, from /home/player/start, with
# a scratch HOME and nothing of the host's environment; sets game_pid.
# The player's runtime folder, as a login makes it: the game keeps its
# single-instance lock there, a sound server its socket.
runtime_dir=/run/user/$uid
inside sh -c "mkdir -p $runtime_dir && chown $uid:$gid $runtime_dir && chmod 700 $runtime_dir"
as_player() {
  chroot --userspec="$uid:$gid" "$root" env -i HOME=/home/player PATH=/usr/local/bin:/usr/bin:/bin:/usr/local/games:/usr/games \
    XDG_RUNTIME_DIR="$runtime_dir" DISPLAY="${DISPLAY:-}" LANG=C.UTF-8 "$@"
}
play() {
  inside sh -c "mkdir -p /home/player/start && chown $uid:$gid /home/player/start"
  as_player sh -c 'cd /home/player/start && exec project-krv' > "$out/$1.out" 2> "$out/$1.err" &
  game_pid=$!
}
# wait_end SECONDS: the game's exit status in $status, or a failure.
wait_end() {
  i=0
  while kill -0 "$game_pid" 2> /dev/null; do
    i=$((i + 1))
    [ $i -gt $(($1 * 10)) ] && fail "the game still runs $1 s on"
    sleep 0.1
  done
  wait "$game_pid"
  status=$?
  game_pid=""
}
# The mean and the brightest grey of a picture.
brightness() { convert "$1" -colorspace Gray -format '%[fx:mean] %[fx:maxima]' info:; }
# Lit, not black: the credits fade in and out, so their brightest lettering is
# anywhere from 0.55 to 0.65 of white when the picture is taken; black is 0.
# shellcheck disable=SC2046 # the two numbers are meant to split
lit() { set -- $(brightness "$1"); awk -v m="$1" -v x="$2" 'BEGIN { exit !(m > 0.005 && x > 0.4) }'; }
snapshot_home() { (cd "$root/home/player" && find . -printf '%p %y %s %m\n' | LC_ALL=C sort); }

# credit_run NAME [CHECK]: the game started, its credit screen grabbed into
# NAME.png, CHECK (a command) run while it plays, then Escape, the end with
# status 0, and nothing written where it was started or where it was installed.
credit_run() {
  play "$1"
  wid=$(timeout 30 xdotool search --sync --name '^Project-KRV$' 2> /dev/null | head -n 1)
  [ -n "$wid" ] || { sed 's/^/   game: /' "$out/$1.err"; fail "no game window within 30 s"; }
  # The credit screen fades in over its first second.
  sleep 3
  import -window root "$out/$1.png" || fail "no picture of the screen"
  note "credit screen: $1.png, brightness (mean, brightest) $(brightness "$out/$1.png")"
  lit "$out/$1.png" || fail "the screen is black"
  kill -0 "$game_pid" 2> /dev/null || fail "the game ended by itself"
  [ -z "${2:-}" ] || $2
  xdotool windowfocus --sync "$wid" 2> /dev/null
  xdotool key --window "$wid" Escape
  xdotool key Escape
  wait_end 15
  [ "$status" = 0 ] || fail "the game ended with status $status after Escape"
  note "Escape ended it, status 0"
  grep -q '^All Complete\.$' "$out/$1.out" || fail "the archive was not unpacked"
  [ -z "$(ls -A "$root/home/player/start")" ] || fail "files in the start folder: $(ls -A "$root/home/player/start")"
  own=$root/home/player/.local/share/project-krv
  [ "$(stat -c %a "$own" 2> /dev/null)" = 700 ] || fail "no game folder of mode 0700 at ${own#"$root"}"
  note "the game folder ${own#"$root"} holds: $(ls -A "$own" | tr '\n' ' ')"
  inside dpkg -V project-krv project-krv-data > "$work/verify-after" 2>&1
  [ ! -s "$work/verify-after" ] || { cat "$work/verify-after"; fail "installed files changed"; }
}

step "a start with a sound output (SDL_AUDIODRIVER unset)"
start_x
printf 'pcm.!default { type null }\nctl.!default { type hw card 0 }\n' > "$root/home/player/.asoundrc"
chown "$uid:$gid" "$root/home/player/.asoundrc"
credit_run credit

step "a start with no sound device (SDL_AUDIODRIVER unset)"
rm -f "$root/home/player/.asoundrc"
inside env DEBIAN_FRONTEND=noninteractive apt-get install -y xfonts-base >> "$log" 2>&1 ||
  fail "apt-get install xfonts-base (see $log)"
start_x "$root/usr/share/fonts/X11/misc,built-ins"
snapshot_home > "$work/home-before"
play no-sound
# The box stays until it is answered; without the fonts it cannot show, and
# the game ends with the line on standard error alone.
box=""
for i in $(seq 1 100); do
  kill -0 "$game_pid" 2> /dev/null || break
  # The box is a window of its own beside the game's, named by its caption.
  box=$(xwininfo -root -children 2> /dev/null | awk '$2 == "\"WinMain\":" { print $1; exit }')
  [ -n "$box" ] && break
  sleep 0.2
done
if [ -n "$box" ]; then
  sleep 0.5
  import -window root "$out/no-sound.png" || fail "no picture of the box"
  # shellcheck disable=SC2046 # x, y, width and height
  set -- $(xwininfo -id "$box" | awk '/Absolute upper-left X:/ { x = $4 } /Absolute upper-left Y:/ { y = $4 }
    /Width:/ { w = $2 } /Height:/ { h = $2 } END { print x, y, w, h }')
  note "the box: no-sound.png, $3x$4 at $1,$2"
  # Its one button, OK, sits at the foot of the box in the middle.
  xdotool mousemove $(($1 + $3 / 2)) $(($2 + $4 - 26)) click 1
fi
wait_end 15
note "the game ended with status $status"
[ "$status" = 1 ] || fail "a start that failed ended with status $status, not 1"
sed 's/^/   game: /' "$out/no-sound.err" | grep -v 'ALSA lib' | tee -a "$log"
grep -q 'DirectSoundの初期化に失敗 (.*)' "$out/no-sound.err" || fail "no line on standard error naming the sound failure"
[ -n "$box" ] || fail "no message box"
[ -z "$(ls -A "$root/home/player/start")" ] || fail "files in the start folder: $(ls -A "$root/home/player/start")"
snapshot_home > "$work/home-after"
diff "$work/home-before" "$work/home-after" > "$work/home.diff" || { cat "$work/home.diff"; fail "the failed start left files"; }

step "a start through a sound server (PulseAudio with a null sink, as on a desktop)"
inside env DEBIAN_FRONTEND=noninteractive apt-get install -y pulseaudio pulseaudio-utils >> "$log" 2>&1 ||
  fail "apt-get install pulseaudio (see $log)"
as_player pulseaudio --daemonize=yes --exit-idle-time=-1 --system=no -n -L module-null-sink \
  -L module-native-protocol-unix >> "$log" 2>&1 || fail "pulseaudio did not start"
pulse_pid=$(cat "$root$runtime_dir/pulse/pid" 2> /dev/null)
[ -n "$pulse_pid" ] || fail "pulseaudio left no pid"
# The game's stream is one of the server's while the credits play.
stream_check() {
  as_player pactl list sink-inputs > "$work/streams" 2>&1
  grep -q 'application.name = "project-krv"' "$work/streams" || { cat "$work/streams"; fail "no stream of the game's at the sound server"; }
  note "the sound server plays the game's stream: $(grep -c '^Sink Input' "$work/streams") stream(s)"
}
credit_run pulse stream_check
kill "$pulse_pid"
pulse_pid=""

step "a replay opened from the desktop (gio open, through the replays' MIME type)"
inside env DEBIAN_FRONTEND=noninteractive apt-get install -y shared-mime-info desktop-file-utils libglib2.0-bin \
  >> "$log" 2>&1 || fail "apt-get install shared-mime-info desktop-file-utils libglib2.0-bin (see $log)"
mime_type=$(sed -n 's/.*<mime-type type="\([^"]*\)".*/\1/p' "$root/usr/share/mime/packages/project-krv.xml")
[ -s "$root/usr/share/mime/$mime_type.xml" ] || fail "the MIME database has no $mime_type after the install"
found=$(as_player sh -c 'command -v project-krv')
[ "$found" = /usr/games/project-krv ] || fail "a player's project-krv is '$found', not /usr/games/project-krv"
# A sound output again (ALSA's null device), the sound server being gone.
printf 'pcm.!default { type null }\nctl.!default { type hw card 0 }\n' > "$root/home/player/.asoundrc"
chown "$uid:$gid" "$root/home/player/.asoundrc"
replay=$(ls "$(dirname "$0")"/../../tests/replays/*.krvr | head -n 1)
cp "$replay" "$root/home/player/a play.krvr"
chown "$uid:$gid" "$root/home/player/a play.krvr"
got_type=$(as_player gio info -a standard::content-type "/home/player/a play.krvr" | sed -n 's/^ *standard::content-type: //p')
[ "$got_type" = "$mime_type" ] || fail "the desktop takes the replay for '$got_type'"
note "the replay is a $got_type for the desktop"
as_player sh -c 'cd /home/player/start && gio open "/home/player/a play.krvr"' >> "$log" 2>&1 || fail "gio open"
wid=$(timeout 30 xdotool search --sync --name '^Project-KRV$' 2> /dev/null | head -n 1)
[ -n "$wid" ] || fail "no game window within 30 s of opening the replay"
game_pid=$(xdotool getwindowpid "$wid" 2> /dev/null)
[ -n "$game_pid" ] || fail "no process for the game's window"
args=$(tr '\0' '\n' < "/proc/$game_pid/cmdline")
note "started as: $(echo "$args" | tr '\n' ' ')"
[ "$(echo "$args" | sed -n 2p)" = "/home/player/a play.krvr" ] || fail "the game did not get the replay file"
sleep 4
import -window root "$out/replay.png" || fail "no picture of the replay"
note "the replay: replay.png, brightness (mean, brightest) $(brightness "$out/replay.png")"
lit "$out/replay.png" || fail "the replay's screen is black"
# The same replay opened again while the game runs: that start shows a box
# saying so (a desktop shows no standard error) and ends when it is answered.
as_player sh -c 'cd /home/player/start && gio open "/home/player/a play.krvr"' >> "$log" 2>&1 || fail "gio open"
# The box is a top-level window of its own named like the game's (xdotool's
# search does not list it).
boxes() {
  xwininfo -root -children 2> /dev/null | awk -v game="$(printf '0x%x' "$wid")" \
    '$2 == "\"Project-KRV\":" && $1 != game { print $1 }'
}
box=""
for i in $(seq 1 100); do
  box=$(boxes | head -n 1)
  [ -n "$box" ] && break
  sleep 0.2
done
[ -n "$box" ] || fail "no box for the replay opened while the game runs"
sleep 0.5
import -window root "$out/already-running.png" || fail "no picture of the box"
# shellcheck disable=SC2046 # x, y, width and height
set -- $(xwininfo -id "$box" | awk '/Absolute upper-left X:/ { x = $4 } /Absolute upper-left Y:/ { y = $4 }
  /Width:/ { w = $2 } /Height:/ { h = $2 } END { print x, y, w, h }')
note "the box of a replay opened while the game runs: already-running.png, $3x$4 at $1,$2"
xdotool mousemove $(($1 + $3 / 2)) $(($2 + $4 - 26)) click 1
i=0
while [ -n "$(boxes)" ]; do
  i=$((i + 1))
  [ $i -gt 100 ] && fail "the box is still there 10 s after it was answered"
  sleep 0.1
done
kill -0 "$game_pid" 2> /dev/null || fail "the running game ended with the second start"
xdotool windowfocus --sync "$wid" 2> /dev/null
xdotool key --window "$wid" Escape
xdotool key Escape
i=0
while kill -0 "$game_pid" 2> /dev/null; do
  i=$((i + 1))
  [ $i -gt 150 ] && fail "the game still runs 15 s after Escape"
  sleep 0.1
done
game_pid=""
note "Escape ended the replay's game"

step "apt-get purge project-krv project-krv-data"
inside dpkg -L project-krv project-krv-data > "$work/owned" 2>&1 || fail "dpkg -L"
inside env DEBIAN_FRONTEND=noninteractive apt-get purge -y project-krv project-krv-data >> "$log" 2>&1 ||
  fail "apt-get purge (see $log)"
for p in project-krv project-krv-data; do
  ! inside dpkg-query -W -f '${Status}' $p 2> /dev/null | grep -q 'installed' || fail "$p is still installed"
done
left=""
while read -r f; do
  [ -d "$root$f" ] && continue   # folders other packages share stay
  [ -e "$root$f" ] && left="$left $f"
done < "$work/owned"
[ -z "$left" ] || fail "files left after the purge:$left"
for d in /usr/share/games/project-krv /usr/share/doc/project-krv /usr/share/doc/project-krv-data; do
  [ ! -e "$root$d" ] || fail "$d is left after the purge"
done
[ ! -e "$root/usr/share/mime/$mime_type.xml" ] || fail "the MIME database still knows $mime_type"
[ -d "$root/home/player/.local/share/project-krv" ] || fail "the purge took the player's own folder"
note "nothing of the packages is left; the player's folder keeps: $(ls -A "$root/home/player/.local/share/project-krv" | tr '\n' ' ')"

step "all good: both packages install, start and purge on a clean Debian 12 (pictures in $out)"
