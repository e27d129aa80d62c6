#!/usr/bin/env bash
# Installs the Debian packages the build needs (when missing) and builds into build/.
set -euo pipefail
cd "$(dirname "$0")/.."

PACKAGES=(cmake ninja-build g++ pkg-config qt6-base-dev libqt6sql6-sqlite libqt6sql6-psql
          libsodium-dev libxlsxwriter-dev googletest libgtest-dev libbenchmark-dev
          libsqlite3-dev postgresql xvfb xauth cups-client clang-format poppler-utils unzip
          libfreexl-dev libminizip-dev libssl-dev libpq-dev)

missing=()
for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    SUDO=""
    [ "$(id -u)" -ne 0 ] && SUDO="sudo"
    $SUDO apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}" >/dev/null
fi

BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}"
[ -d /usr/lib/ccache ] && export PATH="/usr/lib/ccache:$PATH"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE="$BUILD_TYPE" >/dev/null
cmake --build build --parallel "$(nproc)"
