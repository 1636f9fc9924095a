#!/bin/sh
# A stand-in UCI engine for the terminal player's tests. KPX_FAKE_MODE chooses how it
# answers "go": "reply" with 1... e5, "exit" at once, or "silent" (never a bestmove).
# Every line it receives is appended to KPX_FAKE_LOG when that is set.
while read -r line; do
  [ -n "$KPX_FAKE_LOG" ] && echo "$line" >> "$KPX_FAKE_LOG"
  case "$line" in
    uci) echo "id name Fake"; echo "uciok" ;;
    isready) echo "readyok" ;;
    go*)
      case "$KPX_FAKE_MODE" in
        exit) exit 3 ;;
        silent) ;;
        *) echo "bestmove e7e5" ;;
      esac ;;
    quit) exit 0 ;;
  esac
done
