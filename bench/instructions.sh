#!/usr/bin/env bash
# Instructions a frame of one benchmark, counted by callgrind (for machines whose processor
# counters a process may not read):
#   bench/instructions.sh build/bench_UnitWalkBench BM_UnitWalkWithoutText WalkDataUnits
#   bench/instructions.sh build/bench_ReceiveBench BM_ReceiveContentView ReceivePass
#   bench/instructions.sh build/bench_ReceiveBench 'BM_OneFrame/class1:0/text:0' ParseInBuf
# Only the instructions inside the named function are counted; they are divided by its calls
# and by the benchmark's "frames_per_pass" counter (frames the function handles per call).
# FUNCTION may name more functions after commas (work that other threads do for it, as
# QThread::exec): their instructions count too, the calls are those of the first.
set -euo pipefail
if [ $# -lt 3 ]; then
  echo "usage: $0 BENCH_BINARY BENCHMARK_FILTER FUNCTION [MIN_TIME]" >&2
  exit 2
fi
bin=$1 filter=$2 min_time=${4:-0.05}
IFS=, read -ra funcs <<<"$3"
func=${funcs[0]}
toggles=()
for f in "${funcs[@]}"; do toggles+=(--toggle-collect="*$f*"); done
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
valgrind --tool=callgrind --callgrind-out-file="$out/cg" "${toggles[@]}" \
  "$bin" --benchmark_filter="^$filter\$" --benchmark_min_time="$min_time" \
  --benchmark_format=json >"$out/run" 2>"$out/log"
python3 - "$out/cg" "$out/run" "$func" <<'EOF'
import json, re, sys
cg, run, func = sys.argv[1:4]
names, calls, total, callee = {}, 0, 0, None
for line in open(cg, encoding="utf-8", errors="replace"):
    m = re.match(r"^(c?fn)=\((\d+)\)(?: (.*))?$", line.rstrip("\n"))
    if m:
        kind, ident, name = m.groups()
        if name:
            names[ident] = name
        if kind == "cfn":
            callee = names.get(ident, "")
        continue
    base = (callee or "").replace("(anonymous namespace)::", "").split("(")[0]
    if line.startswith("calls=") and (base == func or base.endswith("::" + func)):
        calls += int(line.split("=")[1].split()[0])
    elif line.startswith("totals:") or line.startswith("summary:"):
        total = int(line.split()[1])
runs = json.load(open(run))["benchmarks"]
frames = runs[-1].get("frames_per_pass") if runs else None
if not calls or not frames:
    sys.exit("no calls of %s or no frames_per_pass counter" % func)
print("%s: %.0f instructions a frame (%d calls, %d instructions)" % (func, total / calls / frames, calls, total))
EOF
