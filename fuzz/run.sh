#!/usr/bin/env bash
# Runs the fuzz targets of a built fuzz build.
#   run.sh BUILD SECONDS  about SECONDS in all: half for the tag engine, a quarter each for the
#                         naming pipeline and the command line, each starting from the seeds, the
#                         inputs that once failed (tests/data/fuzz) and what earlier runs kept.
#   run.sh BUILD --check  a fixed number of inputs per target from a fixed random seed and an
#                         empty corpus, so the run does as much work on any machine (make test
#                         runs this). Two such runs still part ways after a while: libFuzzer's
#                         tables of compared values are keyed by code addresses.
# A failing input is left under BUILD/artifacts and the script fails. FUZZ_SEED fixes the
# random seed of a timed run (libFuzzer picks one otherwise).
set -euo pipefail
BUILD=${1:?usage: run.sh BUILD SECONDS|--check}
MODE=${2:?usage: run.sh BUILD SECONDS|--check}
ROOT=$(cd "$(dirname "$0")/.." && pwd)
cd "$BUILD"
# Made afresh: seeds an older generator left behind would change what a fixed run meets.
rm -rf seeds
"./fuzz/pv_fuzz_seeds" seeds/tag seeds/naming seeds/cli >/dev/null
mkdir -p artifacts

CORPUS=corpus
if [ "$MODE" = --check ]; then
  CORPUS=corpus-check
  rm -rf "$CORPUS"
fi

run() {  # TARGET LIMIT MAX_LEN, LIMIT being -max_total_time=S or -runs=N
  local target=$1 limit=$2 len=$3 seed=()
  mkdir -p "$CORPUS/$target"
  echo "fuzz: $target ${limit#-}"
  local log="artifacts/$target.log"
  [ -n "${FUZZ_SEED:-}" ] && seed=(-seed="$FUZZ_SEED")
  if ! ASAN_OPTIONS=detect_leaks=1 "./fuzz/pv_fuzz_$target" "${seed[@]}" "$limit" -timeout=10 \
      -rss_limit_mb=2048 -max_len="$len" -print_final_stats=1 -artifact_prefix="artifacts/$target-" \
      "$CORPUS/$target" "seeds/$target" $(ls -d "$ROOT/tests/data/fuzz/$target" 2>/dev/null) >"$log" 2>&1; then
    tail -n 60 "$log"
    echo "fuzz: $target FAILED, input kept in $BUILD/artifacts (log $BUILD/$log)"
    return 1
  fi
  grep -E '^stat::number_of_executed_units|^stat::peak_rss_mb' "$log" | sed "s/^/fuzz: $target /"
}

if [ "$MODE" = --check ]; then
  FUZZ_SEED=1
  run tag -runs=100000 16384
  run naming -runs=100000 4096
  run cli -runs=50000 8192
else
  time=$((MODE / 2)); [ "$time" -lt 5 ] && time=5
  run tag -max_total_time=$time 16384
  time=$((MODE / 4)); [ "$time" -lt 5 ] && time=5
  run naming -max_total_time=$time 4096
  run cli -max_total_time=$time 8192
fi
echo "fuzz: no crash, hang, sanitizer report or failed check"
