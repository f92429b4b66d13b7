#!/usr/bin/env bash
# Installs what is missing, builds, and starts the editor from bin/.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"
cd "$root/bin"
if [ -z "${DISPLAY:-}" ]; then
  echo "run-editor: no display (DISPLAY is not set)." >&2
  echo "run-editor: to run it under a virtual X server:" >&2
  echo "  (cd $root/bin && xvfb-run -s '-screen 0 1920x1080x24' ./quillform)" >&2
  exit 1
fi
exec ./quillform
