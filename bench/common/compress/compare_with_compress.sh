#!/usr/bin/env bash
# Builds the compressor benchmark in a release build and runs it side by side
# with the compress program as whole processes on the same files (sixty fax
# pages of five kinds, a few a file, and a mixed corpus of 32 MiB): the median
# ratio of both directions with its spread, then the per-kind Google
# Benchmark figures and the memory sink's growth. Usage: compare_with_compress.sh [build folder] (default build/release).
set -euo pipefail
top=$(cd "$(dirname "$0")/../../.." && pwd)
build=${1:-$top/build/release}
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release > /dev/null
cmake --build "$build" --target bench_common_compress > /dev/null
bench="$build/bench/common/compress/bench_common_compress"
echo "== bench_lzw_stream -c / -dc against compress -c / -dc, whole processes"
"$bench" --versus-compress
echo
echo "== per page kind, and the memory sink's growth"
"$bench" --benchmark_min_time=0.2
