#!/usr/bin/env bash
# Installs the Debian packages that are missing, with apt-get (as root, or
# through sudo):
#   install-deps.sh           what the program needs to build and run
#   install-deps.sh --tests   that and the test toolchain
set -euo pipefail

# The program: compiler and build tools, GLUT with OpenGL (and Mesa's
# drivers to draw with), Xlib (the window reads the keyboard's state from
# X where GLUT cannot say), TinyXML, Poco.
program=(
  build-essential cmake pkg-config
  freeglut3-dev libgl-dev libgl1-mesa-dri libx11-dev
  libtinyxml-dev libpoco-dev
)
# The tests: GoogleTest, Google Benchmark (and GLU, which the render
# benchmark measures beside the kit's fill), clang with its fuzzer and
# sanitizer runtimes, and for the end-to-end tests a private X server, X
# input, its keyboard map (xmodmap), screenshots and Python; ACLs and
# extended attributes set on files the save tests write over.
tests=(
  libgtest-dev libbenchmark-dev libglu1-mesa-dev
  clang libclang-rt-14-dev
  xvfb xauth xdotool x11-utils x11-xserver-utils imagemagick python3
  acl attr
)

packages=("${program[@]}")
case "${1:-}" in
  "") ;;
  --tests) packages+=("${tests[@]}") ;;
  *) echo "usage: $0 [--tests]" >&2; exit 2 ;;
esac

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: everything is installed"
  exit 0
fi

echo "install-deps: installing ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
