#!/usr/bin/env bash
# Builds the converter and turns the bundled examples/ into examples.pdf.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh

cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DQORVA_TESTS=OFF
cmake --build build-release -j "$(nproc)"

# Default settings: a settings file of our own that holds nothing.
settings=$(mktemp --suffix=.ini)
trap 'rm -f "$settings"' EXIT
build-release/bin/qorva-cli -f -q -s "$settings" -o "$PWD/examples.pdf" examples
