#!/usr/bin/env bash
# Times a newcomer's first run: a fresh clone of this repository (or of $1, its branch $2)
# set up, built and run by scripts/run-saver.sh without a display, as the README says.
# Prints the CPU-seconds (user + system of every process the run waited for: the build
# and the saver's own processes; Wine's server, which leaves the run, is not counted),
# the wall time to the first frame and to the end of the run, and the disk under build/.
# ZV_JOBS limits the build's parallel jobs, as for scripts/build.sh.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
source=${1:-$root}
branch=${2:-$(git -C "$source" rev-parse --abbrev-ref HEAD)}
work=$(mktemp -d "${TMPDIR:-/tmp}/zv-first-run.XXXXXX")
git clone -q --branch "$branch" "$source" "$work/repo"
# A newcomer has no compiler cache, and the run is the one without a display.
unset CMAKE_C_COMPILER_LAUNCHER CMAKE_CXX_COMPILER_LAUNCHER DISPLAY ZV_BUILD_DIR
start=$(date +%s.%N)
/usr/bin/time -f '%e %U %S' -o "$work/time" bash "$work/repo/scripts/run-saver.sh" 2>&1 |
  while IFS= read -r line; do
    printf '%s\n' "$line"
    case $line in "first frame "*) date +%s.%N > "$work/first" ;; esac
  done
read -r wall user sys < "$work/time"
first=none
[ ! -f "$work/first" ] || first=$(awk -v s="$start" -v f="$(cat "$work/first")" 'BEGIN { printf "%.0f s", f - s }')
echo "first run of $source ($branch) in $work/repo:"
awk -v w="$wall" -v u="$user" -v s="$sys" -v f="$first" 'BEGIN {
  printf "  CPU %.0f s (user %.0f, system %.0f)\n", u + s, u, s
  printf "  wall: first frame after %s, run ended after %.0f s\n", f, w }'
echo "  disk: $(du -sh "$work/repo/build" | cut -f1) under build/"
