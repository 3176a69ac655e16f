#!/usr/bin/env bash
# Installs what Corvanta needs to build, run and test (Debian packages only),
# skipping what is already there, then configures and builds.
#   BUILD_DIR     the build folder (default build/)
#   CMAKE_ARGS    more configure arguments (e.g. -DCORVANTA_SANITIZE=ON)
#   BUILD_TARGETS only these targets (default: everything)
set -euo pipefail
cd "$(dirname "$0")/.."

# clang, its sanitizer and fuzzer run-times and lld: the clang build and the fuzz targets.
PACKAGES=(build-essential cmake pkg-config qt6-base-dev librtmidi-dev libjack-jackd2-dev libgtest-dev libgmock-dev
          libbenchmark-dev jackd2 xvfb x11-utils fonts-dejavu-core clang libclang-rt-14-dev lld)
missing=()
for pkg in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || missing+=("$pkg")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

BUILD_DIR=${BUILD_DIR:-build}
read -r -a extra_args <<<"${CMAKE_ARGS:-}"
read -r -a targets <<<"${BUILD_TARGETS:-}"
cmake -S . -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=RelWithDebInfo "${extra_args[@]}" >/dev/null
if ((${#targets[@]})); then
  cmake --build "$BUILD_DIR" -j"$(nproc)" --target "${targets[@]}"
else
  cmake --build "$BUILD_DIR" -j"$(nproc)"
fi
