#!/usr/bin/env bash
# Builds the compressor benchmark in a release build and runs it side by side
# with the compress program on the same sixty fax pages (white, typed text,
# halftone, noise, text with a photo): throughput of both directions and the
# ratio, then the per-kind Google Benchmark figures and the memory sink's
# growth. Usage: compare_with_compress.sh [build folder] (default build/release).
set -euo pipefail
top=$(cd "$(dirname "$0")/../../.." && pwd)
build=${1:-$top/build/release}
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release > /dev/null
cmake --build "$build" --target bench_common_compress > /dev/null
bench="$build/bench/common/compress/bench_common_compress"
echo "== lc_CompressMem / lc_DecompressMem against compress -c / compress -d -c"
"$bench" --versus-compress
echo
echo "== per page kind, and the memory sink's growth"
"$bench" --benchmark_min_time=0.2
