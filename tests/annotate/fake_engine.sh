#!/bin/sh
# A stand-in UCI engine with scripted answers for the annotator's tests. The file named by
# KPX_FAKE_SCORES has a line "PLY cp|mate VALUE BESTMOVE [MORE MOVES]" for each position
# that matters, PLY being the number of moves after the start of the game; any other
# position scores 0 with a best move that is never played. With KPX_FAKE_DIE_AT=PLY it
# ends without a word when asked to search that position (only the first time when
# KPX_FAKE_DIE_ONCE names a file, which it then creates). KPX_FAKE_DELAY seconds pass
# before each answer, and KPX_FAKE_PIDS collects the process numbers of its runs.
[ -n "$KPX_FAKE_PIDS" ] && echo $$ >> "$KPX_FAKE_PIDS"
ply=0
while read -r line; do
  case "$line" in
    uci) echo "id name Fake Annotator"; echo "option name Hash type spin default 1 min 1 max 1024"; echo "uciok" ;;
    isready) echo "readyok" ;;
    position*)
      ply=0; counting=
      for word in $line; do
        [ -n "$counting" ] && ply=$((ply + 1))
        [ "$word" = moves ] && counting=1
      done ;;
    go*)
      if [ "$ply" = "$KPX_FAKE_DIE_AT" ]; then
        if [ -z "$KPX_FAKE_DIE_ONCE" ]; then exit 3; fi
        if [ ! -e "$KPX_FAKE_DIE_ONCE" ]; then : > "$KPX_FAKE_DIE_ONCE"; exit 3; fi
      fi
      [ -n "$KPX_FAKE_DELAY" ] && sleep "$KPX_FAKE_DELAY"
      entry=$(grep "^$ply " "$KPX_FAKE_SCORES" 2>/dev/null | head -n 1)
      if [ -n "$entry" ]; then
        set -- $entry
        kind=$2; value=$3; shift 3
        if [ "$kind" = matebound ]; then
          echo "info depth 1 score cp 79 nodes 5 pv a1a1"
          echo "info depth 1 score mate $value lowerbound nodes 10 pv $*"
        else
          echo "info depth 1 score $kind $value nodes 10 pv $*"
        fi
        echo "bestmove $1"
      else
        echo "info depth 1 score cp 0 nodes 10 pv a1a1"
        echo "bestmove a1a1"
      fi ;;
    quit) exit 0 ;;
  esac
done
