#!/usr/bin/env bash
# window_ratios.sh [COUNT...]: the window's rename run and its «Файлы...» add against
# `parvolin-cli rename` and `parvolin-cli info` on the same files, for each COUNT (2000 and
# 10000), in processor time, with the window's peak memory per file. The window runs on an Xvfb
# display when xvfb-run is there (PLATFORM=offscreen to use Qt's offscreen platform instead).
# The last two lines are the worst ratios over the counts:
#   window rename / cli rename: R
#   window add / cli info: R
# BUILD names the build folder (build-bench beside this folder), RUNS the timed runs (best kept).
source "$(dirname "$0")/bench_common.sh"
COUNTS=("$@")
[ ${#COUNTS[@]} -gt 0 ] || COUNTS=(2000 10000)

bench_install "test -x /usr/bin/time" time
bench_install "test -x /usr/bin/python3" python3
bench_build ON parvolin-cli pv_bench_files pv_bench_window
CLI=$BUILD/cli/parvolin-cli
WINDOW=$BUILD/bench/pv_bench_window
FOLDER=$WORK/files

PLATFORM=${PLATFORM:-$(command -v xvfb-run >/dev/null && echo xcb || echo offscreen)}
window() {
  if [ "$PLATFORM" = xcb ]; then
    QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1600x1000x24" "$WINDOW" "$@"
  else
    QT_QPA_PLATFORM=offscreen "$WINDOW" "$@"
  fi
}

# The command's processor time in nanoseconds, as the window program prints it.
window_cpu() { sed -n 's/.* processor \([0-9.]*\) s,.*/\1/p' "$1" | awk '{ printf "%d\n", $1 * 1e9 }'; }
window_peak() { sed -n 's/.*peak \([0-9]*\) KB.*/\1/p' "$1"; }

# best_of CMD...: runs "fresh files, then CMD" RUNS times; sets BEST (processor ns, best run)
# from the function CMD, which prints its processor time.
best_of() {
  BEST=0
  local r cpu
  for ((r = 0; r < RUNS; r++)); do
    bench_files "$FOLDER" "$COUNT"
    cpu=$("$@")
    if ((BEST == 0 || cpu < BEST)); then BEST=$cpu; fi
  done
}

cli_rename() {
  local files=("$FOLDER"/*.mp3)
  rusage "$WORK/cli.out" "$WORK/cli.err" "$CLI" rename "${files[@]}" | cut -d' ' -f2
}
window_run() {
  window "$1" "$FOLDER" >"$WORK/window.out" 2>"$WORK/window.err" || {
    echo "window $1 failed:" >&2; head -5 "$WORK/window.err" "$WORK/window.out" >&2; exit 1; }
  window_cpu "$WORK/window.out"
  window_peak "$WORK/window.out" >"$WORK/window.peak"
}

bench_machine
echo "window platform: $PLATFORM"
RENAME_WORST=0 ADD_WORST=0 PEAKS=()
for COUNT in "${COUNTS[@]}"; do
  echo
  echo "files: $COUNT, tags of 1, 8 and 64 KB with and without a cover, plain and unsynchronised, 2.3 and 2.4"
  bench_files "$FOLDER" "$COUNT"
  FILES=("$FOLDER"/*.mp3)
  run_best cli "$CLI" info "${FILES[@]}"
  INFO_CPU=$BEST_CPU_NS
  window_run files >/dev/null  # warms the caches
  best_of window_run files
  ADD_CPU=$BEST ADD_KB=$(cat "$WORK/window.peak")
  best_of cli_rename
  CLI_RENAME_CPU=$BEST
  best_of window_run rename
  RENAME_CPU=$BEST RENAME_KB=$(cat "$WORK/window.peak")
  echo "parvolin-cli info: $(per_file "$INFO_CPU" "$COUNT") us per file; window «Файлы...» add: $(per_file "$ADD_CPU" "$COUNT") us per file, peak $ADD_KB KB"
  echo "parvolin-cli rename: $(per_file "$CLI_RENAME_CPU" "$COUNT") us per file; window rename run: $(per_file "$RENAME_CPU" "$COUNT") us per file, peak $RENAME_KB KB"
  read -r ADD_RATIO RENAME_RATIO < <(awk -v a="$ADD_CPU" -v i="$INFO_CPU" -v r="$RENAME_CPU" \
    -v c="$CLI_RENAME_CPU" 'BEGIN { printf "%.4f %.4f\n", a / i, r / c }')
  echo "ratios at $COUNT files: add $ADD_RATIO, rename $RENAME_RATIO"
  ADD_WORST=$(awk -v a="$ADD_RATIO" -v w="$ADD_WORST" 'BEGIN { print (a > w ? a : w) }')
  RENAME_WORST=$(awk -v a="$RENAME_RATIO" -v w="$RENAME_WORST" 'BEGIN { print (a > w ? a : w) }')
  PEAKS+=("$COUNT $ADD_KB $RENAME_KB")
done

# Memory flat per file: the peak grows by little more than the rows themselves.
if [ ${#PEAKS[@]} -gt 1 ]; then
  printf '%s\n' "${PEAKS[@]}" | awk 'NR == 1 { n = $1; a = $2; r = $3 } END {
    printf "window peak memory growth per file from %d to %d files: add %.2f KB, rename %.2f KB\n",
      n, $1, ($2 - a) / ($1 - n), ($3 - r) / ($1 - n) }'
fi
printf 'window rename / cli rename: %.2f\n' "$RENAME_WORST"
printf 'window add / cli info: %.2f\n' "$ADD_WORST"
