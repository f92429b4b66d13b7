#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the unit and
# end-to-end suites, both again under the sanitizers, then each fuzz target
# for a bounded time. Any failure, sanitizer report, fuzzer
# crash, leak, hang or out-of-memory stops the run with a non-zero status.
#
#   QF_FUZZ_SECONDS   time per fuzz target (default 60; 0 skips fuzzing)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh" --tests
jobs="$(nproc)"
fuzz_seconds="${QF_FUZZ_SECONDS:-60}"
stage_start=$SECONDS
stage_done() { echo "-- $1 took $((SECONDS - stage_start)) s"; stage_start=$SECONDS; }

echo "== build"
"$root/scripts/build.sh" "$root/build"
stage_done build
echo "== unit and end-to-end tests"
ctest --test-dir "$root/build" --output-on-failure -j"$jobs"
stage_done "unit and end-to-end tests"

# The whole unit suite (soak and crash-safety tests included) once more with
# AddressSanitizer, LeakSanitizer and UndefinedBehaviorSanitizer; the first
# report ends the test that made it.
echo "== unit tests under the sanitizers"
"$root/scripts/build.sh" "$root/build-asan" -DQF_SANITIZE=ON -DQF_BIN_IN_SOURCE=OFF -DQF_BENCH=OFF
ASAN_OPTIONS=halt_on_error=1:detect_leaks=1 \
UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
  ctest --test-dir "$root/build-asan" -L unit --output-on-failure -j"$jobs"
stage_done "sanitizer run"

# The end-to-end suite once more against the real program built by clang with
# AddressSanitizer, LeakSanitizer and UndefinedBehaviorSanitizer (clang's
# checks float-to-int conversions too), in its own tree; any report fails the
# test (tests/e2e/lib.sh reads the program's output). Mesa's software driver
# stays loaded to the end (preloaded into the program alone) so the blocks it
# keeps for the display are reported by its name, and only those are
# suppressed (tests/e2e/lsan.supp). The quarantine of freed blocks is kept
# small: at its default 256 MB it grows through a playback and the memory
# test would measure it. A sanitized frame costs several times a plain one,
# so fewer programs run at once.
echo "== end-to-end tests under the sanitizers"
e2e_asan="$root/build-e2e-asan"
swrast="/usr/lib/$(gcc -print-multiarch)/dri/swrast_dri.so"
[ -f "$swrast" ] || { echo "run-tests: no Mesa software driver at $swrast" >&2; exit 1; }
cmake -S "$root" -B "$e2e_asan" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DQF_SANITIZE=ON -DQF_BIN_IN_SOURCE=OFF -DQF_BENCH=OFF >/dev/null
cmake --build "$e2e_asan" -j"$jobs" --target quillform
E2E_PRELOAD="$swrast" \
ASAN_OPTIONS=halt_on_error=1:detect_leaks=1:quarantine_size_mb=8 \
LSAN_OPTIONS=suppressions="$root/tests/e2e/lsan.supp" \
UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
  ctest --test-dir "$e2e_asan" -L e2e --output-on-failure -j"$(((jobs + 2) / 3))"
stage_done "end-to-end sanitizer build and run"

if [ "$fuzz_seconds" -gt 0 ]; then
  echo "== fuzzing, ${fuzz_seconds} s per target"
  fuzz_build="$root/build-fuzz"
  cmake -S "$root" -B "$fuzz_build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DQF_FUZZ=ON -DQF_BIN_IN_SOURCE=OFF -DQF_BENCH=OFF >/dev/null
  targets=()
  for src in "$root"/fuzz/fuzz_*.cpp; do targets+=("$(basename "$src" .cpp)"); done
  cmake --build "$fuzz_build" -j"$jobs" --target "${targets[@]}"
  stage_done "fuzz build"
  # The longest input a target is given: 64 KiB, and 1 MiB for the nesting
  # guard, whose bypasses were found in texts past 64 KiB.
  max_len_of() { case "$1" in fuzz_nesting_guard) echo 1048576 ;; *) echo 65536 ;; esac; }
  for t in "${targets[@]}"; do
    # A fixed seed fixes libFuzzer's own choices; what it learns from compared
    # values (addresses among them) still differs from run to run. New inputs
    # go to a scratch corpus; the committed seeds stay as they are.
    work="$fuzz_build/run/$t"
    rm -rf "$work" && mkdir -p "$work/corpus" "$work/artifacts"
    echo "-- $t"
    ASAN_OPTIONS=halt_on_error=1:detect_leaks=1 \
    UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
      "$fuzz_build/$t" -seed=1 -max_total_time="$fuzz_seconds" -rss_limit_mb=2048 -timeout=10 \
        -max_len="$(max_len_of "$t")" -dict="$root/fuzz/xml.dict" -print_final_stats=1 \
        -artifact_prefix="$work/artifacts/" "$work/corpus" "$root/fuzz/corpus/$t" \
        >"$work/log" 2>&1 || {
          tail -n 80 "$work/log"
          echo "run-tests: $t failed; the input is in $work/artifacts/" >&2
          exit 1
        }
    grep -E '^(#[0-9]+ +DONE|stat::number_of_executed_units|stat::peak_rss_mb)' "$work/log" || true
  done
  stage_done fuzzing
fi
echo "== all tests passed"
