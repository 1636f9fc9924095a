// The option table, its "uci" declarations, "setoption" parsing and the immediate effects.
#pragma once

#include <cstdint>
#include <string>

enum TOptionKind : uint8_t { okCheck = 0, okSpin = 1, okCombo = 2, okButton = 3, okString = 4 };

struct TOption {
  std::string Name;
  int32_t Default;
  int32_t Min;
  int32_t Max;
  std::string DefaultText;
  std::string Text;
  TOptionKind Kind;
  int32_t Value;
};

// Indices into Options, in table (byte) order.
enum TOptionIndex : int32_t {
  opAspirationWindow,
  opBookAccept,
  opBookFile,
  opClearHash,
  opDrawScore,
  opFutilityPruning,
  opHash,
  opMultiPV,
  opNullMovePruning,
  opOwnBook,
  opPonder,
  opRandomPlay,
  opRandomValue,
  opSelectivity,
  opStyleMaterialPositional,
  opStylePassiveActive,
  opUCIShowCurrLine,
  opUCIShowRefutations
};
constexpr int32_t OptionCount = 18;

extern TOption Options[OptionCount];
extern std::string OptionNames[OptionCount];

// Current values from the defaults (buttons have none).
void ResetOptions();
// Copies the names, in table order, into the sorted array "setoption" searches.
void InitOptionNames();
// The declaration of one option in the answer to "uci".
std::string OptionLine(int32_t index);
// The "setoption" steps, pos just after the space that follows "setoption".
void SetOptionCommand(const std::string& line, int32_t& pos);
// What a change of option index sets off at once (book, table, evaluation tables).
void ApplyOption(int32_t index);
// value limited to the option's range.
int32_t ClampValue(const TOption& option, int32_t value);
inline int32_t OptionValue(TOptionIndex index) { return Options[index].Value; }
