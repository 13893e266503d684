# Sourced by the benchmark scripts: the build, a work folder, the files, timing and memory.
# BUILD names the build folder (build-bench beside this folder), RUNS the timed runs (best kept).
set -euo pipefail
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD=${BUILD:-$ROOT/build-bench}
RUNS=${RUNS:-3}

# bench_install PROGRAM-OR-CHECK PACKAGE...: installs the packages when the check fails.
bench_install() {
  local check=$1; shift
  if ! eval "$check" >/dev/null 2>&1; then
    apt-get update -qq && apt-get install -y -qq "$@" >/dev/null
  fi
}

# bench_build APP TARGET...: configures a Release build with the benchmarks (and the window
# when APP is ON) unless the build folder has one, then builds TARGETs.
bench_build() {
  local app=$1; shift
  if [ ! -f "$BUILD/build.ninja" ] || { [ "$app" = ON ] && ! grep -q '^PV_BUILD_APP:BOOL=ON' "$BUILD/CMakeCache.txt"; }; then
    cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DPV_BUILD_BENCH=ON \
      -DPV_BUILD_TESTS=OFF -DPV_BUILD_APP="$app" >/dev/null
  fi
  ninja -C "$BUILD" "$@" >/dev/null
}

WORK=$(mktemp -d /tmp/pv_bench_XXXXXX)
trap 'rm -rf "$WORK"' EXIT

# bench_files FOLDER COUNT: a fresh folder of COUNT files of every kind.
bench_files() {
  rm -rf "$1" && mkdir -p "$1"
  "$BUILD/bench/pv_bench_files" "$1" "$2"
}

bench_machine() {
  echo "machine: $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //')," \
    "$(free -g | awk '/^Mem:/ {print $2}') GB, load $(cut -d' ' -f1-3 /proc/loadavg)"
}

now_ns() { date +%s%N; }

# run_best NAME CMD...: runs CMD once to warm up and RUNS times more; sets BEST_NS and BEST_CPU_NS
# (wall and processor time, user and system, of the fastest runs) and PEAK_KB (the largest peak
# resident set). Output goes to $WORK/NAME.out. The processor time is what to compare on a
# machine that others load.
run_best() {
  local name=$1; shift
  "$@" >"$WORK/$name.out" 2>"$WORK/$name.err" || { echo "$name failed:"; head -5 "$WORK/$name.err"; exit 1; }
  BEST_NS=0 BEST_CPU_NS=0 PEAK_KB=0
  local r t0 t1 kb cpu
  for ((r = 0; r < RUNS; r++)); do
    t0=$(now_ns)
    /usr/bin/time -f '%M %U %S' -o "$WORK/rss" "$@" >"$WORK/$name.out" 2>"$WORK/$name.err"
    t1=$(now_ns)
    read -r kb cpu < <(tail -1 "$WORK/rss" | awk '{ printf "%d %d\n", $1, ($2 + $3) * 1e9 }')
    if ((BEST_NS == 0 || t1 - t0 < BEST_NS)); then BEST_NS=$((t1 - t0)); fi
    if ((BEST_CPU_NS == 0 || cpu < BEST_CPU_NS)); then BEST_CPU_NS=$cpu; fi
    if ((kb > PEAK_KB)); then PEAK_KB=$kb; fi
  done
}

# per_file NS COUNT: microseconds per file.
per_file() { awk -v ns="$1" -v n="$2" 'BEGIN { printf "%.1f", ns / n / 1000 }'; }

# syscalls TRACE: the system calls of an `strace -f -o TRACE` log between the begin and end
# lines a program wrote to standard error (the whole log without them), by name, most first.
syscalls() {
  awk '
    /pv_bench_window: begin/ { inside = 1; marked = 1; delete count; total = 0; next }
    /pv_bench_window: end/ { inside = 0; exit }
    { sub(/^(\[pid +[0-9]+\] )?[0-9]+ +/, ""); sub(/^\[pid +[0-9]+\] /, "") }
    /resumed>/ || !/^[a-z_0-9]+\(/ { next }
    marked && !inside { next }
    { name = $0; sub(/\(.*/, "", name); count[name]++; total++ }
    END { for (n in count) print count[n], n; print total, "total" }' "$1" | sort -rn
}
