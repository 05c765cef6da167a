#!/usr/bin/env bash
# Installs the Debian packages the game builds and tests with. Safe to run again: it only asks apt for
# what is missing. With --web it also installs what the browser build and its tests need (scripts/web.sh).
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git ccache
  clang-14 libclang-rt-14-dev clang-format clang-tidy-14 python3
  libsdl2-dev libepoxy-dev libegl-dev libgles-dev libegl1 libgles2 libegl-mesa0 libgl1-mesa-dri
  libglm-dev libbullet-dev nlohmann-json3-dev libspdlog-dev libfmt-dev libstb-dev libcli11-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-dejavu-core
)
if [ "${1:-}" = "--web" ]; then
  # Emscripten, dpkg-source to unpack Debian's Bullet source, and the headless browser of the tests.
  packages+=(emscripten dpkg-dev chromium)
fi

if ! command -v apt-get >/dev/null 2>&1 || ! command -v dpkg-query >/dev/null 2>&1; then
  echo "bootstrap: apt-get was not found. This script installs Debian packages; on another system" >&2
  echo "bootstrap: install the equivalents of: ${packages[*]}" >&2
  exit 1
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null 2>&1; then
    echo "bootstrap: missing packages (${missing[*]}) and not root, and sudo is not available" >&2
    exit 1
  fi
  sudo_cmd=(sudo)
fi

echo "bootstrap: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -q
"${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
