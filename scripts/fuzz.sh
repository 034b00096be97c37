#!/usr/bin/env bash
# Builds the fuzz targets (clang, AddressSanitizer and UndefinedBehaviorSanitizer, in
# build-fuzz/) and runs them, one target per core:
#
#   bash scripts/fuzz.sh [SECONDS] [TARGET...]   each target for SECONDS (default 600), from its
#                                                seeds and the corpus kept from earlier runs
#   bash scripts/fuzz.sh --runs N [TARGET...]    each target for N inputs from its seeds only,
#                                                with a fixed seed (what CI runs)
#   bash scripts/fuzz.sh --build                 only builds them
#
# TARGET is a name of fuzz/<Name>.cpp (default: all). Corpora are kept in build-fuzz/corpus/,
# inputs that fail go to build-fuzz/findings/<Target>/ with the run's log beside them; the
# inputs in fuzz/regressions/<Target>/ (faults found and mended) run in every run.
# JOBS sets how many targets run at once (default: the number of cores), BUILD_JOBS the build's
# parallelism. The figures of every target are printed at the end; the exit status is 1 when a
# target found something. The tree holds the core alone, unless FUZZ_CORE_ONLY=OFF: then it
# may hold the whole program and its tests under the same instrumentation (CI's sanitizer tree).
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build-fuzz}

runs=0
seconds=600
build_only=0
if [ "${1:-}" = "--build" ]; then
  build_only=1
  shift
elif [ "${1:-}" = "--runs" ]; then
  runs=$2
  shift 2
elif [[ "${1:-}" =~ ^[0-9]+$ ]]; then
  seconds=$1
  shift
fi

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for f in fuzz/*.cpp; do targets+=("$(basename "$f" .cpp)"); done
fi

BUILD_DIR=$BUILD_DIR BUILD_TARGETS="${targets[*]/#/fuzz_} fuzz_seeds" bash scripts/build.sh \
  -DTERMBENCH_CORE_ONLY="${FUZZ_CORE_ONLY:-ON}" -DTERMBENCH_BENCH=OFF -DTERMBENCH_FUZZ=ON \
  -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang
[ "$build_only" -eq 1 ] && exit 0

findings=$BUILD_DIR/findings
mkdir -p "$findings"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

run_one() {
  local t=$1 corpus options
  options=$(cat "fuzz/$t.options" 2>/dev/null || true)
  mkdir -p "$findings/$t"
  if [ "$runs" -gt 0 ]; then
    corpus=$work/$t  # new inputs of a CI run are not kept
    mkdir -p "$corpus"
    set -- -runs="$runs" -seed=1
  else
    corpus=$BUILD_DIR/corpus/$t
    mkdir -p "$corpus"
    set -- -max_total_time="$seconds"
  fi
  # Inputs that once found a fault run first, every time.
  local kept=()
  [ -d "fuzz/regressions/$t" ] && kept=("fuzz/regressions/$t")
  # shellcheck disable=SC2086
  "$BUILD_DIR/fuzz_$t" $options "$@" -timeout=60 -print_final_stats=1 -artifact_prefix="$findings/$t/" \
    "$corpus" "$BUILD_DIR/seeds/$t" "${kept[@]}" >"$findings/$t.log" 2>&1
}
export -f run_one
export BUILD_DIR runs seconds findings work

printf '%s\n' "${targets[@]}" | xargs -P "${JOBS:-$(nproc)}" -I{} bash -c 'run_one {} || true'

status=0
printf '%-16s %10s %9s %8s %9s  %s\n' target inputs inputs/s cov corpus findings
for t in "${targets[@]}"; do
  log=$findings/$t.log
  done_line=$(grep -E '^#[0-9]+' "$log" | tail -n 1 || true)
  found=$(find "$findings/$t" -type f | wc -l)
  printf '%-16s %10s %9s %8s %9s  %s\n' "$t" \
    "$(awk '/stat::number_of_executed_units/ {print $2}' "$log")" \
    "$(awk '/stat::average_exec_per_sec/ {print $2}' "$log")" \
    "$(grep -oE 'cov: [0-9]+' <<<"$done_line" | cut -d' ' -f2)" \
    "$(grep -oE 'corp: [0-9]+' <<<"$done_line" | cut -d' ' -f2)" \
    "$found"
  if [ "$found" -gt 0 ] || ! grep -q 'stat::number_of_executed_units' "$log"; then
    status=1
    echo "-- $t: see $log"
    grep -E 'ERROR|SUMMARY|deadly|runtime error' "$log" | head -n 5 || true
  fi
done
exit $status
