#include "engine/search.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "engine/attacks.h"
#include "engine/childrules.h"
#include "engine/driver.h"
#include "engine/flags.h"
#include "engine/hash.h"
#include "engine/makemove.h"
#include "engine/movegen.h"
#include "engine/nodecheck.h"
#include "engine/options.h"
#include "engine/report.h"
#include "engine/rules.h"
#include "engine/timecontrol.h"

int16_t Alpha[MaxPly], Beta[MaxPly];
int32_t RemDepth[MaxPly];
uint8_t QThreshold[MaxPly];
int32_t MoveIndex[MaxPly];
int32_t MovePos[MaxPly];
uint16_t MoveCount[MaxPly];
TKeyPair KeyHistory[MaxPly];
int16_t EvalHistory[MaxPly];
uint8_t ResultKind[MaxPly];
uint8_t LineEnd[MaxPly];
uint16_t PV[MaxPly][65];

namespace {

constexpr int32_t NullMovePos = 65535;
// A table entry's depth is read against the remaining depth of the node that probes
// the position, its parent: a node files its own result one ply deeper than it searched.
constexpr int32_t ParentDepthStep = 256;

// The list position of the table's move for the node of each ply, searched first; -1 none.
// Kept per ply like MoveIndex, which the loop reads with it at every loop position: in the
// node's own record the compiler holds it in a register through the whole loop, in every
// node without a table too.
int32_t StoredPos[MaxPly];

// What one call of SearchNode keeps for itself; everything else is in the per-ply arrays.
struct TNode {
  int32_t ply;
  TMove* listBase;
  TMove* move;        // the move being searched; nullptr while the null move is tried
  bool inCheck;       // the node's side to move, from the generation of its position
  int32_t moverKing;  // the sole royal king of the node's side to move, else 0 (and at the root)
  TPiece kingCode;    // the code of the side to move's king
  bool cutoff;
  bool found;
  bool searched;
  bool fromTable;   // an exact entry of the table settled the move's child (root only)
  bool legalTried;  // a move of the node proved legal and was scored
  bool exact;       // a legal move's score rose above the window's lower bound
  int32_t bestPos;
  int32_t cutPos;   // the move that cut off; NullMovePos for the null move or a refuted one
  uint8_t cutKind;  // the result kind of the child that cut off
  KPX_CHECKED_ONLY(TNodeCheck check;)
};

// How the steps before the recursion left a child. csRefuted: the move left the mover's
// king capturable and is scored by the king capture.
enum TChildStep { csSkipped, csDropped, csRefuted, csSettled, csExpand, csLeave };

inline int16_t Wrap16(int32_t value) { return static_cast<int16_t>(value); }

inline int32_t Mover() { return CurPos.SideToMove ^ 1; }  // inside a node the side is switched

// Generates the child's moves at MoveTop. False: the list filled the rest of the move
// stack, where the generator drops what does not fit, so it may be incomplete.
bool GenerateChild() {
  GenerateForSearch();
  return NumMoves < MoveEnd - MoveTop;
}

void CopyMoveRecord(uint8_t (&dst)[32], const TMove* move) {
  std::memset(dst, 0, sizeof dst);
  if (move != nullptr) std::memcpy(dst, move, sizeof(TMove));
}

// ---- Node entry and exit ------------------------------------------------------

void EnterNode(TNode& node) {
  KPX_CHECKED_ONLY(CheckNodeEntry(node.check, MoveCount[SearchPly + 1]);)
  SwitchSide();  // a move made now yields the child position, side and key included
  const int32_t p = SearchPly + 1;
  node.inCheck = KingAttacked[Mover()] != 0;
  // At the root the generator's outputs may be those of the legality filter's last test.
  node.moverKing = p >= 2 && GameOpt.NonRoyalKing == 0 ? KingSquare[Mover()] : 0;
  node.kingCode = Mover() == 0 ? King : TPiece(-King);
  node.cutoff = false;
  node.found = false;
  node.exact = false;
  node.legalTried = false;
  node.bestPos = NullMovePos;
  node.cutPos = NullMovePos;
  node.cutKind = skSearched;
  node.ply = p;
  SearchPly = p;
  node.listBase = MoveTop;
  MoveTop += MoveCount[p];
  if (SelDepth < p) {
    SelDepth = static_cast<uint8_t>(p);
    Report(rkSelDepth);
  }
  MoveIndex[p] = NullMoveAllowed(p, Mover()) ? -1 : 0;
  if (p == 2) {
    ReportWindow();
    SearchStatus.ReplyCount = MoveCount[2];
    Report(rkReplyCount);
  }
  KeyHistory[p] = {CurPos.HashLo, CurPos.HashHi};
}

void ExitNode(const TNode& node) {
  const int32_t p = node.ply;
  if (StopCode == scRunning) {
    if (p == 1) {
      MovePos[1] = -1;
      MoveIndex[1] = -1;
      SearchStatus.RootMoveNo = 65535;
      CopyMoveRecord(SearchStatus.RootMove, nullptr);
      Report(rkCurrMove);
      Report(rkRootScores);
    } else if (p == 2) {
      SearchStatus.ReplyNo = 65535;
      CopyMoveRecord(SearchStatus.ReplyMove, nullptr);
    }
  }
  SearchPly = p - 1;
  SwitchSide();
  MoveTop = node.listBase;
  KPX_CHECKED_ONLY(CheckNodeExit(node.check);)
}

// Puts the position back as it was before the node's current move.
void Restore(const TNode& node, const TUndo& undo) {
  CurMove = node.move;
  UnmakeMove(undo);
}

// ---- Choosing the move of a loop position ---------------------------------------

// The list position of the move at loop position index below the root: the table's move
// first, then the others in the generator's order.
inline int32_t ListPos(const TNode& node, int32_t index) {
  const int32_t stored = StoredPos[node.ply];
  if (stored < 0) return index;
  if (index == 0) return stored;
  return index <= stored ? index - 1 : index;
}

// The table's move for the node's own position, when the node's list has it and it
// reaches the node's threshold. The key saved at entry holds the other side to move.
void FindStoredMove(const TNode& node) {
  const int32_t p = node.ply;
  StoredPos[p] = -1;
  if (p < 2 || HashEntries == 0) return;
  const uint16_t move = StoredMove(KeyHistory[p].Lo ^ SideKey.Lo, KeyHistory[p].Hi ^ SideKey.Hi);
  if (move < MoveCount[p] && node.listBase[move].Score >= QThreshold[p]) StoredPos[p] = move;
}

void SelectMove(TNode& node) {
  const int32_t p = node.ply;
  const int32_t index = MoveIndex[p];
  if (p == 1) {
    MovePos[1] = RootOrder[index];
  } else {
    MovePos[p] = index < 0 ? NullMovePos : ListPos(node, index);
  }
  node.move = index < 0 ? nullptr : node.listBase + MovePos[p];
  CurMove = node.move;
}

// Moves the node's loop position past the moves below its quiescence threshold.
// RealChild's first step would skip them too, but only after the steps of choosing
// them, which nothing reads for a skipped move. Plies 1 and 2 report every move first,
// so they take those steps; the null move is never skipped. The table's move, searched
// first, reaches the threshold, and the scan passes over it later.
void SkipBelowThreshold(const TNode& node) {
  const int32_t p = node.ply;
  const int32_t index = MoveIndex[p];
  if (p <= 2 || index < 0) return;
  const uint8_t threshold = QThreshold[p];
  TMove* list = node.listBase;
  // The slot above the list, where the children's moves go, stops the scan: no threshold
  // exceeds 255. Every list below ply 2 left that slot free (GenerateChild).
  list[MoveCount[p]].Score = 255;
  const int32_t stored = StoredPos[p];
  if (stored < 0) {
    // Without a table's move the loop position is the list position: the scan stays the
    // one comparison a move that it was before the table ordered moves.
    const TMove* move = list + index;
    while (move->Score < threshold) ++move;
    MoveIndex[p] = int32_t(move - list);
    return;
  }
  if (index == 0) return;
  int32_t at = ListPos(node, index);
  while (list[at].Score < threshold || at == stored) ++at;
  MoveIndex[p] = at < stored ? at + 1 : at;
}

// The status and currmove reports of plies 1 and 2. False: skip this root move.
bool ReportMove(const TNode& node) {
  const int32_t p = node.ply;
  if (p == 1) {
    const int32_t r = MovePos[1];
    SearchStatus.RootMoveNo = static_cast<uint16_t>(MoveIndex[1]);
    CopyMoveRecord(SearchStatus.RootMove, node.move);
    SearchStatus.MoveScore = RootScore[r];
    SearchStatus.MoveBound = RootInfo[r].ScoreBound;
    Report(rkCurrMove);
    Report(rkMoveScore);
    // A mate against the engine is known: searching the move again changes nothing.
    const uint8_t kind = RootInfo[r].ScoreKind;
    if (RootScore[r] < -MateThreshold && RootScore[r] != ScoreNone && MateMode != mmLongerDefence &&
        kind != skFutility && kind != skCutoff) {
      return false;
    }
    Report(rkRootScores);
  } else if (p == 2) {
    SearchStatus.ReplyNo = static_cast<uint16_t>(MoveIndex[2]);
    CopyMoveRecord(SearchStatus.ReplyMove, node.move);
    if (MoveIndex[2] >= 1) {
      SearchStatus.MoveScore = Wrap16(-Alpha[2]);
      SearchStatus.MoveBound = sbUpper;
      Report(rkMoveScore);
    }
    if (MoveIndex[2] >= 0) Report(rkReply);
  }
  return true;
}

// ---- Steps before the recursion ----------------------------------------------------

// Whether the node's move left the mover's king where a pawn, knight or slider of the
// child can capture it. The child's generation would say so through KingAttacked, and
// nothing else of it is used for such a child, so a look from the king's square stands
// in for most of those generations. A king next to the king is left to the generation,
// which allows that capture only when the square is not defended.
bool KingLeftToAPiece(const TNode& node) {
  if (node.moverKing == 0) return false;
  const TMove& move = *node.move;
  const int32_t by = CurPos.SideToMove;
  if (move.Piece == node.kingCode) return AttackedByPiece(move.ToSq, by);
  if (node.inCheck || move.Kind == mkEnPassant) return AttackedByPiece(node.moverKing, by);
  // Nothing attacked the king before the move: only the line the piece left can be open.
  return AttackedThrough(node.moverKing, move.FromSq, by);
}

// Whether the table's entry for the child of the node at ply p settles it; then the
// child's score and move are set from the entry. The child's window is known here except
// at the root, which sets it just before the child's search: there only an exact entry
// can settle a child. Without a table nothing of this runs, the window included.
bool TableSettlesChild(int32_t p) {
  const bool root = p == 1;
  const int32_t low = root ? ScoreNone : -Beta[p], high = root ? -int32_t{ScoreNone} : -Alpha[p];
  int16_t score;
  uint8_t depth;
  uint16_t move;
  if (!ProbeHash(p + 1, RemDepth[p], low, high, score, depth, move)) return false;
  SetChildScore(score, static_cast<uint8_t>(255 - depth), p + 1);
  PV[p + 1][0] = move;
  return true;
}

// The steps of a real move before its child is searched: the threshold, the limits, the
// move itself, repetitions, the table, the child's generation and its legality, and the
// child that has no moves.
TChildStep RealChild(TNode& node, TUndo& undo) {
  const int32_t p = node.ply;
  if (node.move->Score < QThreshold[p]) return csSkipped;
  if (LimitReached()) {
    LimitCode = lcLimit;
    StopCode = scLimit;
    return csLeave;
  }
  ++Nodes;
  LineEnd[p + 1] = 0;
  ResultKind[p + 1] = skSearched;
  // MakeMove takes the mover from the piece; the side to move and its key stay as the
  // node entry left them, which are the child's.
  MakeMove(undo);
  PrefetchHash();
  if (RepetitionCount() >= 1) {
    SetChildDraw(skGameRepetition, p);
    return csSettled;
  }
  if (LineRepetitionOn && LineRepetition(p)) {
    SetChildDraw(skLineRepetition, p);
    return csSettled;
  }
  // The table is probed only after the child's generation, so that the entry's memory
  // has arrived by then. An entry settles the child before anything that generation
  // found, as it did before, and nothing of that generation is used.
  const bool exposed = KingLeftToAPiece(node);
  const bool complete = exposed || GenerateChild();
  if (HashEntries != 0 && TableSettlesChild(p)) {
    node.fromTable = p == 1;
    return csSettled;
  }
  if (!exposed) EvalHistory[p + 1] = StaticEval;
  if (exposed || KingAttacked[Mover()] != 0) {
    // The move left the mover's king capturable. A quiescence node near the root
    // drops it; elsewhere it is refuted by the king capture.
    if (p <= 2 && QThreshold[p] != 0) return csDropped;
    SetChildScore(Wrap16(MateScoreAt(p)), skMate, p - 1);
    return csRefuted;
  }
  if (!complete) {  // no room for its moves: the child is scored as a leaf
    SetChildScore(StaticEval, skPlyLimit, p);
    return csSettled;
  }
  if (NumMoves == 0) {
    const int16_t mated = Wrap16(MatedScoreAt(p + 1));
    if (SideScore == 0) {
      SetChildScore(mated, skNoMaterial, p);
    } else if (KingAttacked[CurPos.SideToMove] != 0) {
      SetChildScore(mated, skMate, p);
    } else {
      SetChildDraw(skStalemate, p);
    }
    return csSettled;
  }
  return csExpand;
}

// The null move passes the turn; its child's moves are generated like a real child's.
TChildStep NullChild(TNode& node, TUndo& undo) {
  const int32_t p = node.ply;
  CurMove = nullptr;
  MakeMove(undo);
  // Passing the turn ends an en-passant chance, as any move does; left standing it would
  // let the opponent "capture" en passant behind its own pawn.
  if (CurPos.EpSquare != 0) {
    CurPos.HashLo ^= EpKey.Lo;
    CurPos.HashHi ^= EpKey.Hi;
    CurPos.EpSquare = 0;
  }
  if (!GenerateChild()) return csDropped;  // no room: the null move is not tried
  EvalHistory[p + 1] = StaticEval;
  return csExpand;
}

// The steps every child goes through before its search: the move-count and material
// draws, no moves, the ply limits, the child's depth and threshold, futility, stand pat
// and the selective cut. csExpand: the child is to be searched.
TChildStep CommonSteps(const TNode& node) {
  const int32_t p = node.ply;
  const int32_t child = CurPos.SideToMove;
  if (MaxMoveScore < 140 && int32_t(uint32_t(CurPos.HalfMoveClock) + 1u) >= DrawPlyLimit) {
    SetChildDraw(skMoveCountDraw, p);
    return csSettled;
  }
  if (SideScore < 1150 && OppScore < 1150) {
    const int32_t drawn = MaterialDraw(CurPos, SideScore, OppScore);
    if (drawn != 0) {
      SetChildDraw(skMaterialDraw, p);
      StaticEval = Alpha[p + 1];
      if (drawn == 2) return csSettled;
    }
  }
  if (NumMoves == 0) {
    SetChildScore(StaticEval, skNullNoMoves, p);
    return csSettled;
  }
  if (p >= PlyLimit - 1) {
    SetChildScore(StaticEval, skPlyLimit, p);
    return csSettled;
  }
  RemDepth[p + 1] = RemDepth[p];
  QThreshold[p + 1] = 0;
  if (NumMoves != 1) {  // a single reply keeps its depth and is never pruned
    if (p >= 2 * IterDepth + 6) {
      SetChildScore(StaticEval, skIterPlyLimit, p);
      return csSettled;
    }
    QThreshold[p + 1] = QuiescenceThreshold(RemDepth[p]);
    if (FutilityCut(p, KingAttacked[child] != 0)) {
      SetChildScore(StaticEval, skFutility, p);
      return csSettled;
    }
    RemDepth[p + 1] -= 256;
    if (KingAttacked[child] != 0) {
      QThreshold[p + 1] = 0;  // every reply to a check is searched
    } else {
      if (node.move == nullptr) RemDepth[p + 1] -= 512;
      if (QThreshold[p + 1] > MaxMoveScore) {
        SetChildScore(StaticEval, skStandPat, p);
        return csSettled;
      }
    }
  }
  if (SelectiveCut(p)) {
    SetChildScore(StaticEval, skSelective, p);
    return csSettled;
  }
  return csExpand;
}

// ---- The recursion -------------------------------------------------------------

void SetWindow(int32_t ply, int32_t low, int32_t high) {
  Alpha[ply] = Wrap16(low);
  Beta[ply] = Wrap16(high);
}

// From its second iteration on, a mate search asks of every root move only whether it
// mates: a window that only mate scores reach.
bool MateWindowInForce() { return TimeControl[TCSide].Kind == tkMate && IterDepth >= 2; }

// The root window of a root move about to be searched.
void SetRootWindow() {
  const int32_t r = MovePos[1];
  const int32_t k = MultiPVCount;
  MateMode = mmNone;
  PlyLimit = DefaultPlyLimit;
  if (MateWindowInForce()) {
    SetWindow(1, MateThreshold, ScoreInfinite);
    return;
  }
  if (MoveIndex[1] >= k) {
    const int32_t s = RootScore[RootOrder[k - 1]];
    SetWindow(1, s, s + 1);  // does this move beat the k-th best?
    return;
  }
  const uint8_t kind = RootInfo[r].ScoreKind;
  const int32_t s = RootScore[r];
  if (kind == skSearched || kind == skFutility || kind == skCutoff) {
    SetWindow(1, -ScoreInfinite, ScoreInfinite);
  } else if (s <= -MateThreshold) {
    PlyLimit = (MateDistance(s) - 1) * 2 - 3;  // look for a longer defence
    MateMode = mmLongerDefence;
    SetWindow(1, s + 1, ScoreInfinite);
  } else if (s >= MateThreshold) {
    PlyLimit = (MateDistance(s) - 1) * 2 - 3;  // look for a shorter mate
    MateMode = mmShorterMate;
    SetWindow(1, s + 1, ScoreInfinite);
  } else if (Alpha[1] == -ScoreInfinite) {
    // The move before was a MultiPV line and left the full window behind: a window just
    // above minus infinity could only fail high, and its line would show a false bound.
    SetWindow(1, -ScoreInfinite, ScoreInfinite);
  } else {
    const int32_t a = Alpha[1];
    SetWindow(1, std::max(a - AspirationMargin, -int32_t{ScoreInfinite}),
              std::min(a + AspirationMargin, int32_t{ScoreInfinite}));
  }
}

// Searches the child: the null move with a zero window at beta; a later move, once a best
// one is found and with aspiration on, with a zero window first and again with the full
// one when its score lands inside. False: the search is being abandoned.
bool SearchChild(TNode& node) {
  const int32_t p = node.ply;
  node.searched = true;
  MoveCount[p + 1] = static_cast<uint16_t>(NumMoves);
  if (p == 1) SetRootWindow();
  if (node.move == nullptr) {
    SetWindow(p + 1, -Beta[p], -Beta[p] + 1);
    SearchNode();
  } else if (p == 1 || OptionValue(opAspirationWindow) == 0 || !node.found) {
    SetWindow(p + 1, -Beta[p], -Alpha[p]);
    SearchNode();
  } else {
    SetWindow(p + 1, -Alpha[p] - 1, -Alpha[p]);
    SearchNode();
    if (StopCode != scRunning) return false;
    const int32_t v = Wrap16(-Alpha[p + 1]);
    if (v > Alpha[p] && v < Beta[p]) {
      GenerateForSearch();  // the zero-window search overwrote the child's generator outputs
      SetWindow(p + 1, -Beta[p], -Alpha[p]);
      SearchNode();
    }
  }
  if (StopCode != scRunning) return false;
  if (Alpha[p + 1] == ScoreNone) node.searched = false;
  return true;
}

// ---- After the child ---------------------------------------------------------

void CopyChildLine(int32_t p) {
  if (LineEnd[p + 1] < p + 1) return;
  const int32_t last = LineEnd[p + 1] - (p + 1);
  for (int32_t j = 0; j <= last; ++j) PV[p][j + 1] = PV[p + 1][j];
}

void NodeAfterChild(TNode& node, bool refuted) {
  const int32_t p = node.ply;
  const int16_t v = Wrap16(-Alpha[p + 1]);
  if (v >= Beta[p]) {
    Alpha[p] = Beta[p];  // fail hard
    // A refuted move meets only a window at the mated score, and is no move to try first.
    node.cutPos = refuted ? NullMovePos : MovePos[p];
    node.cutKind = ResultKind[p + 1];
    if (!node.found) {
      node.bestPos = MovePos[p];
      ResultKind[p] = skCutoff;
      LineEnd[p] = 1;
    }
    node.cutoff = true;
    return;
  }
  // The first move always becomes the best, even below alpha.
  if (node.move == nullptr || (v <= Alpha[p] && MoveIndex[p] != 0)) return;
  node.bestPos = MovePos[p];
  node.found = true;
  // The child's result goes in as exact, so only a score inside the window does: a first
  // move below alpha is only a bound (its child failed high), and a refuted move's score
  // says nothing about its position. The entry is the child's, so it names the child's
  // own best move: a line read from the table follows each position's own moves.
  if (v > Alpha[p] && !refuted) {
    node.exact = true;
    const bool childMove = LineEnd[p + 1] >= p + 1;
    if (!DrawOfTheLine(ResultKind[p + 1]))
      StoreHash(HashResult, RemDepth[p], childMove ? PV[p + 1][0] : HashNoMove, Wrap16(-v), p + 1);
  }
  Alpha[p] = v;
  ResultKind[p] = ResultKind[p + 1];
  LineEnd[p] = LineEnd[p + 1];
  if (p >= 2) PV[p][0] = static_cast<uint16_t>(MovePos[p]);
  CopyChildLine(p);
}

// Whether the root move r has no score of this iteration: a move whose known mate against
// the engine made the loop skip it keeps the score an earlier iteration gave it.
bool SkippedThisIteration(int32_t r) { return RootInfo[r].ScoreDepth != IterDepth; }

// Puts the root move r, scored v, among the root moves searched so far in this iteration
// (the loop positions up to its own): after those that score at least as much. A research
// may have changed its score since it was first placed. A skipped move's older mate score
// may be longer than the truth: it does not hold a move back on its way past a lower score
// of this iteration (else a head that has just fallen to a faster mate would stay first
// behind it and be played), but a move that reaches no such score stays below it.
void PlaceRootMove(int32_t r, int16_t v) {
  const int32_t last = MoveIndex[1];
  int32_t at = last;
  while (at > 0 && RootOrder[at] != r) --at;
  for (int32_t i = at; i < last; ++i) RootOrder[i] = RootOrder[i + 1];
  int32_t j = last;
  for (int32_t i = last; i > 0; --i) {
    const int32_t above = RootOrder[i - 1];
    if (v > RootScore[above]) {
      j = i - 1;
    } else if (!SkippedThisIteration(above)) {
      break;
    }
  }
  for (int32_t i = last; i > j; --i) RootOrder[i] = RootOrder[i - 1];
  RootOrder[j] = r;
}

void RecordRootScore(int32_t r, int16_t v, TScoreBound bound) {
  const uint8_t kind = ResultKind[2];
  TRootInfo& info = RootInfo[r];
  if (RootScore[r] != v || info.ScoreDepth != IterDepth || info.ScoreKind != kind) {
    RootScore[r] = v;
    info.ScoreBound = bound;
    info.ScoreDepth = IterDepth;
    info.ScoreKind = kind;
    Report(rkRootScores);
  }
}

// The root keeps its results in the root tables; it never cuts off and never stores.
// False: the search is being abandoned.
bool RootAfterChild(const TNode& node) {
  const int32_t r = MovePos[1];
  const int32_t k = MultiPVCount;
  const bool mateSearch = TimeControl[TCSide].Kind == tkMate;
  bool research = false;
  for (;;) {
    const int16_t v = Wrap16(-Alpha[2]);
    // A move whose child an exact entry settled has that entry's result, whatever the
    // window, and is not searched again: shown as a bound, it would leave a GUI with the
    // score of an earlier line, such as a mate that the move played avoids.
    const TScoreBound bound = research || node.fromTable ? sbExact
                              : v <= Alpha[1]            ? sbUpper
                              : v >= Beta[1]             ? sbLower
                                                         : sbExact;
    if (MoveIndex[1] > 0) ReportRefutation();
    RecordRootScore(r, v, bound);
    // A move that does not mate gets no line in a mate search, wherever it stands.
    if (MateWindowInForce() && v <= MateThreshold) return true;
    if (!research && MoveIndex[1] >= k &&
        (v <= RootScore[RootOrder[k - 1]] ||
         (MateMode != mmNone && std::abs(int32_t{Alpha[2]}) <= MateThreshold))) {
      return true;  // no line for a move that does not beat the k-th best
    }
    // Placed first, so that the line is numbered by its rank and the best line's move
    // heads the root order, which names the "bestmove".
    PlaceRootMove(r, v);
    AppendLine(bound);
    IterationCheck(icAfterRootMove);
    if (LimitCode != lcGoOn) {
      StopCode = scLimit;
      return false;
    }
    if (node.searched && bound != sbExact) {
      if (mateSearch) break;
      GenerateForSearch();
      MoveCount[2] = static_cast<uint16_t>(NumMoves);
      if (bound == sbLower) {
        SetWindow(1, v, ScoreInfinite);
      } else {
        SetWindow(1, -ScoreInfinite, v - 1);
      }
      SetWindow(2, -Beta[1], -Alpha[1]);
      SearchNode();
      if (StopCode != scRunning) return false;
      research = true;
      continue;
    }
    if (mateSearch) {
      SetWindow(1, MateThreshold, ScoreInfinite);
    } else if (MoveIndex[1] + 1 < k) {
      SetWindow(1, -ScoreInfinite, ScoreInfinite);
    } else {
      SetWindow(1, v, v + 1);
    }
    break;
  }
  LineEnd[1] = LineEnd[2];
  ResultKind[1] = ResultKind[2];
  return true;
}

// One loop position: the move's child steps, its search and what follows.
// False: leave the node at once.
bool SearchMove(TNode& node) {
  const int32_t p = node.ply;
  node.searched = false;
  node.fromTable = false;
  SelectMove(node);
  if (p <= 2 && !ReportMove(node)) return true;
  TUndo undo;
  TChildStep step = node.move != nullptr ? RealChild(node, undo) : NullChild(node, undo);
  if (step == csSkipped) return true;
  if (step == csLeave) return false;
  if (step == csDropped) {
    Restore(node, undo);
    return true;
  }
  const bool refuted = step == csRefuted;
  if (node.move != nullptr && !refuted) node.legalTried = true;
  if (step == csExpand) step = CommonSteps(node);
  if (step == csExpand && !SearchChild(node)) return false;
  if (p == 1) {
    if (!RootAfterChild(node)) return false;
  } else {
    NodeAfterChild(node, refuted);
  }
  Restore(node, undo);
  return true;
}

// The node's result goes in under the node's own position. Its key as saved at entry
// holds the other side to move: filed there, the score would settle that other
// position, the same board with the turn passed, where it means the opposite. The
// store reads only the key and the side to move, so the side tables stay as they are.
void StoreOwnResult(const TNode& node, THashKind kind, int32_t move) {
  const int32_t p = node.ply;
  CurPos.SideToMove ^= 1;
  CurPos.HashLo ^= SideKey.Lo;
  CurPos.HashHi ^= SideKey.Hi;
  StoreHash(kind, RemDepth[p] + ParentDepthStep, static_cast<uint16_t>(move), Alpha[p], p);
  CurPos.SideToMove ^= 1;
  CurPos.HashLo ^= SideKey.Lo;
  CurPos.HashHi ^= SideKey.Hi;
}

// The table keeps what the node's search found: an exact result when a move's score
// fell inside the window, a lower bound after a cut-off (unless a repetition within the
// line or the move-count draw caused it: such a result belongs to the way the position
// was reached), and an upper bound when no move reached the window, with no move of its
// own.
void StoreNodeResult(const TNode& node) {
  if (node.cutoff) {
    if (!DrawOfTheLine(node.cutKind)) StoreOwnResult(node, HashLowerBound, node.cutPos);
  } else if (node.exact) {
    StoreOwnResult(node, HashResult, node.bestPos);
  } else {
    StoreOwnResult(node, HashUpperBound, HashNoMove);
  }
}

// The node takes its own evaluation, as a child that no move of its own could improve.
void StandPat(int32_t p) {
  LineEnd[p] = static_cast<uint8_t>(p - 1);
  Alpha[p] = EvalHistory[p];
  ResultKind[p] = skStandPat;
}

// Whether the node, which searched only the moves that reach its threshold, came out
// mated. That says nothing of the moves it passed over, any of which may escape: being
// mated needs every legal move to lose. A node in check searches all its moves.
bool MatedAmongSomeMoves(const TNode& node) {
  const int32_t p = node.ply;
  const uint8_t threshold = QThreshold[p];
  if (threshold == 0 || node.inCheck || Alpha[p] > -MateThreshold) return false;
  const TMove* list = node.listBase;
  for (int32_t i = 0; i < MoveCount[p]; ++i) {
    if (list[i].Score < threshold) return true;
  }
  return false;
}

// The result of a node below the root none of whose moves proved legal (those it tried
// all left its king capturable): mated when in check; otherwise a stand-pat leaf in the
// quiescence search, and a stalemate above it.
void ScoreWithoutLegalMove(const TNode& node) {
  const int32_t p = node.ply;
  LineEnd[p] = static_cast<uint8_t>(p - 1);
  if (node.inCheck) {
    Alpha[p] = Wrap16(MatedScoreAt(p));
    ResultKind[p] = skMate;
  } else if (QThreshold[p] > 0) {
    StandPat(p);
  } else {
    // The draw as the parent's SetChildDraw would score it.
    const int32_t drawScore = OptionValue(opDrawScore);
    Alpha[p] = Wrap16(p % 2 == 1 ? drawScore : -drawScore);
    ResultKind[p] = skStalemate;
  }
}

}  // namespace

bool NullMoveAllowed(int32_t ply, int32_t mover) {
  return ply >= 2 && OptionValue(opNullMovePruning) != 0 && MoveIndex[ply - 1] >= 0 &&
         KingAttacked[mover] == 0 && QThreshold[ply] == 0;
}

void SearchNode() {
  TNode node;
  EnterNode(node);
  const int32_t p = node.ply;
  FindStoredMove(node);
  PollClock();
  if (StopCode == scRunning) {
    // The node's list stays reserved above MoveTop for its whole loop: the poll may
    // print the current line, and the children generate their moves there.
    for (;; ++MoveIndex[p]) {
      SkipBelowThreshold(node);
      if (MoveIndex[p] >= MoveCount[p]) break;
      if (!SearchMove(node) || node.cutoff) break;
    }
    // The root keeps its results in the root tables.
    if (StopCode == scRunning && p >= 2) {
      // Neither of the first two results is the node's search result: nothing goes
      // into the table.
      if (!node.cutoff && !node.legalTried) {
        ScoreWithoutLegalMove(node);
      } else if (!node.cutoff && MatedAmongSomeMoves(node)) {
        StandPat(p);
      } else if (HashEntries != 0) {
        StoreNodeResult(node);
      }
    }
  }
  ExitNode(node);
}

void SetChildScore(int16_t score, uint8_t kind, int32_t lineEnd) {
  const int32_t child = SearchPly + 1;
  Alpha[child] = score;
  ResultKind[child] = kind;
  LineEnd[child] = static_cast<uint8_t>(lineEnd);
}

void SetChildDraw(uint8_t kind, int32_t lineEnd) {
  // A draw is worth "Draw Score" to the side that moves at the root.
  const int32_t drawScore = OptionValue(opDrawScore);
  SetChildScore(Wrap16(SearchPly % 2 == 1 ? -drawScore : drawScore), kind, lineEnd);
}
