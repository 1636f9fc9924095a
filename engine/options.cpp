#include "engine/options.h"

#include "engine/bookhook.h"
#include "engine/evaltables.h"
#include "engine/hash.h"
#include "engine/report.h"
#include "support/strings.h"

// Sorted by byte order of the names: "setoption" finds them by binary search.
TOption Options[OptionCount] = {
    {"Aspiration Window", 0, 0, 0, "", "", okCheck, 0},
    {"Book Accept", 4, 1, 256, "", "", okSpin, 0},
    {"Book File", 0, 0, 0, "ECO.dat", "", okString, 0},
    {"Clear Hash", 0, 0, 0, "", "", okButton, 0},
    {"Draw Score", 0, -32733, 32733, "", "", okSpin, 0},
    {"Futility Pruning", 0, 0, 0, "", "", okCheck, 0},
    {"Hash", 0, 0, 2048, "", "", okSpin, 0},
    {"MultiPV", 1, 1, 512, "", "", okSpin, 0},
    {"NullMove Pruning", 0, 0, 0, "", "", okCheck, 0},
    {"OwnBook", 1, 0, 0, "", "", okCheck, 0},
    {"Ponder", 0, 0, 0, "", "", okCheck, 0},
    {"Random Play", 0, 0, 0, "", "", okCheck, 0},
    {"Random Value", 10, 1, 100, "", "", okSpin, 0},
    {"Selectivity", 0, 0, 65, "", "", okSpin, 0},
    {"Style Material-Positional", 100, 0, 1000, "", "", okSpin, 0},
    {"Style Passive-Active", 100, 0, 1000, "", "", okSpin, 0},
    {"UCI_ShowCurrLine", 0, 0, 0, "", "", okCheck, 0},
    {"UCI_ShowRefutations", 0, 0, 0, "", "", okCheck, 0},
};
std::string OptionNames[OptionCount];

namespace {

constexpr const char* KindName[] = {"check", "spin", "combo", "button", "string"};

// An optional '-' and decimal digits; no digits read as 0.
int32_t ReadSignedNumber(const std::string& line, int32_t& pos) {
  bool negative = pos <= int32_t(line.size()) && line[pos - 1] == '-';
  if (negative) ++pos;
  int64_t value = ReadNumber(line, pos);
  return int32_t(negative ? -value : value);
}

bool FindOption(const std::string& name, int32_t& index) {
  return FindSortedName(OptionNames, OptionCount - 1, LowerCase(name), index);
}

// The name ends at a "value". A name that holds that word itself, which is possible now
// that names are matched in any case ("random value value 20"), ends at the first
// "value" before which an option's name stands; without one, at the first "value".
std::string ReadOptionName(const std::string& line, int32_t& pos) {
  const int32_t start = pos;
  std::string name = TrimmedCopy(ReadToText(line, pos, "value"));
  int32_t index = 0;
  int32_t end = pos;
  while (!FindOption(name, index)) {
    ReadToText(line, end, "value");
    if (end > int32_t(line.size())) break;  // no further "value"
    std::string longer = TrimmedCopy(line.substr(size_t(start - 1), size_t(end - start - 5)));
    if (FindOption(longer, index)) {
      name = longer;
      pos = end;
    }
  }
  return name;
}

void ReadOptionValue(TOption& option, const std::string& line, int32_t& pos) {
  switch (option.Kind) {
    case okCheck:
      option.Value = ReadToChar(line, pos, ' ') == "true" ? 1 : 0;
      break;
    case okSpin:
      option.Value = ClampValue(option, ReadSignedNumber(line, pos));
      break;
    case okString:
      option.Text = pos <= int32_t(line.size()) ? line.substr(pos - 1) : "";
      pos = int32_t(line.size()) + 1;
      break;
    case okCombo:
    case okButton:
      break;
  }
}

}  // namespace

int32_t ClampValue(const TOption& option, int32_t value) {
  if (value < option.Min) return option.Min;
  if (value > option.Max) return option.Max;
  return value;
}

void ResetOptions() {
  for (TOption& option : Options) {
    if (option.Kind == okString) {
      option.Text = option.DefaultText;
    } else if (option.Kind != okButton) {
      option.Value = option.Default;
    }
  }
}

// Lower case: option names are matched without regard to case, and the table's order
// holds for the lower-case names too.
void InitOptionNames() {
  for (int32_t i = 0; i < OptionCount; ++i) OptionNames[i] = LowerCase(Options[i].Name);
}

std::string OptionLine(int32_t index) {
  const TOption& option = Options[index];
  std::string line = "option name " + option.Name + " type " + KindName[option.Kind] + " default ";
  switch (option.Kind) {
    case okCheck:
      line += BoolText(option.Default != 0);
      break;
    case okSpin:
      line += std::to_string(option.Default) + " min " + std::to_string(option.Min) + " max " +
              std::to_string(option.Max);
      break;
    case okString:
      line += option.DefaultText;
      break;
    case okCombo:
    case okButton:
      break;
  }
  return line;
}

void SetOptionCommand(const std::string& line, int32_t& pos) {
  std::string word = ReadToChar(line, pos, ' ');
  if (word != "name") ReportUnknown(word);
  std::string name = ReadOptionName(line, pos);
  // Names some GUIs send to every engine; this one has no tablebases to point them at.
  const std::string key = LowerCase(name);
  if (key == "nalimovcache" || key == "nalimovpath") return;
  int32_t index = 0;
  if (!FindOption(name, index)) {
    ReportUnknown(name);
    return;
  }
  SkipBlanks(line, pos);
  ReadOptionValue(Options[index], line, pos);
  ApplyOption(index);
}

void ApplyOption(int32_t index) {
  switch (index) {
    case opBookFile:
    case opOwnBook:
      if (BookHook.OptionSet != nullptr) BookHook.OptionSet(index);
      break;
    case opClearHash:
      ClearHash();
      break;
    case opHash:
      ReadMemoryLimit();
      ResizeHash(uint32_t(int64_t(OptionValue(opHash)) * 1048576 / 10));
      break;
    case opRandomPlay:
      if (!OptionValue(opRandomPlay)) InitEvalTables();
      break;
    case opStyleMaterialPositional:
    case opStylePassiveActive:
      InitEvalTables();
      break;
    default:
      break;
  }
}
