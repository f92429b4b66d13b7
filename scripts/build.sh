#!/usr/bin/env bash
# Configures and builds into build/ (or the folder given) with the tests and
# benchmarks; further arguments go to cmake (-DBUILD_TESTING=OFF: the program
# alone). The program lands in bin/.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build}"
shift || true
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON "$@" >/dev/null
cmake --build "$build" -j"$(nproc)"
