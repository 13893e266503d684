#!/usr/bin/env bash
# Runs the fuzz targets of a built fuzz build for about SECONDS in all: half for the tag
# engine, a quarter each for the naming pipeline and the command line. Each starts from the
# seeds, the inputs that once failed (tests/data/fuzz) and what earlier runs here kept.
# A failing input is left under BUILD/artifacts and the script fails. FUZZ_SEED fixes the
# random seed (libFuzzer picks one otherwise).
set -euo pipefail
BUILD=${1:?usage: run.sh BUILD SECONDS}
SECONDS_TOTAL=${2:?usage: run.sh BUILD SECONDS}
ROOT=$(cd "$(dirname "$0")/.." && pwd)
cd "$BUILD"
"./fuzz/pv_fuzz_seeds" seeds/tag seeds/naming seeds/cli >/dev/null
mkdir -p artifacts

run() {  # TARGET SECONDS MAX_LEN
  local target=$1 time=$2 len=$3
  [ "$time" -lt 5 ] && time=5
  mkdir -p "corpus/$target"
  echo "fuzz: $target for ${time}s"
  local log="artifacts/$target.log"
  if ! ASAN_OPTIONS=detect_leaks=1 "./fuzz/pv_fuzz_$target" ${FUZZ_SEED:+-seed=$FUZZ_SEED} -max_total_time="$time" -timeout=10 \
      -rss_limit_mb=2048 -max_len="$len" -print_final_stats=1 -artifact_prefix="artifacts/$target-" \
      "corpus/$target" "seeds/$target" $(ls -d "$ROOT/tests/data/fuzz/$target" 2>/dev/null) >"$log" 2>&1; then
    tail -n 60 "$log"
    echo "fuzz: $target FAILED, input kept in $BUILD/artifacts (log $BUILD/$log)"
    return 1
  fi
  grep -E '^stat::number_of_executed_units|^stat::peak_rss_mb' "$log" | sed "s/^/fuzz: $target /"
}

run tag $((SECONDS_TOTAL / 2)) 16384
run naming $((SECONDS_TOTAL / 4)) 4096
run cli $((SECONDS_TOTAL / 4)) 8192
echo "fuzz: no crash, hang, sanitizer report or failed check"
