#!/bin/sh
# Takes the screenshots people look at to check the screens' layout: each
# shot is a krv-sim run with the real OpenGL device on the real data.prs,
# with its own option.cfg and keys, saving one picture as OUT/NAME.png.
#
#   tools/screenshots/take.sh RUN_DIR OUT_DIR
#
# Runs under a virtual X server when xvfb-run is there (as the GL tests do).
set -eu

run_dir=$(cd "$1" && pwd)
mkdir -p "$2"
out_dir=$(cd "$2" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

if [ -z "${KRV_SHOTS_UNDER_X:-}" ] && command -v xvfb-run >/dev/null 2>&1; then
  KRV_SHOTS_UNDER_X=1 exec xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$@"
fi
export SDL_AUDIODRIVER=dummy

# shot NAME FRAME OPTION_CFG_OCTAL KEYS
#   FRAME: the picture showing the state after that logic frame
#   OPTION_CFG_OCTAL: the nine option.cfg bytes as printf octal escapes, or
#                     "" for none (the defaults)
#   KEYS: the krv-sim input file's lines, separated by ';'
shot() {
  name=$1 frame=$2 cfg=$3 keys=$4
  dir="$work/$name"
  mkdir -p "$dir/game"
  cp "$run_dir/data.prs" "$dir/game/"
  if [ -n "$cfg" ]; then printf "$cfg" > "$dir/game/option.cfg"; fi
  printf '%s\n' "$keys" | tr ';' '\n' > "$dir/input.txt"
  "$run_dir/krv-sim" --dir "$dir/game" --frames $((frame + 2)) --input "$dir/input.txt" \
    --gl --shots "$dir/shots" --shot "$frame" > "$dir/log.txt" 2>&1 ||
    { cat "$dir/log.txt" >&2; echo "screenshots: $name failed" >&2; exit 1; }
  mv "$dir/shots/$(printf 'frame-%06d.png' "$frame")" "$out_dir/$name.png"
  echo "$out_dir/$name.png"
}

# Keys that lead from the credits through the title into the main menu.
to_main_menu='10 Z;12;20 Z;22'

# ---- front end
shot credits-hold 120 "" ""
shot title 90 "" "10 Z;12"
shot main-menu 80 "" "$to_main_menu"
shot main-menu-slide-in 25 "" "$to_main_menu"
# The option screen after 150 plays with 255 lives chosen: every lives value
# is unlocked. The cursor rests on the lives item.
shot option-screen 175 '\000\377\001\000\001\002\003\004\226' \
  "$to_main_menu;60 UP;61;70 Z;72;110 DOWN;111;130 DOWN;131;150 DOWN;151"
# A play started with the second joystick's button 0: the companion is that
# controller's.
shot two-controller-start 140 "" "$to_main_menu;60 J1.B0;62"

# ---- plays
# play_shot NAME FRAME KEYS KRV_SIM_OPTION...: as shot, with no option.cfg and
# krv-sim's own options (a stage started at once, a script of this folder).
play_shot() {
  name=$1 frame=$2 keys=$3
  shift 3
  dir="$work/$name"
  mkdir -p "$dir/game"
  cp "$run_dir/data.prs" "$dir/game/"
  printf '%s\n' "$keys" | tr ';' '\n' > "$dir/input.txt"
  "$run_dir/krv-sim" --dir "$dir/game" --frames $((frame + 2)) --input "$dir/input.txt" \
    --gl --shots "$dir/shots" --shot "$frame" "$@" > "$dir/log.txt" 2>&1 ||
    { cat "$dir/log.txt" >&2; echo "screenshots: $name failed" >&2; exit 1; }
  mv "$dir/shots/$(printf 'frame-%06d.png' "$frame")" "$out_dir/$name.png"
  echo "$out_dir/$name.png"
}
here=$(cd "$(dirname "$0")" && pwd)
fire='0 Z'

play_shot stage1-chapter 60 "$fire" --stage 1 --invulnerable
play_shot stage1-play 701 "$fire;300 Z UP;330 Z;500 Z DOWN;560 Z" --stage 1 --invulnerable
play_shot stage2-play 901 "$fire;300 Z DOWN;330 Z" --stage 2 --invulnerable
play_shot boss1-caution 121 "$fire" --stage 1 --script "$here/boss1.txt" --invulnerable
play_shot boss1 401 "$fire" --stage 1 --script "$here/boss1.txt" --invulnerable
play_shot boss2 401 "$fire" --stage 2 --script "$here/boss2.txt" --invulnerable
play_shot slow-motion 321 "$fire;30 Z RIGHT;60 Z;300 Z X" --stage 1 --invulnerable
play_shot pause 441 "$fire;400 Z P;402 Z" --stage 1 --invulnerable
play_shot stage-clear 300 "$fire" --stage 1 --script "$here/clear.txt"
