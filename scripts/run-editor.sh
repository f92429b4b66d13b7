#!/usr/bin/env bash
# Installs what the program needs and is missing, builds the program alone,
# and starts it from bin/.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" "$root/build" -DBUILD_TESTING=OFF
cd "$root/bin"
if [ -z "${DISPLAY:-}" ]; then
  echo "run-editor: no display (DISPLAY is not set)." >&2
  echo "run-editor: to run it under a virtual X server (Debian package xvfb):" >&2
  echo "  (cd $root/bin && xvfb-run -s '-screen 0 1920x1080x24' ./quillform)" >&2
  exit 1
fi
exec ./quillform
