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

# run_best NAME CMD...: runs CMD once to warm up and RUNS times more; sets BEST_NS and BEST_CPU_NS
# (wall and processor time, user and system, of the fastest runs) and PEAK_KB (the peak resident
# set of one more run under /usr/bin/time). Output goes to $WORK/NAME.out. The processor time is
# what to compare on a machine that others load; it is read in microseconds from the command's
# own resource usage, since /usr/bin/time's hundredths of a second are a third of a fast run.
run_best() {
  local name=$1; shift
  "$@" >"$WORK/$name.out" 2>"$WORK/$name.err" || { echo "$name failed:"; head -5 "$WORK/$name.err"; exit 1; }
  BEST_NS=0 BEST_CPU_NS=0
  local r ns cpu
  for ((r = 0; r < RUNS; r++)); do
    read -r ns cpu < <(rusage "$WORK/$name.out" "$WORK/$name.err" "$@")
    if ((BEST_NS == 0 || ns < BEST_NS)); then BEST_NS=$ns; fi
    if ((BEST_CPU_NS == 0 || cpu < BEST_CPU_NS)); then BEST_CPU_NS=$cpu; fi
  done
  # Not from the timed runs: a child started by Python counts Python's memory as its own.
  /usr/bin/time -f %M -o "$WORK/rss" "$@" >"$WORK/$name.out" 2>"$WORK/$name.err"
  PEAK_KB=$(tail -1 "$WORK/rss")
}

# rusage OUT ERR CMD...: runs CMD with its output in OUT and ERR; prints its wall and processor
# time in nanoseconds.
rusage() {
  /usr/bin/python3 - "$@" <<'PY'
import os, subprocess, sys, time
with open(sys.argv[1], "wb") as out, open(sys.argv[2], "wb") as err:
    start = time.perf_counter_ns()
    child = subprocess.Popen(sys.argv[3:], stdout=out, stderr=err)
    _, status, usage = os.wait4(child.pid, 0)
    wall = time.perf_counter_ns() - start
print(wall, round((usage.ru_utime + usage.ru_stime) * 1e9))
PY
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
