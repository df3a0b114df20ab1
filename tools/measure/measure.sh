#!/bin/bash
# What the game costs while it runs: processor use and resident memory of the
# real program under a virtual X server (Mesa's software renderer), in each
# pacing mode, on the credit screen and in a play driven by scripted keys.
#
#   tools/measure/measure.sh [RUN_DIR] [SECONDS]
#
# RUN_DIR holds project-krv and data.prs (default build/run). Each mode runs
# in a fresh copy of that folder, with an option.cfg that sets the mode.
# Figures: processors = CPU seconds (user + system, all threads) / wall
# seconds over the window (two seconds of the credit screen, SECONDS of the
# play); the busiest threads by name; peak RSS (VmHWM).
set -u

run_dir=${1:-build/run}
seconds=${2:-10}
modes=${KRV_MEASURE_MODES:-"1 0 2"}

for tool in Xvfb xdotool; do
  if ! command -v "$tool" >/dev/null; then
    echo "measure: $tool is missing (make setup-test installs it)" >&2
    exit 1
  fi
done
if [ ! -x "$run_dir/project-krv" ] || [ ! -f "$run_dir/data.prs" ]; then
  echo "measure: $run_dir has no project-krv and data.prs (make build first)" >&2
  exit 1
fi
run_dir=$(cd "$run_dir" && pwd)

work=$(mktemp -d /tmp/krv-measure.XXXXXX)
xvfb_pid=""
game_pid=""
cleanup() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

hz=$(getconf CLK_TCK)

# Ticks of user + system time of the whole process.
process_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat" 2>/dev/null || echo 0; }

# One line per thread: id, ticks, name.
thread_ticks() {
  local t stat name
  for t in /proc/"$1"/task/*; do
    stat=$(cat "$t/stat" 2>/dev/null) || continue
    name=$(cat "$t/comm" 2>/dev/null)
    # The fields after the name (in parentheses, which may hold spaces):
    # utime and stime are the 12th and 13th of them.
    echo "${t##*/} $(echo "${stat##*) }" | awk '{ print $12 + $13 }') ${name// /_}"
  done
}

# Processors used over $3 seconds, and the busiest thread groups by name.
sample() {
  local pid=$1 label=$2 seconds=$3
  local before after
  thread_ticks "$pid" > "$work/threads.before"
  before=$(process_ticks "$pid")
  sleep "$seconds"
  after=$(process_ticks "$pid")
  thread_ticks "$pid" > "$work/threads.after"
  local threads
  threads=$(ls "/proc/$pid/task" 2>/dev/null | wc -l)
  local busiest
  busiest=$(awk -v pid="$pid" 'NR == FNR { t[$1] = $2; next }
                 { d = $2 - t[$1]; k = $1 == pid ? "main" : $3; sub(/[0-9]+$/, "", k); by[k] += d; n[k]++ }
                 END { for (k in by) printf "%d %s x%d\n", by[k], k, n[k] }' \
                 "$work/threads.before" "$work/threads.after" |
            sort -rn | head -3 |
            awk -v hz="$hz" -v s="$seconds" '{ printf "%s%s %.2f", (NR > 1 ? ", " : ""), $2 " " $3, $1 / hz / s }')
  awk -v d=$((after - before)) -v hz="$hz" -v s="$seconds" -v l="$label" -v th="$threads" -v b="$busiest" \
    'BEGIN { printf "  %-8s %.2f processors, %d threads (%s)\n", l, d / hz / s, th, b }'
}

peak_rss() { awk '/^VmHWM/ { printf "%.1f MB", $2 / 1024 }' "/proc/$1/status" 2>/dev/null; }

# A key press through the XTEST extension, as a player's would arrive.
press() { DISPLAY=$display xdotool key --delay 80 "$@" >/dev/null 2>&1; }

printf 'mode  where    figures\n'
for mode in $modes; do
  game_dir="$work/mode$mode"
  mkdir -p "$game_dir" "$work/xdg$mode"
  chmod 700 "$work/xdg$mode"
  cp "$run_dir/project-krv" "$run_dir/data.prs" "$game_dir/"
  # option.cfg: true colour, 2 lives, the pacing mode, buttons 0-4, 0 games.
  printf "\\x00\\x02\\x$(printf %02x "$mode")\\x00\\x01\\x02\\x03\\x04\\x00" > "$game_dir/option.cfg"

  exec {fd}<> <(:)
  Xvfb -displayfd "$fd" -screen 0 "${KRV_MEASURE_SCREEN:-1024x768x24}" -nolisten tcp > "$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  display=""
  read -r -t 30 -u "$fd" display
  exec {fd}>&-
  if [ -z "$display" ]; then
    echo "measure: Xvfb did not start" >&2
    exit 1
  fi
  display=":$display"

  (cd "$game_dir" && DISPLAY=$display XDG_RUNTIME_DIR="$work/xdg$mode" SDL_AUDIODRIVER=dummy \
     exec ./project-krv > "$work/game$mode.log" 2>&1) &
  game_pid=$!
  if ! DISPLAY=$display timeout 20 xdotool search --sync --name Project-KRV >/dev/null 2>&1; then
    echo "measure: the game's window did not appear (mode $mode)" >&2
    cat "$work/game$mode.log" >&2
    exit 1
  fi
  sleep 0.3

  echo "$mode:"
  # The credit screen lasts 240 drawn frames (4 s at 60 a second), then the
  # menu takes over: two seconds of it.
  sample "$game_pid" credits 2
  press z            # credits -> menu
  sleep 0.5
  press z            # menu -> stage 1
  sleep 0.5
  # A busy play: flying about and firing all the while.
  DISPLAY=$display xdotool keydown z keydown Right >/dev/null 2>&1
  sample "$game_pid" play "$seconds"
  DISPLAY=$display xdotool keyup Right keydown Up >/dev/null 2>&1
  printf '  %-8s %s\n' "peak RSS" "$(peak_rss "$game_pid")"
  DISPLAY=$display xdotool keyup Up keyup z >/dev/null 2>&1
  press Escape
  for _ in $(seq 50); do
    kill -0 "$game_pid" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$game_pid" 2>/dev/null; then
    echo "  (the game did not end on Escape)" >&2
    kill "$game_pid"
  fi
  wait "$game_pid" 2>/dev/null
  game_pid=""
  # The last byte of option.cfg counts the plays started: 1 when the keys
  # took the game into stage 1.
  started=$(od -An -tu1 -j8 -N1 "$game_dir/option.cfg" 2>/dev/null | tr -d ' ')
  [ "$started" = 1 ] || echo "  (the keys did not start a play: $started plays counted)" >&2
  kill "$xvfb_pid" 2>/dev/null
  wait "$xvfb_pid" 2>/dev/null
  xvfb_pid=""
done
