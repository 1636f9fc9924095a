#!/usr/bin/env bash
# Search speed beside a peer: kpx-bench and Glaurung (Debian package glaurung, one
# thread) search the same positions for the same fixed time each, one after the other on
# this machine, and the script prints both nodes-per-second figures and their ratio.
#
#   tools/bench-vs-peers.sh [MOVETIME_MS]     (default 1000 ms per position)
#
# Environment: BUILD (default build) holds kpx-bench; CPU=n runs both engines on that
# processor only (taskset), which keeps other load from tilting the ratio; ROUNDS
# (default 1) repeats the pair and adds the rounds up; HASH=MB gives both engines a
# table of that size, emptied before each position (unset: KPX searches without one and
# Glaurung with its default). Glaurung is installed with apt-get when it is missing
# (Debian, as root or through sudo).
set -euo pipefail

movetime=${1:-1000}
build=${BUILD:-build}
rounds=${ROUNDS:-1}
hash=${HASH:-}
bench="$build/kpx-bench"

die() { echo "bench-vs-peers: $*" >&2; exit 1; }

[[ $movetime =~ ^[1-9][0-9]*$ ]] || die "the move time is a number of milliseconds"
[[ -x $bench ]] || die "$bench not found: run make first"
[[ -z $hash || $hash =~ ^[0-9]+$ ]] || die "HASH is a number of megabytes"

find_glaurung() {
  command -v glaurung 2>/dev/null || { [[ -x /usr/games/glaurung ]] && echo /usr/games/glaurung; } || true
}

glaurung=$(find_glaurung)
if [[ -z $glaurung ]]; then
  command -v apt-get >/dev/null || die "glaurung is missing and there is no apt-get to install it"
  sudo=""
  [[ $(id -u) -eq 0 ]] || sudo=sudo
  echo "installing glaurung ..." >&2
  $sudo apt-get install -y -qq glaurung >&2 || { $sudo apt-get update -qq >&2 && $sudo apt-get install -y -qq glaurung >&2; }
  glaurung=$(find_glaurung)
  [[ -n $glaurung ]] || die "glaurung could not be installed"
fi

pin=()
if [[ -n ${CPU:-} ]]; then
  command -v taskset >/dev/null || die "CPU is set but taskset is missing"
  pin=(taskset -c "$CPU")
fi

mapfile -t positions < <("$bench" --positions)
[[ ${#positions[@]} -gt 0 ]] || die "kpx-bench gave no positions"

# kpx-bench prints its totals as "Total nodes: N" and "Time: T ms".
run_kpx() {
  local out nodes ms
  out=$("${pin[@]}" "$bench" --movetime "$movetime" ${hash:+--hash "$hash"})
  nodes=$(sed -n 's/^Total nodes: \([0-9]*\)$/\1/p' <<<"$out")
  ms=$(sed -n 's/^Time: \([0-9]*\) ms$/\1/p' <<<"$out")
  [[ -n $nodes && -n $ms ]] || die "unexpected kpx-bench output"
  echo "$nodes $ms"
}

# Glaurung over UCI: "go movetime" on each position; its last statistics before
# "bestmove" give the nodes and the time of that search.
run_glaurung() {
  local line last nodes=0 ms=0 fen
  coproc PEER { exec "${pin[@]}" "$glaurung"; }
  send() { printf '%s\n' "$1" >&"${PEER[1]}"; }
  # Reads lines until one starts with $1, keeping the last line with nodes and time.
  wait_for() {
    while IFS= read -r -t 120 line <&"${PEER[0]}"; do
      line=${line%$'\r'}
      [[ $line == info*" nodes "*" time "* ]] && last=$line
      [[ $line == "$1"* ]] && return 0
    done
    die "glaurung did not answer"
  }
  send uci
  wait_for uciok
  send "setoption name Threads value 1"
  send "setoption name OwnBook value false"
  send "setoption name Ponder value false"
  [[ -z $hash ]] || send "setoption name Hash value $hash"
  for fen in "${positions[@]}"; do
    send ucinewgame
    send "position fen $fen"
    send isready
    wait_for readyok
    last=""
    send "go movetime $movetime"
    wait_for bestmove
    [[ $last =~ \ nodes\ ([0-9]+) ]] || die "no node count from glaurung"
    nodes=$((nodes + BASH_REMATCH[1]))
    [[ $last =~ \ time\ ([0-9]+) ]] || die "no time from glaurung"
    ms=$((ms + BASH_REMATCH[1]))
  done
  send quit
  wait "$PEER_PID" 2>/dev/null || true
  echo "$nodes $ms"
}

kpx_nodes=0 kpx_ms=0 peer_nodes=0 peer_ms=0
for ((round = 1; round <= rounds; ++round)); do
  read -r n t < <(run_kpx)
  kpx_nodes=$((kpx_nodes + n)) kpx_ms=$((kpx_ms + t))
  read -r n t < <(run_glaurung)
  peer_nodes=$((peer_nodes + n)) peer_ms=$((peer_ms + t))
done

kpx_nps=$((kpx_nodes * 1000 / (kpx_ms > 0 ? kpx_ms : 1)))
peer_nps=$((peer_nodes * 1000 / (peer_ms > 0 ? peer_ms : 1)))
echo "positions: ${#positions[@]}, ${movetime} ms each, ${rounds} round(s)${CPU:+, on cpu $CPU}${hash:+, hash $hash MB}"
echo "kpx:      $kpx_nodes nodes in $kpx_ms ms = $kpx_nps nodes/s"
echo "glaurung: $peer_nodes nodes in $peer_ms ms = $peer_nps nodes/s"
# (A bare ">" in awk's printf arguments would redirect the output to a file.)
awk -v a="$kpx_nps" -v b="$peer_nps" 'BEGIN { r = 0; if (b > 0) r = a / b; printf "ratio kpx/glaurung: %.2f\n", r }'
