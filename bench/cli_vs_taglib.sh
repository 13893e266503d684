#!/usr/bin/env bash
# cli_vs_taglib.sh [COUNT]: times `parvolin-cli info --json` against a TagLib reader
# (taglib_info.cpp) over COUNT generated files (2000), prints the time per file of each and
# their ratio, then the peak memory of both over 500 and COUNT files.
# BUILD names the build folder (build-bench beside this folder), RUNS the timed runs (best kept).
source "$(dirname "$0")/bench_common.sh"
COUNT=${1:-2000}
SMALL=500

bench_install "pkg-config --exists taglib" libtag1-dev pkg-config
bench_install "test -x /usr/bin/time" time
bench_install "test -x /usr/bin/python3" python3
bench_build OFF parvolin-cli pv_bench_files
CLI=$BUILD/cli/parvolin-cli
TAGLIB=$WORK/taglib_info
g++ -O2 -std=c++17 "$ROOT/bench/taglib_info.cpp" -o "$TAGLIB" $(pkg-config --cflags --libs taglib)
bench_files "$WORK/files" "$COUNT"
FILES=("$WORK"/files/*.mp3)

bench_machine
echo "files: $COUNT ($(du -sh "$WORK/files" | cut -f1)), tags of 1, 8 and 64 KB with and without a cover, plain and unsynchronised, 2.3 and 2.4"
declare -A TIME CPU MEM
for n in "$SMALL" "$COUNT"; do
  for reader in cli taglib; do
    if [ $reader = cli ]; then run_best cli "$CLI" info --json "${FILES[@]:0:n}"; else run_best taglib "$TAGLIB" "${FILES[@]:0:n}"; fi
    TIME[$reader,$n]=$BEST_NS CPU[$reader,$n]=$BEST_CPU_NS MEM[$reader,$n]=$PEAK_KB
  done
done

echo
printf '%-22s %14s %14s\n' "per file" "parvolin-cli" "TagLib reader"
for n in "$SMALL" "$COUNT"; do
  printf '%-22s %11s us %11s us\n' "$n files, wall" "$(per_file "${TIME[cli,$n]}" "$n")" "$(per_file "${TIME[taglib,$n]}" "$n")"
  printf '%-22s %11s us %11s us\n' "$n files, processor" "$(per_file "${CPU[cli,$n]}" "$n")" "$(per_file "${CPU[taglib,$n]}" "$n")"
done
for n in "$SMALL" "$COUNT"; do
  printf '%-22s %11s KB %11s KB\n' "peak memory, $n files" "${MEM[cli,$n]}" "${MEM[taglib,$n]}"
done
echo
awk -v c="${TIME[cli,$COUNT]}" -v t="${TIME[taglib,$COUNT]}" -v cc="${CPU[cli,$COUNT]}" -v tc="${CPU[taglib,$COUNT]}" 'BEGIN {
  r = tc / cc
  printf "ratio per file (TagLib / parvolin-cli) over %d files: %.2fx processor, %.2fx wall (target at least 5x): %s\n", '"$COUNT"', r, t / c, (r >= 5 ? "met" : "MISSED") }'
awk -v a="${MEM[cli,$SMALL]}" -v b="${MEM[cli,$COUNT]}" 'BEGIN {
  printf "parvolin-cli peak memory %d files -> %d files: %+.1f%% (target flat): %s\n", '"$SMALL"', '"$COUNT"', (b - a) * 100 / a, (b <= a * 1.1 ? "met" : "MISSED") }'
