#include "engine/driver.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "engine/bookhook.h"
#include "engine/childrules.h"
#include "engine/evaltables.h"
#include "engine/flags.h"
#include "engine/hash.h"
#include "engine/movegen.h"
#include "engine/options.h"
#include "engine/report.h"
#include "engine/rules.h"
#include "engine/search.h"
#include "engine/timecontrol.h"
#include "support/mathutil.h"

TMove RootList[MaxRootMoves];
int32_t RootMoveCount;
TMove MoveStack[MoveStackMoves];
int16_t RootScore[MaxRootMoves];
int32_t RootOrder[MaxRootMoves];
TRootInfo RootInfo[MaxRootMoves];
uint16_t RootGenIndex[MaxRootMoves];
int32_t RootLine[MaxRootMoves];
TPosition RootPos;
TSearchStatus SearchStatus;
std::vector<TSearchLine> Lines;
int32_t LineCount;
int32_t SearchPly;
int32_t SearchStart;
TLimitCode LimitCode;
TMateMode MateMode;
int32_t PlyLimit;
int32_t DefaultPlyLimit;
int32_t MultiPVCount;
int32_t LastIterTime, PrevIterTime;
int32_t PollCountdown = 1, PollInterval = 1;
int32_t LastPoll;

namespace {

const TTimeControl& GoverningControl() { return TimeControl[TCSide]; }

// The ply cap of the search. A mate search goes one ply beyond the mate asked for, so
// that the mated side's moves are made and found illegal; no search passes the last ply
// the per-ply arrays hold.
int32_t PlyCapFor(const TTimeControl& tc) {
  if (tc.Kind != tkMate) return MaxPly - 1;
  return std::min<int32_t>(tc.MatePlies + 1, MaxPly - 1);
}

// The first root order: highest generator score first, ties in generated order.
void OrderRootMoves() {
  for (int32_t r = 0; r < RootMoveCount; ++r) {
    RootScore[r] = static_cast<int16_t>(-RootList[r].Score);
    RootOrder[r] = r;
  }
  SortByKey(RootOrder, RootScore, RootMoveCount);
  for (int32_t r = 0; r < RootMoveCount; ++r) {
    RootScore[r] = ScoreNone;
    RootInfo[r].ScoreDepth = 0;
    RootInfo[r].ScoreKind = skSearched;
  }
}

void PrepareSearch() {
  ResetStatus();
  Nodes = 1;
  SearchStatus.NodesSinceStats = 0;
  MateMode = mmNone;
  if (OptionValue(opRandomPlay) != 0) InitEvalTables();  // fresh noise for each search
  LastIterTime = 0;
  PrevIterTime = 0;
  CopyPosition(GamePos, CurPos);
  MoveCount[1] = static_cast<uint16_t>(RootMoveCount);
  SearchStatus.RootMoveCount = static_cast<uint16_t>(RootMoveCount);
  SearchStatus.ReplyCount = 65535;
  LimitCode = lcGoOn;
  DefaultPlyLimit = PlyCapFor(GoverningControl());
  PlyLimit = DefaultPlyLimit;
  OrderRootMoves();
  if (HashEntries != 0) NewHashGeneration();
  IterDepth = 0;
  MultiPVCount = OptionValue(opMultiPV);
  CopyPosition(CurPos, RootPos);
  PrepareLineRepetition(RootPos);
  Lines.resize(1);
  LineCount = 1;
  ResetLine(Lines[0]);
  std::fill(RootLine, RootLine + RootMoveCount, 0);
  ClearRows();
}

// One iteration after another until a limit, a mate or "stop" ends the search.
void RunIterations() {
  const TTimeControl& tc = GoverningControl();
  int32_t previousEnd = 0;
  for (;;) {
    if (tc.Kind == tkMate && IterDepth > 1) {
      Alpha[1] = MateThreshold;  // only mate scores reach this window
      Beta[1] = ScoreInfinite;
    } else if (tc.Kind != tkMate && PlyLimit == DefaultPlyLimit) {
      LineEnd[1] = 0;
      ResultKind[1] = skSearched;
    }
    if (IterDepth == 0) {
      Alpha[1] = -ScoreInfinite;
      Beta[1] = ScoreInfinite;
    }
    IterationCheck(icBeforeIteration);
    RemDepth[1] = IterDepth * 256;
    IterDepth = static_cast<uint8_t>(IterDepth + 1);
    if (LimitReached()) LimitCode = lcLimit;
    if (LimitCode != lcGoOn) {
      StopCode = scLimit;
      return;
    }
    Report(rkDepth);
    ReportWindow();
    SelDepth = 0;
    Report(rkSelDepth);
    QThreshold[1] = 0;
    SearchNode();
    MovePos[1] = -1;
    SampleClock();
    SearchTime = static_cast<int32_t>(ClockNow - static_cast<uint32_t>(SearchStart));
    if (StopCode != scRunning) return;
    // The root's list stays at the base of the move stack for the next iteration: the
    // lines are replayed above it.
    MoveTop += RootMoveCount;
    ReportAllRows();
    MoveTop -= RootMoveCount;
    PrevIterTime = LastIterTime;
    LastIterTime = SearchTime - previousEnd;
    previousEnd = SearchTime;
  }
}

}  // namespace

void PrepareRootMoves(bool extras) {
  CopyPosition(GamePos, CurPos);
  MoveTop = RootList;
  MoveEnd = RootList + MaxRootMoves;
  GenerateMoves();
  FilterLegalMoves(extras);
  RootMoveCount = NumMoves;
}

void RunSearch() {
  SearchPly = 0;
  SetClockRunning(ckStopped);
  SearchTime = 0;
  // StopCode is left alone: a "stop" that came after the "go" must end this search.
  if (BookHook.Choose != nullptr && BookHook.Choose()) {
    // The statistics of a book answer are its own, not the last search's.
    SearchStatus.NodesPerSecond = 0;
  } else {
    PrepareSearch();
    SetClockRunning(ckRunning);
    SearchStart = static_cast<int32_t>(MoveStart);
    ReportAll();
    Report(rkPV);
    Report(rkRootScores);
    // The root node's list opens the move stack, which holds every list of the line.
    std::memcpy(MoveTop, RootList, sizeof(TMove) * RootMoveCount);
    MoveEnd = MoveStack + MoveStackMoves;
    RunIterations();
  }
  Report(rkStats);
  // After a limit or a book move the per-move clock runs on; the next search restarts it.
  if (StopCode == scStopped) SetClockRunning(ckStopped);
}

void IterationCheck(TIterationCheck when) {
  LimitCode = lcGoOn;
  if (when == icAfterRootMove) {
    if (IterDepth > PlyLimit) LimitCode = lcLimit;
    return;
  }
  const TTimeControl& tc = GoverningControl();
  if (IterDepth >= 65 || IterDepth + 1 >= PlyLimit) {
    LimitCode = lcPlyCap;
  } else if (IterDepth > SelDepth && HashEntries == 0) {
    LimitCode = lcTreeExhausted;  // the last iteration reached no ply beyond its nominal depth
  } else if (tc.Kind == tkDefault || tc.Kind == tkClock) {
    if (RootMoveCount == 1) {
      LimitCode = lcOnlyMove;
    } else if (IterDepth >= 1 && std::abs(int32_t{RootScore[RootOrder[0]]}) >= MateThreshold) {
      LimitCode = lcMateFound;
    } else if (MateMode != mmNone) {
      LimitCode = lcMateFound;
    } else if (SearchTime + ForecastIteration() > 2 * TargetTime) {
      LimitCode = lcLimit;
    }
  } else if (tc.Kind == tkDepth && tc.Depth <= IterDepth) {
    LimitCode = lcLimit;
  }
}

int64_t ForecastIteration() {
  const int64_t last = LastIterTime;
  const int64_t previous = PrevIterTime;
  if (previous == 0) return 3 * last;
  // The next iteration grows by the ratio of the last two, each with 100 ms added.
  return SearchTime + std::max(RoundDiv64((last + 100) * (last + 100), previous + 100), last);
}

bool HardLimitPassed() {
  if (GoverningControl().ByNodes) return Nodes >= HardLimit;
  return int64_t{SearchTime} >= HardLimit;
}

void PollClockNow() {
  SampleClock();
  const int32_t elapsed = static_cast<int32_t>(ClockNow - static_cast<uint32_t>(LastPoll));
  // Adapt the node interval so that the clock is read about every 40 ms.
  if (elapsed == 0 || LastPoll == 0) {
    PollInterval = 2 * PollInterval;
  } else {
    PollInterval = std::max(1, RoundDiv(PollInterval * 40, elapsed));
  }
  PollCountdown = PollInterval;
  SearchTime = static_cast<int32_t>(ClockNow - static_cast<uint32_t>(SearchStart));
  LastPoll = static_cast<int32_t>(ClockNow);
  ClockPoll();
  SampleClock();
  // The time spent printing statistics is not search time.
  SearchStart += static_cast<int32_t>(ClockNow - static_cast<uint32_t>(LastPoll));
  LastPoll = static_cast<int32_t>(ClockNow);
}

void AppendLine(TScoreBound bound) {
  int32_t need = LineCount + 1;
  if (GrowCapacity(static_cast<int32_t>(Lines.size()), need)) Lines.resize(need);
  TSearchLine& line = Lines[LineCount];
  // Without a table the line is the triangular PV, which keeps at most 56 moves.
  const int32_t moves = std::min<int32_t>(LineEnd[2], MaxLineMoves);
  line.Length = static_cast<uint8_t>(std::max(1, moves));
  line.EndKind = ResultKind[2];
  line.Score = static_cast<int16_t>(-Alpha[2]);
  line.Bound = bound;
  line.Depth = IterDepth;
  line.SelDepth = SelDepth;
  line.Time = SearchTime;
  line.Nodes = static_cast<uint32_t>(Nodes);
  line.Moves[0] = RootGenIndex[MovePos[1]];
  if (HashEntries != 0) {
    HashLineWalk(line);
  } else {
    for (int32_t j = 1; j < moves; ++j) line.Moves[j] = PV[2][j - 1];
  }
  if (line.Score >= MateThreshold) {
    PlyLimit = (MateDistance(line.Score) - 1) * 2 - 1;  // look only for shorter mates now
    MateMode = mmShorterMate;
  }
  RootLine[MovePos[1]] = LineCount;
  ++LineCount;
  Report(rkPV);
}

void ResetStatus() {
  SearchStatus = TSearchStatus{};
  SearchStatus.MoveScore = ScoreNone;
  SearchStatus.WindowLow = ScoreNone;
  SearchStatus.WindowHigh = ScoreNone;
  SearchStatus.RootMoveNo = 65535;
  SearchStatus.ReplyNo = 65535;
}

void ResetLine(TSearchLine& line) {
  line = TSearchLine{};
  line.Score = ScoreNone;
}

void ReportAll() {
  static constexpr TReportKind Kinds[] = {rkDepth,     rkPeriodic,  rkSelDepth, rkCurrMove,
                                          rkRootMoves, rkMoveScore, rkReply,    rkReplyCount,
                                          rkWindow,    rkStats};
  for (const TReportKind kind : Kinds) Report(kind);
}

void ReportWindow() {
  SearchStatus.WindowLow = Alpha[1];
  SearchStatus.WindowHigh = Beta[1];
  Report(rkWindow);
}
