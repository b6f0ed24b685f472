// The candidate lists of the module combinations against their ordering
// done literally on texts: each module after the first keyed by the text
// code + "-" + length + "-" + place and sorted without case.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "ConfRuleFixture.h"
#include "config/CombineRecordLists.h"
#include "config/ModuleCombination.h"
#include "lisp/LvCellMemoryManager.h"

namespace zo::test {
namespace {

using conf_builtins::TCombineRec;
using conf_builtins::TModuleText;

std::vector<std::string> SplitAtHyphens(const std::string& text) {
  std::vector<std::string> pieces(1);
  for (const char c : text) {
    if (c == '-')
      pieces.emplace_back();
    else
      pieces.back() += c;
  }
  return pieces;
}

std::string JoinWithHyphens(const std::vector<std::string>& pieces) {
  std::string text;
  for (std::size_t i = 0; i < pieces.size(); ++i) text += (i > 0 ? "-" : "") + pieces[i];
  return text;
}

// ASCII letters compared as capitals, every other byte as it is.
bool LessAsCapitals(const std::string& x, const std::string& y) {
  const auto upper = [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte >= 'a' && byte <= 'z' ? byte - 32 : byte;
  };
  return std::lexicographical_compare(x.begin(), x.end(), y.begin(), y.end(),
                                      [&](char a, char b) { return upper(a) < upper(b); });
}

struct TextOrder {
  std::vector<std::string> lengths, codes;
};

// The lengths and codes texts of a line as found, ordered as the texts say.
TextOrder OrderedByText(const std::string& lengthsText, const std::string& codesText) {
  const std::vector<std::string> lengths = SplitAtHyphens(lengthsText), codes = SplitAtHyphens(codesText);
  struct Pair {
    std::string key, code, length;
  };
  std::vector<Pair> pairs;
  for (std::size_t i = 1; i < lengths.size(); ++i)
    pairs.push_back({codes[i] + "-" + lengths[i] + "-" + std::to_string(i), codes[i], lengths[i]});
  std::sort(pairs.begin(), pairs.end(), [](const Pair& x, const Pair& y) { return LessAsCapitals(x.key, y.key); });
  TextOrder ordered{{lengths[0]}, {codes[0]}};
  for (const Pair& pair : pairs) {
    ordered.lengths.push_back(pair.length);
    ordered.codes.push_back(pair.code);
  }
  ordered.codes.insert(ordered.codes.end(), codes.begin() + static_cast<std::ptrdiff_t>(lengths.size()), codes.end());
  return ordered;
}

const TLvCell* Element(const TLvCell* list, int n) {
  for (; n > 0; --n) list = TLvCell::Cdr(list);
  return TLvCell::Car(list);
}

std::vector<std::string> ListTexts(const TLvCell* list) {
  std::vector<std::string> texts;
  for (; !IsNil(list); list = TLvCell::Cdr(list)) texts.push_back(TLvCell::AsText(TLvCell::Car(list)));
  return texts;
}

// The REAL elements of a list; NaN for an element of another tag.
std::vector<double> ListNumbers(const TLvCell* list) {
  std::vector<double> numbers;
  for (; !IsNil(list); list = TLvCell::Cdr(list)) {
    const TLvCell* number = TLvCell::Car(list);
    numbers.push_back(number->IsType(TLvTag::Real) ? TLvCell::AsFloat(number) : std::nan(""));
  }
  return numbers;
}

TModuleText TextModule(const char* length, const char* code) { return {length, std::stod(length), code}; }

struct TextLine {
  const char* what;
  std::vector<TModuleText> modules;
  std::vector<std::uint8_t> line;  // module numbers
};

const TextLine kTextLines[] = {
    // Ties without case go by the place as text: 10 and 11 before 2.
    {"codes alike but for case past the ninth place",
     {TextModule("560", "S"), TextModule("600", "m"), TextModule("600", "M")},
     {0, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2}},
    // Code pieces shift against the lengths; the pieces beyond stay last.
    {"codes that hold a \"-\"",
     {TextModule("600", "a-b"), TextModule("1200", "c"), TextModule("300", "d-e")},
     {0, 2, 1, 1, 2}},
    // "M1 -" sorts before "M1-", "M1a-" after it.
    {"a code that begins others", {TextModule("600", "F"), TextModule("700", "M1"), TextModule("700", "M1 "), TextModule("700", "M1a"),
                                   TextModule("700", "M1!")},
     {0, 1, 3, 2, 4, 1}},
    // 1400 before 56 before 560 before 5600; "z" as "Z" before "_", then
    // the bytes of "Ä".
    {"lengths that begin others and bytes around the letters",
     {TextModule("600", "Q"), TextModule("56", "x"), TextModule("560", "x"), TextModule("1400", "x"), TextModule("5600", "X"),
      TextModule("700", "_"), TextModule("700", "\xC3\x84"), TextModule("700", "z")},
     {0, 7, 6, 5, 4, 3, 2, 1, 3}},
    {"no module after the first", {TextModule("600", "A")}, {0}},
    {"no module", {}, {}},
};

class ConfCombineRecordListsTest : public ConfRuleTest {};

TEST_F(ConfCombineRecordListsTest, ModulesAfterTheFirstAreOrderedAsTheirTextsSort) {
  for (const TextLine& c : kTextLines) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> lengths, codes;
    double sum = 0;
    for (const std::uint8_t module : c.line) {
      lengths.push_back(c.modules[module].length);
      codes.push_back(c.modules[module].code);
      sum += *c.modules[module].lengthValue;
    }
    const auto count = static_cast<std::int32_t>(c.line.size());
    const TCombineRec rec{0, static_cast<std::uint32_t>(count), sum, count, sum - 5000, std::abs(sum - 5000)};
    const conf_builtins::TModuleCombinations found{c.modules, c.line, {rec}, 0};
    conf_builtins::TCombineRecordLists lists(core.CMM(), found, 40);
    const TLvCell* list = lists.List(rec);

    const TextOrder expected = OrderedByText(JoinWithHyphens(lengths), JoinWithHyphens(codes));
    std::vector<double> numbers;
    for (const std::string& piece : expected.lengths) numbers.push_back(piece.empty() ? 0.0 : std::stod(piece));
    EXPECT_EQ(ListNumbers(Element(list, 0)), numbers);
    EXPECT_EQ(ListTexts(Element(list, 1)), expected.codes);
    EXPECT_EQ(TLvCell::AsText(Element(list, 2)), JoinWithHyphens(expected.lengths));
    EXPECT_EQ(TLvCell::AsText(Element(list, 3)), JoinWithHyphens(expected.codes));
    EXPECT_EQ(TLvCell::AsFloat(Element(list, 4)), sum + 40);
    EXPECT_EQ(TLvCell::AsFloat(Element(list, 5)), sum - 5000);
    EXPECT_EQ(TLvCell::AsInteger(Element(list, 6)), count);
  }
}

}  // namespace
}  // namespace zo::test
