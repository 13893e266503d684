#!/usr/bin/env bash
# window_vs_cli.sh [COUNT]: the window's folder command over COUNT generated files (10000)
# with tags read, against `parvolin-cli info` on the same files, with the window's peak
# memory; then the window's rename run over COUNT fresh files. The system calls per file of
# each come from one run under strace.
# BUILD names the build folder (build-bench beside this folder), RUNS the timed runs (best kept).
source "$(dirname "$0")/bench_common.sh"
COUNT=${1:-10000}

bench_install "test -x /usr/bin/time" time
bench_install "test -x /usr/bin/python3" python3
bench_install "command -v strace" strace
bench_build ON parvolin-cli pv_bench_files pv_bench_window
CLI=$BUILD/cli/parvolin-cli
WINDOW=$BUILD/bench/pv_bench_window
export QT_QPA_PLATFORM=offscreen
FOLDER=$WORK/files
bench_files "$FOLDER" "$COUNT"
FILES=("$FOLDER"/*.mp3)

# The command's own wall and processor time, as the window program prints them.
command_ns() { sed -n 's/.* in \([0-9.]*\) s, processor \([0-9.]*\) s,.*/\1 \2/p' "$1" | awk '{ printf "%d %d\n", $1 * 1e9, $2 * 1e9 }'; }

bench_machine
echo "files: $COUNT ($(du -sh "$FOLDER" | cut -f1)), tags of 1, 8 and 64 KB with and without a cover, plain and unsynchronised, 2.3 and 2.4"
echo

run_best cli "$CLI" info "${FILES[@]}"
CLI_NS=$BEST_NS CLI_CPU=$BEST_CPU_NS CLI_KB=$PEAK_KB
WIN_NS=0 WIN_CPU=0 WIN_KB=0
for ((r = 0; r <= RUNS; r++)); do  # the first run warms up
  /usr/bin/time -f %M -o "$WORK/rss" "$WINDOW" add "$FOLDER" >"$WORK/window.out" 2>"$WORK/window.err" || {
    echo "window failed:"; head -5 "$WORK/window.err" "$WORK/window.out"; exit 1; }
  read -r ns cpu < <(command_ns "$WORK/window.out")
  kb=$(tail -1 "$WORK/rss")
  if ((r > 0 && (WIN_NS == 0 || ns < WIN_NS))); then WIN_NS=$ns; fi
  if ((r > 0 && (WIN_CPU == 0 || cpu < WIN_CPU))); then WIN_CPU=$cpu; fi
  if ((kb > WIN_KB)); then WIN_KB=$kb; fi
done
echo "parvolin-cli info (whole process): $(per_file "$CLI_NS" "$COUNT") us per file wall, $(per_file "$CLI_CPU" "$COUNT") us processor; peak $CLI_KB KB"
echo "window folder command (the command): $(per_file "$WIN_NS" "$COUNT") us per file wall, $(per_file "$WIN_CPU" "$COUNT") us processor; peak $WIN_KB KB (whole process)"
awk -v w="$WIN_CPU" -v c="$CLI_CPU" -v ww="$WIN_NS" -v cw="$CLI_NS" -v kb="$WIN_KB" 'BEGIN {
  r = w / c
  printf "window / parvolin-cli: %.2fx processor, %.2fx wall (target at most 1.5x): %s\n", r, ww / cw, (r <= 1.5 ? "met" : "MISSED")
  printf "window peak memory: %.1f MB (target under 150 MB): %s\n", kb / 1024, (kb < 150 * 1024 ? "met" : "MISSED") }'

strace -f -o "$WORK/cli.trace" "$CLI" info "${FILES[@]}" >/dev/null
strace -f -o "$WORK/add.trace" "$WINDOW" add "$FOLDER" >/dev/null 2>&1
# The calls made at least once per hundred files.
per_call() { syscalls "$1" | awk -v n="$COUNT" '$1 / n >= 0.01 { printf "%s %.2f %s", (NR > 1 ? "," : ""), $1 / n, $2 } END { print "" }'; }
echo
echo "system calls per file, parvolin-cli info:     $(per_call "$WORK/cli.trace")"
echo "system calls per file, window folder command: $(per_call "$WORK/add.trace")"

echo
bench_files "$FOLDER" "$COUNT"
strace -f -o "$WORK/rename.trace" "$WINDOW" rename "$FOLDER" >"$WORK/rename.out" 2>&1 || {
  echo "rename run failed:"; head -5 "$WORK/rename.out"; exit 1; }
echo "system calls per file, window rename run:     $(per_call "$WORK/rename.trace")"
REN_NS=0 REN_CPU=0
for ((r = 0; r < RUNS; r++)); do
  bench_files "$FOLDER" "$COUNT"
  "$WINDOW" rename "$FOLDER" >"$WORK/rename.out" 2>/dev/null
  read -r ns cpu < <(command_ns "$WORK/rename.out")
  if ((REN_NS == 0 || ns < REN_NS)); then REN_NS=$ns; fi
  if ((REN_CPU == 0 || cpu < REN_CPU)); then REN_CPU=$cpu; fi
done
echo "window rename run: $(per_file "$REN_NS" "$COUNT") us per file wall, $(per_file "$REN_CPU" "$COUNT") us processor; $(sed 's/.*; //' "$WORK/rename.out")"
