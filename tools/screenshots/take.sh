#!/bin/sh
# Takes the screenshots people look at to check the screens and the pictures
# in place: each run is a krv-sim run with the real OpenGL device on the real
# data.prs, with its own option.cfg and keys, saving one or more pictures as
# OUT/NAME.png. The runs go side by side. The same set is then taken again in
# the 16-bit colour mode as OUT/16bit/NAME.png (without the long boss fights
# but with the damaged first boss).
#
#   tools/screenshots/take.sh RUN_DIR OUT_DIR
#
# Runs under a virtual X server when xvfb-run is there (as the GL tests do).
set -eu

run_dir=$(cd "$1" && pwd)
mkdir -p "$2/16bit"
out_dir=$(cd "$2" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

if [ -z "${KRV_SHOTS_UNDER_X:-}" ] && command -v xvfb-run >/dev/null 2>&1; then
  KRV_SHOTS_UNDER_X=1 exec xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$@"
fi
export SDL_AUDIODRIVER=dummy
# Every run starts on the same evening and shows it in one zone, so a screen
# that shows when a play began (the rank screen, the shelf) comes out the
# same on every machine and every day.
export TZ=UTC
wall_clock=1798921800  # 2027-01-02 20:30 UTC

# option.cfg as printf octal escapes: colour (0 the 32-bit mode, 1 the 16-bit
# mode), start lives, pacing mode, the five joystick buttons, plays started.
cfg32='\000\002\001\000\001\002\003\004\000'
cfg16='\001\002\001\000\001\002\003\004\000'

# shots OUT NAME CFG KEYS "FRAME=PICTURE ..." [KRV_SIM_OPTION...]
#   One run in the background. OUT: the folder the pictures go to; CFG the
#   option.cfg bytes; KEYS the krv-sim input file's lines, separated by ';';
#   each FRAME=PICTURE saves the picture that shows the state after that
#   logic frame as OUT/PICTURE.png.
pids=""
shots() {
  s_out=$1 s_name=$2 s_cfg=$3 s_keys=$4 s_list=$5
  shift 5
  s_dir="$work/$s_name"
  mkdir -p "$s_dir/game"
  cp "$run_dir/data.prs" "$s_dir/game/"
  # A folder of a player who has played before (seed_dir), when set.
  if [ -n "$seed_dir" ]; then cp -R "$seed_dir"/. "$s_dir/game/"; fi
  printf "$s_cfg" > "$s_dir/game/option.cfg"
  printf '%s\n' "$s_keys" | tr ';' '\n' > "$s_dir/input.txt"
  frames="" last=0
  for pair in $s_list; do
    f=${pair%%=*}
    frames="$frames${frames:+,}$f"
    if [ "$f" -gt "$last" ]; then last=$f; fi
  done
  (
    "$run_dir/krv-sim" --dir "$s_dir/game" --frames $((last + 2)) --input "$s_dir/input.txt" \
      --gl --shots "$s_dir/shots" --shot "$frames" --wall-clock "$wall_clock" "$@" > "$s_dir/log.txt" 2>&1 ||
      { cat "$s_dir/log.txt" >&2; echo "screenshots: $s_name failed" >&2; exit 1; }
    for pair in $s_list; do
      f=${pair%%=*} picture=${pair#*=}
      mv "$s_dir/shots/$(printf 'frame-%06d.png' "$f")" "$s_out/$picture.png"
      echo "$s_out/$picture.png"
    done
  ) &
  pids="$pids $!"
}

# A player's folder after some plays: the stored replays of the tests on the
# shelf, records of stages 1 and 2 (one whose replay is gone), a kept
# replay, every earned item of the main menu open.
seed_dir=""
earned="$work/seed-earned"
mkdir -p "$earned/replays"
src_replays=$(cd "$here/../../tests/replays" && pwd)
cp "$src_replays/stage1_clear.krvr" "$earned/replays/2027-01-02_20-15-00_stage1_0450210.krvr"
cp "$src_replays/stage1_pacing2_left.krvr" "$earned/replays/2027-01-02_21-02-41_stage1_0012340.krvr"
cp "$src_replays/stage2_game_over.krvr" "$earned/replays/2027-01-03_18-40-12_stage2_0023450.krvr"
cp "$src_replays/stage2_two_controllers.krvr" "$earned/replays/2027-01-03_19-05-55_stage2_0087650.krvr"
cat > "$earned/progress.cfg" <<'PROGRESS'
replays = open
boss = 1
boss = 2
cleared = 1
cleared = 2
record = 1 45021 cleared 2027-01-02T20:08:30Z 2 1 1 passed 2027-01-02_20-15-00_stage1_0450210.krvr
record = 1 30500 gameover 2027-01-01T10:00:00Z 2 1 1 passed -
record = 1 1234 left 2027-01-02T21:02:16Z 2 2 1 pending 2027-01-02_21-02-41_stage1_0012340.krvr
record = 2 8765 gameover 2027-01-03T19:04:23Z 2 1 2 passed 2027-01-03_19-05-55_stage2_0087650.krvr
kept = 2027-01-03_18-40-12_stage2_0023450.krvr
PROGRESS

# Keys that lead from the credits through the title into the main menu.
to_main_menu='10 Z;12;20 Z;22'
fire='0 Z'

# Every picture of the set, in the colour mode of CFG, into OUT; with LONG
# set also the long boss fights (the damaged second boss with both escorts).
take_set() {
  out=$1 cfg=$2 tag=$3 long=$4

  # ---- front end
  shots "$out" "credits$tag" "$cfg" "" "120=credits-hold"
  shots "$out" "title$tag" "$cfg" "10 Z;12" "90=title"
  shots "$out" "menu$tag" "$cfg" "$to_main_menu" "25=main-menu-slide-in 80=main-menu"
  # The option screen after 150 plays with 255 lives chosen: every lives
  # value is unlocked. The cursor rests on the lives item.
  opt=$(printf '%s' "$cfg" | cut -c1-4)'\377\001\000\001\002\003\004\226'
  shots "$out" "options$tag" "$opt" \
    "$to_main_menu;60 UP;61;70 Z;72;110 DOWN;111;130 DOWN;131;150 DOWN;151" "175=option-screen"
  # The settings page, opened from the option screen by right, the cursor
  # on the fire key's item.
  shots "$out" "settings$tag" "$cfg" \
    "$to_main_menu;60 UP;61;70 Z;72;110 RIGHT;111;150 UP;151;170 UP;171;190 UP;191;210 UP;211;230 UP;231" \
    "260=settings-page"
  # A play started with the second joystick's button 0: the companion is
  # that controller's.
  shots "$out" "two$tag" "$cfg" "$to_main_menu;60 J1.B0;62" "140=two-controller-start"

  # ---- the screens of a player who has played before (the earned folder)
  seed_dir=$earned
  shots "$out" "earned$tag" "$cfg" "$to_main_menu" "80=main-menu-earned"
  # Down to REPLAYS, the shelf, down two lines, a watch and back to the shelf
  # when the replay ends (the 1501-frame one, watched four times as fast).
  shots "$out" "shelf$tag" "$cfg" \
    "$to_main_menu;60 DOWN;61;80 DOWN;81;100 DOWN;101;120 DOWN;121;130 Z;132;170 DOWN;171;190 DOWN;191;200 Z;202;260 Z;700;710" \
    "160=shelf-opening 199=shelf 320=shelf-watch 720=shelf-after-watch"
  # The chooser on stage 1's middle, then its boss point and a practice
  # play from there, fire held.
  shots "$out" "practice$tag" "$cfg" \
    "$to_main_menu;60 DOWN;61;80 DOWN;81;100 DOWN;101;130 Z;132;170 RIGHT;171;190 RIGHT;191;200 Z;202;230 Z" \
    "180=practice-chooser 330=practice-boss-play"
  # Stage 1 left by the pause's long hold: fourth of stage 1's records.
  shots "$out" "rank$tag" "$cfg" "$to_main_menu;60 Z;62;100 P;102;110 Z;200" "240=rank-screen"
  seed_dir=""

  # ---- plays of the three stages on their own scripts
  shots "$out" "stage1$tag" "$cfg" "$fire;300 Z UP;330 Z;500 Z DOWN;560 Z" \
    "61=stage1-chapter 701=stage1-play" --stage 1 --invulnerable
  shots "$out" "stage2$tag" "$cfg" "$fire;300 Z DOWN;330 Z" \
    "61=stage2-chapter 901=stage2-play" --stage 2 --invulnerable
  shots "$out" "stage3$tag" "$cfg" "$fire;300 Z UP;330 Z" \
    "61=stage3-chapter 901=stage3-play" --stage 3 --invulnerable
  # Every ordinary enemy kind at once, on the ground of each stage.
  shots "$out" "enemies1$tag" "$cfg" "0" "151=stage1-every-enemy" \
    --stage 1 --script "$here/every-enemy.txt" --invulnerable
  shots "$out" "enemies2$tag" "$cfg" "0" "151=stage2-every-enemy" \
    --stage 2 --script "$here/every-enemy.txt" --invulnerable
  shots "$out" "enemies3$tag" "$cfg" "0" "151=stage3-every-enemy" \
    --stage 3 --script "$here/every-enemy.txt" --invulnerable
  # Slow motion over the bullets of every kind: they keep their colours over
  # the tinted scenery.
  shots "$out" "slowbullets$tag" "$cfg" "0;120 X" "161=slow-motion-bullets" \
    --stage 1 --script "$here/every-enemy.txt" --invulnerable
  shots "$out" "slow$tag" "$cfg" "$fire;30 Z RIGHT;60 Z;300 Z X" "321=slow-motion" \
    --stage 1 --invulnerable
  shots "$out" "pause$tag" "$cfg" "$fire;400 Z P;402 Z" "441=pause" --stage 1 --invulnerable
  # The pause's long hold under way: fire let go, then held, the bar half full.
  shots "$out" "pausehold$tag" "$cfg" "$fire;400 Z P;402;420 Z" "450=pause-hold" --stage 1 --invulnerable
  shots "$out" "clear$tag" "$cfg" "$fire" "300=stage-clear" --stage 1 --script "$here/clear.txt"
  # No life in reserve: the first hit ends the play.
  gameover=$(printf '%s' "$cfg" | cut -c1-4)'\000\001\000\001\002\003\004\000'
  shots "$out" "gameover$tag" "$gameover" "0" "170=game-over 300=game-over-prompt" \
    --stage 1 --script "$here/game-over.txt"

  # ---- the bosses, fought from where the craft starts with the fire held:
  # the caution banner, the boss whole, the freeze flash as its hit points
  # fall below 400, and the boss damaged. (The frames come from dumps of
  # these runs.)
  shots "$out" "boss1$tag" "$cfg" "$fire" \
    "121=boss1-caution 401=boss1 1611=boss1-freeze 1801=boss1-damaged" \
    --stage 1 --script "$here/boss1.txt" --invulnerable
  # Stage 3's boss is of the first kind, in its own pictures.
  shots "$out" "boss3$tag" "$cfg" "$fire" \
    "121=boss3-caution 401=boss3 1611=boss3-freeze 1801=boss3-damaged" \
    --stage 3 --script "$here/boss1.txt" --invulnerable
  if [ -n "$long" ]; then
    # The second boss summons its first escorts at 800 hit points and both
    # kinds below 400.
    shots "$out" "boss2$tag" "$cfg" "$fire" \
      "401=boss2 1285=boss2-freeze 1501=boss2-escort 4091=boss2-damaged" \
      --stage 2 --script "$here/boss2.txt" --invulnerable
  fi
}

take_set "$out_dir" "$cfg32" "" long
take_set "$out_dir/16bit" "$cfg16" "-16" ""

failed=0
for pid in $pids; do wait "$pid" || failed=1; done
exit $failed
