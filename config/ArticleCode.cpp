/*
 * Builds article codes from a set of chosen value indexes and takes such codes apart. To build
 * one, the set is applied to the engine, available attributes with a real value are gathered,
 * sorted by weight and joined by commas without repeats. A separate path looks up the value codes
 * of the set and picks main, body and lamp from them, as four-character codes or as full texts.
 * Attribute numbers start at 1, so array accesses subtract 1, and 0 means that no attribute was
 * found.
 */
#include "config/ArticleCode.h"

#include <algorithm>
#include <optional>

#include "app/TokenCutters.h"
#include "app/data/TextCase.h"
#include "config/LdsAvailability.h"
#include "platform/Cp1252.h"

namespace zo {
namespace {

constexpr std::size_t kMaxCodeParts = 5;

// NextAttrib is one past the last attribute in use, hence the strict comparison.
bool IsCodeAttrib(const TLdsTables& tables, int n) { return n > 0 && n < tables.Counts.NextAttrib && n <= kLdsMaxAttribs; }

std::int32_t SetEntry(const TValueIndexSet& set, int n) { return set[static_cast<std::size_t>(n - 1)]; }

// The first four characters, blanks filling a shorter code.
std::string Code4(std::string_view text) {
  std::string code = Utf8Substr(text, 0, 4);
  // The cut above leaves at most four characters, so the subtraction cannot wrap; "AB" becomes
  // "AB" and two blanks.
  code.append(4 - Utf8Length(code), ' ');
  return code;
}

// The first attribute from `from` on of the kind; with `chosen`, only one
// whose set entry is a value number; with `unlike`, only one of another text.
int FirstOfKind(const TValueCodes& codes, const TValueIndexSet& set, std::uint8_t kind, bool chosen, int from = 2,
                const std::string* unlike = nullptr) {
  for (int n = from; n <= kLdsMaxAttribs; ++n) {
    const TValueCodeEntry& entry = codes[static_cast<std::size_t>(n - 1)];
    if (entry.Kind != kind || (chosen && SetEntry(set, n) <= 0)) continue;
    if (unlike != nullptr && entry.Code == *unlike) continue;
    return n;
  }
  return 0;
}

// n must be at least 1: a 0 from FirstOfKind has to be ruled out before the call.
const std::string& CodeOf(const TValueCodes& codes, int n) { return codes[static_cast<std::size_t>(n - 1)].Code; }

}  // namespace

// Empty both for a number out of range and when the table gives no value for the set's entry, so
// callers need just one test.
std::optional<std::string> ValueText(const TLdsTables& tables, const TValueIndexSet& set, int n) {
  if (n < 1 || n > kLdsMaxAttribs) return std::nullopt;
  std::string text;
  std::uint8_t flag = 0;
  if (!GetAttribValue(tables, n, set[static_cast<std::size_t>(n - 1)], text, flag)) return std::nullopt;
  return text;
}

bool IsAttribAvailableFor(TConfigEngine& engine, const TValueIndexSet& set, int n) {
  const TLdsTables& tables = engine.Tables();
  // The lambda answers questions about other attributes from this same set.
  return IsAttribAvailableBy(engine, n, [&tables, &set](int m) { return ValueText(tables, set, m); });
}

bool HasCountableValue(const TLdsTables& tables, const TValueIndexSet& set, int n) {
  if (!IsCodeAttrib(tables, n)) return false;
  switch (tables.Attrib(n).Kind) {
    case kAttribGroupStart:
    case kAttribMisura:
    case kAttribTesto:
      return true;
    case kAttribListino:
    case kAttribSorgente:
    case kAttribStruttura: {
      // The comparison is exact, in capitals; a missing text counts as no value, just like the two
      // words for none.
      const std::optional<std::string> text = ValueText(tables, set, n);
      return text && *text != "NESSUNO" && *text != "NESSUNA";
    }
    default:
      return false;
  }
}

std::int64_t AttribWeightKey(const TLdsTables& tables, int n) {
  const std::int64_t priority = n >= 1 && n <= kLdsMaxAttribs ? tables.Attrib(n).Priority : 0;
  // Priority decides first and the lower number breaks ties, as long as n stays within 1 to 1000.
  // Priority 3 gives 3988 for attribute 12 and 3995 for attribute 5, both above the 2999 of
  // attribute 1 at priority 2. Negative priorities count as 0.
  return std::max<std::int64_t>(priority, 0) * 1000 + (1000 - n);
}

// The larger key compares as smaller, so sorting puts the heaviest attribute first.
int CompareSortKeys(std::int64_t first, std::int64_t second) {
  if (first == second) return 0;
  return first > second ? -1 : 1;
}

void SortAttribsByWeight(const TLdsTables& tables, std::vector<int>& attribs) {
  std::vector<std::pair<std::int64_t, int>> keyed;
  keyed.reserve(attribs.size());
  for (const int n : attribs) keyed.emplace_back(AttribWeightKey(tables, n), n);
  std::sort(keyed.begin(), keyed.end(),
            [](const auto& a, const auto& b) { return CompareSortKeys(a.first, b.first) < 0; });
  for (std::size_t k = 0; k < keyed.size(); ++k) attribs[k] = keyed[k].second;
}

std::string GetArticleCode(TConfigEngine& engine, const TValueIndexSet& set) {
  ApplyValueIndexes(engine, set);
  const TLdsTables& tables = engine.Tables();
  std::vector<int> candidates;
  for (int n = 1; n < tables.Counts.NextAttrib && n <= kLdsMaxAttribs; ++n) {
    if (!IsAttribAvailableFor(engine, set, n) || !HasCountableValue(tables, set, n)) continue;
    const std::uint8_t kind = tables.Attrib(n).Kind;
    // Of the kinds with a countable value, just these two enter the code. Testing the text here is
    // what lets the loop below dereference it unchecked.
    if ((kind == kAttribListino || kind == kAttribSorgente) && ValueText(tables, set, n)) candidates.push_back(n);
  }
  SortAttribsByWeight(tables, candidates);
  std::string code;
  std::vector<std::string> taken;
  for (const int n : candidates) {
    const std::string text(TrimText(*ValueText(tables, set, n)));
    const std::string key = UpperCase(text);
    // Repeats are found on trimmed capitals, but the code keeps the first spelling: "AB12", "ab12"
    // and "LED" give "AB12,LED". This test precedes the limit, so a repeat takes up no part.
    if (std::find(taken.begin(), taken.end(), key) != taken.end()) continue;
    if (taken.size() == kMaxCodeParts) break;
    if (!taken.empty()) code += ",";
    code += text;
    taken.push_back(key);
  }
  return code;
}

TArticleCodeParts SplitArticleCode(std::string_view code) {
  TArticleCodeParts parts;
  const std::string text = CutLdsText(code, 80);
  char separator = '\0';
  // The order of this list decides, not the position in the text: "A+B.C" is split at the point,
  // and First becomes "A+B".
  for (const char candidate : {'.', ',', '+'}) {
    if (text.find(candidate) != std::string::npos) {
      separator = candidate;
      break;
    }
  }
  if (separator == '\0') {
    // A bare code of four characters serves as First and Third; any other length leaves the parts
    // unset.
    if (Utf8Length(text) == 4) parts.First = parts.Third = text;
    return parts;
  }
  const std::size_t first = text.find(separator);
  parts.First = text.substr(0, first);
  const std::string rest = text.substr(first + 1);
  const std::size_t second = rest.find(separator);
  // Later separators stay in Third: "A.B.C.D" gives "A", "B" and "C.D". With a single separator
  // only First is filled.
  if (second != std::string::npos) {
    parts.Second = rest.substr(0, second);
    parts.Third = rest.substr(second + 1);
  }
  return parts;
}

TMainBodyLamp GetMainBodyLampCodes(const TLdsTables& tables, const TValueIndexSet& set) {
  TMainBodyLamp result;
  TValueCodes codes;
  GetValueCodes(tables, set, codes);
  // Rule-based tables fill Main alone, cut to four characters but not padded.
  if (tables.Header.RuleBased == 1) {
    int main = FindAttrib(tables, "LINEA");
    if (main == 0) main = FirstFlaggedAttrib(tables);
    result.Main = Utf8Substr(CodeOf(codes, main), 0, 4);
    return result;
  }
  int main = FirstFlaggedAttrib(tables);
  // When the flagged attribute is of another kind, the first chosen one of the list kind, from
  // attribute 1 on, takes its place.
  if (codes[static_cast<std::size_t>(main - 1)].Kind != kAttribListino)
    main = FirstOfKind(codes, set, kAttribListino, true, 1);
  const std::string mainCode = main == 0 ? std::string() : Utf8Substr(CodeOf(codes, main), 0, 4);
  const int body = FirstOfKind(codes, set, kAttribListino, true, 2, &mainCode);
  // Unlike the body, the lamp need not have a positive entry in the set.
  const int lamp = FirstOfKind(codes, set, kAttribSorgente, false);
  if (!mainCode.empty()) result.Main = Code4(mainCode);
  result.Body = body == 0 ? "0000" : Code4(CodeOf(codes, body));
  // "NESSUNO" and "NESSUNA" have already been cut to these four letters.
  if (result.Body == "NESS") result.Body = "0000";
  result.Lamp = lamp == 0 || CodeOf(codes, lamp).empty() ? "0000" : Code4(CodeOf(codes, lamp));
  return result;
}

// Gives the texts uncut and unpadded. On false, Main may already be set, so callers should rely on
// the result and not on the texts.
bool GetMainBodyLampCodeTexts(const TLdsTables& tables, const TValueIndexSet& set, TMainBodyLamp& texts) {
  texts = TMainBodyLamp{};
  TValueCodes codes;
  GetValueCodes(tables, set, codes);
  texts.Main = CodeOf(codes, FirstFlaggedAttrib(tables));
  if (texts.Main.empty() || codes[0].Kind != kAttribListino) return false;
  // No text is excluded here, so the body may repeat the main one.
  const int body = FirstOfKind(codes, set, kAttribListino, true);
  texts.Body = body == 0 ? "0000" : CodeOf(codes, body);
  if (texts.Body == "NESSUNO" || texts.Body == "NESSUNA" || texts.Body == "N_A") texts.Body = "0000";
  const int lamp = FirstOfKind(codes, set, kAttribSorgente, false);
  texts.Lamp = lamp == 0 || CodeOf(codes, lamp).empty() ? "0000" : CodeOf(codes, lamp);
  return true;
}

}  // namespace zo
