#!/usr/bin/env bash
# cold_info.sh [COUNT...]: `parvolin-cli info` over COUNT generated files (2000 and 20000), cold
# (the page cache dropped before each run; only as root, else skipped) and warm, against the
# sequential floor (floor_reader.c: only the unavoidable system calls, one file after the
# other) and the sequential reader (the same program with PARVOLIN_READ_THREADS=1).
# THREADS lists the pool sizes to time (default: the program's own); BUILD and RUNS as in
# bench_common.sh. Dropping the cache slows everything else on the machine for a moment.
source "$(dirname "$0")/bench_common.sh"
COUNTS=("${@:-2000 20000}")
read -r -a COUNTS <<<"${COUNTS[*]}"
THREADS=${THREADS:-default}

bench_install "test -x /usr/bin/time" time
bench_install "test -x /usr/bin/python3" python3
bench_build OFF parvolin-cli pv_bench_files
CLI=$BUILD/cli/parvolin-cli
FLOOR=$WORK/floor_reader
gcc -O2 "$ROOT/bench/floor_reader.c" -o "$FLOOR"

COLD=yes
if ! { sync && echo 3 >/proc/sys/vm/drop_caches; } 2>/dev/null; then COLD=no; fi

# cold_best NAME CMD...: the fastest of RUNS runs, each after the page cache was dropped.
cold_best() {
  local name=$1; shift
  COLD_NS=0
  local r ns cpu
  for ((r = 0; r < RUNS; r++)); do
    sync
    echo 3 >/proc/sys/vm/drop_caches
    read -r ns cpu < <(rusage "$WORK/$name.out" "$WORK/$name.err" "$@")
    if ((COLD_NS == 0 || ns < COLD_NS)); then COLD_NS=$ns; fi
  done
}

ms() { awk -v ns="$1" 'BEGIN { printf "%.1f", ns / 1e6 }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }

bench_machine
echo "cold runs: $COLD; pool sizes: $THREADS; best of $RUNS"
for n in "${COUNTS[@]}"; do
  bench_files "$WORK/files" "$n"
  FILES=("$WORK"/files/*.mp3)
  echo
  echo "$n files ($(du -sh "$WORK/files" | cut -f1)):"
  printf '  %-26s %12s %12s %12s\n' reader "cold ms" "warm ms" "warm cpu ms"
  declare -A C=() W=()
  readers=(floor sequential)
  for t in $THREADS; do readers+=("pool:$t"); done
  for reader in "${readers[@]}"; do
    case $reader in
      floor) cmd=("$FLOOR" "${FILES[@]}") ;;
      sequential) cmd=(env PARVOLIN_READ_THREADS=1 "$CLI" info "${FILES[@]}") ;;
      pool:default) cmd=("$CLI" info "${FILES[@]}") ;;
      pool:*) cmd=(env PARVOLIN_READ_THREADS="${reader#pool:}" "$CLI" info "${FILES[@]}") ;;
    esac
    C[$reader]=0
    if [ $COLD = yes ]; then cold_best "$reader" "${cmd[@]}"; C[$reader]=$COLD_NS; fi
    run_best "$reader" "${cmd[@]}"
    W[$reader]=$BEST_NS
    printf '  %-26s %12s %12s %12s\n' "$reader" "$([ $COLD = yes ] && ms "${C[$reader]}" || echo -)" \
      "$(ms "$BEST_NS")" "$(ms "$BEST_CPU_NS")"
  done
  for t in $THREADS; do
    if [ $COLD = yes ]; then echo "  pool:$t cold / floor cold: $(ratio "${C[pool:$t]}" "${C[floor]}") (at most 0.6)"; fi
    echo "  pool:$t warm / sequential warm: $(ratio "${W[pool:$t]}" "${W[sequential]}") (at most 1)"
  done
  unset C W
done
