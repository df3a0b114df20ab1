#!/bin/sh
# Runs the fuzz targets built in BUILD (configured with -DKRV_FUZZ=ON) for
# SECONDS each, JOBS of them at once, at the lowest priority, and prints per
# target the inputs executed, the coverage reached and what was found.
#   fuzz/run.sh BUILD SECONDS [JOBS [TARGET...]]
# Each target grows its own corpus in BUILD/fuzz-work/NAME (kept from run to
# run), seeded from fuzz/corpus/NAME; an input that crashes, leaks, hangs or
# breaks a rule is written to BUILD/fuzz-findings/NAME/. Keep such an input
# in fuzz/corpus/NAME/ once the fault is mended: make test replays it.
# Exit status 1 when anything was found.
set -eu
src=$(cd "$(dirname "$0")" && pwd)

if [ "${1:-}" = "--one" ]; then
  # One target: --one BUILD SECONDS TARGET
  build=$2 seconds=$3 t=$4
  cd "$build/fuzz-work"
  # -timeout: an input taking this long counts as a hang.
  exec nice -n 19 "$build/fuzz/fuzz-$t" -max_total_time="$seconds" -timeout=30 -rss_limit_mb=4096 \
    -print_final_stats=1 -artifact_prefix="$build/fuzz-findings/$t/" \
    "$build/fuzz-work/$t" "$src/corpus/$t" > "$build/fuzz-logs/$t.log" 2>&1
fi

build=$(cd "$1" && pwd)
seconds=$2
jobs=${3:-1}
if [ $# -ge 3 ]; then shift 3; else shift $#; fi
# Every target built, unless some are named.
targets=${*:-$(cd "$build/fuzz" && ls fuzz-* 2>/dev/null | sed 's/^fuzz-//' | tr '\n' ' ')}

for t in $targets; do
  test -x "$build/fuzz/fuzz-$t" || { echo "fuzz: $build/fuzz/fuzz-$t is not built" >&2; exit 2; }
  mkdir -p "$build/fuzz-work/$t" "$build/fuzz-findings/$t" "$build/fuzz-logs"
done

echo "fuzz: $seconds s per target, $jobs at once: $targets"
for t in $targets; do echo "$t"; done |
  xargs -P "$jobs" -I{} "$src/run.sh" --one "$build" "$seconds" {} || true

found=0
printf '%-12s %12s %8s %8s %8s  %s\n' target executions cov ft corpus findings
for t in $targets; do
  log="$build/fuzz-logs/$t.log"
  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  done_line=$(grep -E '^#[0-9]+[[:space:]]+DONE' "$log" | tail -1 || true)
  cov=$(echo "$done_line" | sed -n 's/.*cov: \([0-9]*\).*/\1/p')
  ft=$(echo "$done_line" | sed -n 's/.* ft: \([0-9]*\).*/\1/p')
  corp=$(echo "$done_line" | sed -n 's/.* corp: \([0-9]*\).*/\1/p')
  n=$(find "$build/fuzz-findings/$t" -type f | wc -l)
  what=$n
  if [ -z "$done_line" ]; then what="$n (the run stopped early: see $log)"; found=1; fi
  if [ "$n" -gt 0 ]; then found=1; fi
  printf '%-12s %12s %8s %8s %8s  %s\n' "$t" "${execs:-?}" "${cov:-?}" "${ft:-?}" "${corp:-?}" "$what"
done
if [ "$found" -ne 0 ]; then
  echo "fuzz: findings in $build/fuzz-findings/, logs in $build/fuzz-logs/" >&2
  exit 1
fi
