#!/bin/sh
# How much faster kpx-annotate is with engines side by side: the same games annotated at
# a fixed depth with --jobs 8 and with --jobs 1, the wall time of each and their ratio
# (the aim: at most 0.2 on a machine of 8 or more cores with nothing else to do). Both
# runs must also write the same games.
#
# usage: tools/annotate-speed.sh [GAMES.pgn]
#   without a file, 32 games made of the opening lines of data/openings.txt
#   DEPTH (default 8), JOBS (default 8) and BUILD (default build) from the environment
set -e
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD:-$root/build}
depth=${DEPTH:-8}
jobs=${JOBS:-8}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
games=${1:-$scratch/games.pgn}
if [ -z "$1" ]; then
  grep -v '^#' "$root/data/openings.txt" | awk -F'\t' 'NF == 3' | head -n 32 |
    awk -F'\t' '{ printf "[Event \"%s\"]\n[Round \"%d\"]\n[White \"?\"]\n[Black \"?\"]\n[Result \"*\"]\n\n%s *\n\n", $2, NR, $3 }' \
      > "$games"
fi

# Prints the wall time of one run in milliseconds.
timed_run() {
  start=$(date +%s%N)
  "$build/kpx-annotate" --quiet --depth "$depth" --jobs "$1" -o "$scratch/out-$1.pgn" "$games"
  end=$(date +%s%N)
  echo $(( (end - start) / 1000000 ))
}

echo "$(grep -c '^\[Event ' "$games") games, depth $depth, $(nproc) cores, load average $(cut -d ' ' -f 1-3 /proc/loadavg)"
parallel_ms=$(timed_run "$jobs")
echo "--jobs $jobs: $parallel_ms ms"
serial_ms=$(timed_run 1)
echo "--jobs 1: $serial_ms ms"
cmp -s "$scratch/out-$jobs.pgn" "$scratch/out-1.pgn" && echo "the same games from both" || echo "the games differ"
awk -v p="$parallel_ms" -v s="$serial_ms" 'BEGIN { printf "ratio %.3f (speed-up %.2f)\n", p / s, s / p }'
echo "load average after: $(cut -d ' ' -f 1-3 /proc/loadavg)"
