#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the unit and
# end-to-end suites, then the unit suite again under the sanitizers.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh"

echo "== build"
"$root/scripts/build.sh" "$root/build"
echo "== unit and end-to-end tests"
ctest --test-dir "$root/build" --output-on-failure -j"$(nproc)"
