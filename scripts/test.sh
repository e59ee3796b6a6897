#!/usr/bin/env bash
# Installs what the tests need, builds everything from scratch and runs every test. The window
# tests start X servers of their own, so no display is needed.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
install_missing "${build_packages[@]}" "${window_test_packages[@]}"

build=build/tests
rm -rf "$build"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build" -j"$(nproc)"
ctest --test-dir "$build" --output-on-failure -j"$(nproc)"
