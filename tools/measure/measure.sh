#!/bin/bash
# What the game costs while it runs, and how soon it shows something: the
# real program under a virtual X server (Mesa's software renderer), in each
# pacing mode, on the credit screen and in a play driven by scripted keys.
#
#   tools/measure/measure.sh [RUN_DIR] [SECONDS]
#
# Then busy play in a window of each size in KRV_MEASURE_WINDOWS (800x600
# and 1024x768): stage 1 with fire held and Left and Right in turn every
# 0.4 s, its processors over SECONDS, and in a second such run the
# fragments the rasteriser shaded per frame, from the driver's own counters
# (KRV_FRAGMENT_COUNT), kept apart so that counting costs the first nothing.
# The header names the processors the runs may use and the machine's load.
#
# RUN_DIR holds project-krv and data.prs (default build/run). Each mode runs
# in a fresh copy of that folder, with an option.cfg that sets the mode.
# Figures:
# - processors = CPU seconds (user + system) / wall seconds over the window
#   (two seconds of the credit screen, SECONDS of the play), for the whole
#   game and for its main thread alone (/proc/PID/task/PID/stat); the
#   busiest threads by name; peak RSS (VmHWM).
# - wakes: the main thread's system calls over 5 s of the same play, from
#   strace -c attached to that thread only: reads of the X connection
#   (recvmsg), polls (poll, ppoll), sleeps (clock_nanosleep, nanosleep),
#   yields (sched_yield) and all calls.
# - start: over KRV_MEASURE_STARTS (10) starts, the median, lowest and
#   highest time from just before exec to the return of the first
#   SDL_GL_SwapWindow (the first presented frame; noted by present_stamp.c,
#   loaded with LD_PRELOAD) and to the first read of the whole screen that
#   holds a pixel that is not black (first_picture.c, on an X server with a
#   black root window; the figure is late by at most one read, given as
#   "grab").
set -u

run_dir=${1:-build/run}
seconds=${2:-10}
modes=${KRV_MEASURE_MODES:-"1 0 2"}
windows=${KRV_MEASURE_WINDOWS:-"800x600 1024x768"}
starts=${KRV_MEASURE_STARTS:-10}
here=$(cd "$(dirname "$0")" && pwd)

for tool in Xvfb xdotool strace cc; do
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

if ! cc -O2 -o "$work/first-picture" "$here/first_picture.c" -lX11 -lXext ||
   ! cc -O2 -shared -fPIC -o "$work/present_stamp.so" "$here/present_stamp.c" -ldl; then
  echo "measure: the measuring tools did not build (libx11-dev, libxext-dev?)" >&2
  exit 1
fi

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
  local main
  main=$(awk -v pid="$pid" 'NR == FNR { t[$1] = $2; next } $1 == pid { print $2 - t[$1] }' \
              "$work/threads.before" "$work/threads.after")
  awk -v d=$((after - before)) -v m="${main:-0}" -v hz="$hz" -v s="$seconds" -v l="$label" -v th="$threads" \
      -v b="$busiest" \
    'BEGIN { printf "  %-8s %.2f processors, main thread %.2f, %d threads (%s)\n", l, d / hz / s, m / hz / s, th, b }'
}

# The main thread's system calls over $2 seconds, counted by strace.
wakes() {
  local pid=$1 seconds=$2 out="$work/strace.out"
  rm -f "$out"
  strace -c -o "$out" -p "$pid" 2>/dev/null &
  local tracer=$!
  sleep "$seconds"
  kill -INT "$tracer" 2>/dev/null
  wait "$tracer" 2>/dev/null
  # The summary's rows: % time, seconds, usecs/call, calls, [errors,] name.
  awk -v s="$seconds" '
    $1 ~ /^[0-9.]+$/ && NF >= 5 { calls[$NF] = $4 }
    $NF == "total" { total = $4 }
    END {
      printf "  %-8s in %d s: X reads (recvmsg) %d, polls %d, sleeps %d, yields %d, all calls %d\n", "wakes", s,
             calls["recvmsg"], calls["poll"] + calls["ppoll"], calls["clock_nanosleep"] + calls["nanosleep"],
             calls["sched_yield"], total
    }' "$out"
}

# Times to the first presented frame and to the first non-black picture,
# over $starts starts of a fresh game on the X server $display.
start_times() {
  local game_dir=$1 xdg=$2 i stamp out present nonblack grab
  : > "$work/starts"
  for i in $(seq "$starts"); do
    stamp="$work/stamp"
    rm -f "$stamp"
    out=$(cd "$game_dir" && DISPLAY=$display XDG_RUNTIME_DIR="$xdg" SDL_AUDIODRIVER=dummy \
            KRV_PRESENT_STAMP="$stamp" LD_PRELOAD="$work/present_stamp.so" \
            "$work/first-picture" "$work/start.log" 10 ./project-krv)
    present=$(awk '$1 == "present" { print $2 }' "$stamp" 2>/dev/null)
    window=$(awk '$1 == "window" { print $2 }' "$stamp" 2>/dev/null)
    echo "$out" | awk -v p="${present:-}" -v w="${window:-}" '
      $1 == "start" { start = $2 } $1 == "nonblack" { nb = $2 } $1 == "grab" { grab = $2 }
      $1 == "lit" { lit = $2 }
      END { printf "%s %s %s %s %s\n", (w == "" ? "none" : w - start), (p == "" ? "none" : p - start), nb, grab, lit + 0 }' \
      >> "$work/starts"
  done
  # Median, lowest, highest of each column.
  local col name
  for col in 2 3 1; do
    case $col in 1) name="window";; 2) name="first frame";; 3) name="non-black";; esac
    awk -v c="$col" '$c != "none" { print $c }' "$work/starts" | sort -n | awk -v name="$name" -v n="$starts" '
      { v[NR] = $1 }
      END {
        if (NR == 0) { printf "  %-8s %s: never (%d starts)\n", "start", name, n; exit }
        m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
        printf "  %-8s %s: median %.0f ms, %.0f to %.0f (%d of %d starts)\n", "start", name, m, v[1], v[NR], NR, n
      }'
  done
  awk '{ g += $4; l += $5 } END { if (NR) printf "  %-8s one read of the screen %.1f ms; %.0f pixels not black in the first such read\n", "", g / NR, l / NR }' "$work/starts"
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
  Xvfb -displayfd "$fd" -br -screen 0 "${KRV_MEASURE_SCREEN:-1024x768x24}" -nolisten tcp > "$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  display=""
  read -r -t 30 -u "$fd" display
  exec {fd}>&-
  if [ -z "$display" ]; then
    echo "measure: Xvfb did not start" >&2
    exit 1
  fi
  display=":$display"

  echo "$mode:"
  start_times "$game_dir" "$work/xdg$mode"

  (cd "$game_dir" && DISPLAY=$display XDG_RUNTIME_DIR="$work/xdg$mode" SDL_AUDIODRIVER=dummy \
     exec ./project-krv > "$work/game$mode.log" 2>&1) &
  game_pid=$!
  if ! DISPLAY=$display timeout 20 xdotool search --sync --name Project-KRV >/dev/null 2>&1; then
    echo "measure: the game's window did not appear (mode $mode)" >&2
    cat "$work/game$mode.log" >&2
    exit 1
  fi
  sleep 0.3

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
  wakes "$game_pid" 5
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

# A fresh X server for one run; sets display and xvfb_pid.
start_x() {
  exec {fd}<> <(:)
  Xvfb -displayfd "$fd" -br -screen 0 "${KRV_MEASURE_SCREEN:-1280x1024x24}" -nolisten tcp > "$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  display=""
  read -r -t 30 -u "$fd" display
  exec {fd}>&-
  if [ -z "$display" ]; then
    echo "measure: Xvfb did not start" >&2
    exit 1
  fi
  display=":$display"
}

stop_x() {
  kill "$xvfb_pid" 2>/dev/null
  wait "$xvfb_pid" 2>/dev/null
  xvfb_pid=""
}

# Busy play in a window of size $1: the keys of the side-by-side measurement
# (the credits and the menu confirmed, fire held, Left and Right in turn).
# With $2 = count, the run counts fragments instead of being sampled.
busy_play() {
  local size=$1 what=$2 game_dir="$work/busy-$1-$2" wiggle
  mkdir -p "$game_dir" "$work/xdg-busy"
  chmod 700 "$work/xdg-busy"
  cp "$run_dir/project-krv" "$run_dir/data.prs" "$game_dir/"
  printf '\x00\x02\x01\x00\x01\x02\x03\x04\x00' > "$game_dir/option.cfg"
  start_x
  local count=""
  [ "$what" = count ] && count="$work/fragments-$size"
  (cd "$game_dir" && DISPLAY=$display XDG_RUNTIME_DIR="$work/xdg-busy" SDL_AUDIODRIVER=dummy \
     KRV_FRAGMENT_COUNT="$count" exec ./project-krv --window="$size" > "$work/busy.log" 2>&1) &
  game_pid=$!
  if ! DISPLAY=$display timeout 20 xdotool search --sync --name Project-KRV >/dev/null 2>&1; then
    echo "measure: the game's window did not appear ($size)" >&2
    cat "$work/busy.log" >&2
    exit 1
  fi
  sleep 2
  press z
  sleep 0.6
  press z
  sleep 1.5
  DISPLAY=$display xdotool keydown z >/dev/null 2>&1
  (while :; do for k in Left Right; do DISPLAY=$display xdotool keydown $k; sleep 0.4; DISPLAY=$display xdotool keyup $k; done; done) >/dev/null 2>&1 &
  wiggle=$!
  sleep 1
  if [ "$what" = count ]; then
    # The totals at the start and at the end of the play: its own frames.
    cp "$count" "$count.start" 2>/dev/null
    sleep "$seconds"
    cp "$count" "$count.end" 2>/dev/null
  else
    sample "$game_pid" "$size" "$seconds"
  fi
  kill "$wiggle" 2>/dev/null
  wait "$wiggle" 2>/dev/null
  DISPLAY=$display xdotool keyup z keyup Left keyup Right >/dev/null 2>&1
  press Escape
  for _ in $(seq 50); do
    kill -0 "$game_pid" 2>/dev/null || break
    sleep 0.1
  done
  kill "$game_pid" 2>/dev/null
  wait "$game_pid" 2>/dev/null
  game_pid=""
  stop_x
  if [ "$what" = count ]; then
    if [ -f "$count.start" ] && [ -f "$count.end" ]; then
      awk -v s="$size" 'NR == FNR { f0 = $2; n0 = $4; next } { f1 = $2; n1 = $4 }
        END { if (f1 > f0) printf "  %-8s %.0f fragments shaded per frame (the driver'"'"'s count over %d frames of the play)\n", s, (n1 - n0) / (f1 - f0), f1 - f0 }' \
        "$count.start" "$count.end"
    else
      echo "  $size     no fragment count (the driver has no pipeline statistics)"
    fi
  fi
}

echo "busy play in a window (stage 1, fire held, Left and Right in turn; processors on $(taskset -pc $$ 2>/dev/null | sed 's/.*: //') of $(nproc) online, load $(cut -d' ' -f1-3 /proc/loadavg)):"
for size in $windows; do busy_play "$size" sample; done
for size in $windows; do busy_play "$size" count; done
