/*
 * Holds a descriptor source in memory, hands it out line by line and supplies the word and number
 * cutters that take a line apart. ReadLine fills Line, the cutters then eat it from the front, and
 * Rewind starts the same text again for another pass. The error messages quote LineCount, so they
 * point at the line read last in the current pass.
 */
#include "config/LdsCompileState.h"

#include <cmath>
#include <cstdio>

#include "app/TokenCutters.h"
#include "app/TokenParsing.h"
#include "platform/Cp1252.h"
#include "platform/NumberParse.h"

namespace zo {
namespace {

constexpr std::string_view kLangSpecifiers[] = {"DESCR_ITA", "DESCR_TED", "DESCR_SPA", "DESCR_FRA", "DESCR_ING",
                                                "QUERY_ITA", "QUERY_TED", "QUERY_SPA", "QUERY_FRA", "QUERY_ING"};
// Indexed by the language number, so 2 selects "DESCR_ING" and "QUERY_ING"; the order here must
// not be changed to match the list above.
constexpr std::string_view kLanguageSuffix[] = {"ITA", "TED", "ING", "FRA", "SPA"};

}  // namespace

TLdsCompileState::TLdsCompileState(TLdsTables& tables, std::string source, std::uint8_t language)
    : Tables(tables), source_(std::move(source)) {
  if (language < std::size(kLanguageSuffix)) {
    DescrSpecifier = "DESCR_" + std::string(kLanguageSuffix[language]);
    QuerySpecifier = "QUERY_" + std::string(kLanguageSuffix[language]);
  }
}

// The test for an empty specifier keeps an empty word from matching when no language is selected.
bool TLdsCompileState::IsDescription(std::string_view word) const {
  return word == "DESCRIPTION" || (!DescrSpecifier.empty() && word == DescrSpecifier);
}

bool TLdsCompileState::IsQuery(std::string_view word) const {
  return word == "QUERY" || (!QuerySpecifier.empty() && word == QuerySpecifier);
}

bool TLdsCompileState::ReadLine() {
  if (AtEnd()) return false;
  std::size_t end = source_.find_first_of("\r\n", next_);
  if (end == std::string::npos) end = source_.size();
  Line = Cp1252ToUtf8(std::string_view(source_.data() + next_, end - next_));
  // At a last line without an ending this lands one past the size, which AtEnd still accepts as
  // the end. For "A", CR, LF, "B" it gives 2, and the next line moves it to 3 so that the pair
  // counts as one ending.
  next_ = end + 1;
  if (end < source_.size() && source_[end] == '\r' && next_ < source_.size() && source_[next_] == '\n') ++next_;
  ++LineCount;
  return true;
}

void TLdsCompileState::Rewind() {
  next_ = 0;
  LineCount = 0;
}

void TLdsCompileState::LogLine(std::string_view text) {
  Log << text << '\n';
  Log.flush();
}

void TLdsCompileState::LogReadError(std::string_view section, std::string_view message) {
  LogLine("");
  LogLine("Errore durante la lettura di " + std::string(section) + ". Riga nø " + std::to_string(LineCount));
  LogLine("Errore: " + std::string(message));
}

void TLdsCompileState::LogDescError(std::string_view message) {
  LogLine("");
  LogLine("Errore nel file di descrizione. Riga nø " + std::to_string(LineCount));
  LogLine("Errore: " + std::string(message));
}

// Specifiers of the languages not selected are known here and answer false, so a reader skips them
// instead of failing.
bool TLdsCompileState::MatchLangKeyword(std::string_view word) {
  if (word.empty() || word.front() == '/') return false;
  for (std::string_view specifier : kLangSpecifiers)
    if (word == specifier) return false;
  LogDescError("Specificatore " + std::string(word) + " sconosciuto!");
  return true;
}

std::string LdsWord(std::string& text, bool upper, std::size_t maxLength) {
  std::string word;
  TakeWord(word, text, upper);
  return maxLength == std::string::npos ? word : CutLdsText(word, maxLength);
}

bool LdsNumber(std::string& text, double& value) {
  try {
    return ParseDouble(text, value);
  } catch (const ENumberOverflow&) {
    return false;
  }
}

bool LdsSingle(std::string& text, float& value) {
  try {
    return ParseSingle(text, value);
  } catch (const ENumberOverflow&) {
    return false;
  }
}

bool LdsInteger(std::string& text, std::int32_t& value) { return ParseInteger(text, value); }

// The three reads stand in separate statements because a joined && would stop at the first failure
// and leave the rest of the point in the line.
bool LdsPoint(std::string& text, TPoint3D& point) {
  const bool x = LdsNumber(text, point.x);
  const bool y = LdsNumber(text, point.y);
  const bool z = LdsNumber(text, point.z);
  return x && y && z;
}

bool LdsCount(std::string& text, double& count) {
  if (!LdsNumber(text, count)) return false;
  count = std::trunc(count);
  return true;
}

// The largest double has 309 digits before the point, so the buffer holds any finite count with
// its sign.
std::string LdsCountText(double count) {
  char text[400];
  std::snprintf(text, sizeof text, "%.0f", count);
  return text;
}

std::string LdsText(std::string_view text, std::size_t maxLength) { return CutLdsText(TrimText(text), maxLength); }

}  // namespace zo
