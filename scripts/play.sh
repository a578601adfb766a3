#!/usr/bin/env bash
# Builds the game and plays it from the res folder.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/deps.sh"
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$root/build" --target brellomar -j"$(nproc)"
cd "$root"
exec "$root/build/brellomar" "$@"
