#!/bin/sh
# A stand-in UCI engine for the terminal player's tests. KPX_FAKE_MODE chooses how it
# answers "go": "reply" with 1... e5, "exit" at once, "silent" (never a bestmove),
# 1... e5 after a line of 1... d5 ("stale") and then a fail-high line of e5 ("failhigh"),
# e5 with the score KPX_FAKE_SCORE ("score"), or e5 only once told to stop ("ponder",
# which sends itself the interrupt signal first).
# It offers no options, and answers "setoption name Loud" with a complaint.
# Every line it receives is appended to KPX_FAKE_LOG when that is set, and after "uci" the
# signals it was started with ignored.
while read -r line; do
  [ -n "$KPX_FAKE_LOG" ] && echo "$line" >> "$KPX_FAKE_LOG"
  case "$line" in
    uci) echo "id name Fake"; echo "uciok"
      # The signals it was started with ignored, as a bit mask in hexadecimal.
      [ -n "$KPX_FAKE_LOG" ] && grep '^SigIgn:' /proc/$$/status >> "$KPX_FAKE_LOG" ;;
    isready) echo "readyok" ;;
    "setoption name Loud "*) echo "info string no such option: Loud" ;;
    go*)
      case "$KPX_FAKE_MODE" in
        exit) exit 3 ;;
        silent) ;;
        # The interrupt key of a terminal reaches the whole process group, the engine too.
        ponder) kill -INT $$ ;;
        score) echo "info depth 3 score cp $KPX_FAKE_SCORE nodes 100 pv e7e5"; echo "bestmove e7e5" ;;
        stale|failhigh)
          echo "info depth 1 score cp 10 nodes 100 pv d7d5"
          [ "$KPX_FAKE_MODE" = failhigh ] && echo "info depth 2 score cp 40 lowerbound nodes 300 pv e7e5"
          echo "bestmove e7e5" ;;
        *) echo "bestmove e7e5" ;;
      esac ;;
    stop) [ "$KPX_FAKE_MODE" = ponder ] && echo "bestmove e7e5" ;;
    quit) exit 0 ;;
  esac
done
