#!/usr/bin/env bash
# Sets everything up, builds, checks the format of the C++ files, and runs every test: first the
# normal build, then the Debian package (built, installed, run and removed) and the shards on a
# one-node Slurm cluster, then the same tests built with AddressSanitizer and
# UndefinedBehaviorSanitizer, then a short run of each fuzzer. Warnings are errors when CI=true
# (or NUV_WERROR=ON).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
export QT_QPA_PLATFORM=offscreen
jobs=$(nproc)

echo "== format"
format=$(command -v clang-format-14 || command -v clang-format)
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    mapfile -t sources < <(git ls-files -- '*.cpp' '*.h')
else
    mapfile -t sources < <(find . -path './build*' -prune -o \( -name '*.cpp' -o -name '*.h' \) \
        -print | sort)
fi
"$format" --dry-run -Werror "${sources[@]}"

echo "== tests"
ctest --preset default --timeout 120 -j "$jobs"

echo "== Debian package: cpack, validation, apt-get install, the installed programs, removal"
./scripts/check-package.sh build

echo "== shards on a one-node Slurm cluster (munge, slurmctld and slurmd on this machine)"
./scripts/check-slurm.sh build/cli/nuv-sim

echo "== tests with AddressSanitizer and UndefinedBehaviorSanitizer"
./scripts/sanitize.sh

echo "== fuzzing"
./scripts/fuzz.sh
