/*
 * Orders UTF-8 texts and turns them into code points under a chosen case rule. The overloads
 * taking a TTextRule first cut trailing blanks, or pass decimal texts to their own comparison, and
 * then call the overloads taking a plain case rule. There a comparison splits three ways: Exact
 * works on bytes, Unicode goes through the ICU collator, and the other rules decode and lower both
 * texts one code point at a time. ICU failures surface as std::runtime_error.
 */
#include "platform/TextCompare.h"

#include <unicode/uchar.h>
#include <unicode/ucol.h>
#include <unicode/unorm2.h>
#include <unicode/ustring.h>

#include <cstdint>
#include <memory>
#include <stdexcept>

#include "platform/DecimalText.h"

namespace zo {
namespace {

// Reads one code point of UTF-8 (a malformed byte stands for itself).
char32_t NextComparedCodePoint(std::string_view text, std::size_t& pos) {
  const auto byte = static_cast<unsigned char>(text[pos++]);
  if (byte < 0x80) return byte;
  int extra = byte >= 0xF0 ? 3 : byte >= 0xE0 ? 2 : byte >= 0xC0 ? 1 : 0;
  // The longer the sequence, the fewer payload bits in its lead byte. C3 89 has extra = 1, so the
  // mask is 0x1F and the code becomes 3 << 6 | 9 = 0xC9.
  char32_t code = byte & (0x3F >> extra);
  // Only one byte is consumed for a stray continuation byte or a sequence cut off by the end of
  // the text, so a caller's loop still moves forward.
  if (extra == 0 || pos + extra > text.size()) return byte;
  for (int i = 0; i < extra; ++i) code = code << 6 | (static_cast<unsigned char>(text[pos++]) & 0x3F);
  return code;
}

// The lower-case letter of a capital of Latin-1 and Latin Extended-A.
char32_t LowerLatin(char32_t code) {
  if (code >= 'A' && code <= 'Z') return code + 32;
  if (code < 0xC0) return code;
  // 0xD7 is the multiplication sign, which sits among the capitals but has no lower case.
  if (code <= 0xDE) return code == 0xD7 ? code : code + 32;
  if (code == 0x178) return 0xFF;
  // Capitals and small letters alternate here, but which parity is the capital changes by block:
  // 0x100 goes to 0x101, 0x139 to 0x13A. Codes between the blocks, such as 0x130, 0x138 and 0x149,
  // stay as they are.
  const bool evenCapital = (code >= 0x100 && code <= 0x12F) || (code >= 0x132 && code <= 0x137) ||
                           (code >= 0x14A && code <= 0x177);
  const bool oddCapital = (code >= 0x139 && code <= 0x148) || (code >= 0x179 && code <= 0x17E);
  if ((evenCapital && code % 2 == 0) || (oddCapital && code % 2 == 1)) return code + 1;
  return code;
}

// Works only for rules that map one code point to one. Full folding may lengthen a text, so both
// callers branch off for Unicode before they get here.
char32_t Lower(char32_t code, TTextCase rule) {
  switch (rule) {
    case TTextCase::Exact:
    case TTextCase::Unicode: return code;
    case TTextCase::Ascii: return code >= 'A' && code <= 'Z' ? code + 32 : code;
    case TTextCase::Latin: return LowerLatin(code);
    case TTextCase::Lower: return static_cast<char32_t>(u_tolower(static_cast<UChar32>(code)));
  }
  return code;
}

void Check(UErrorCode status) {
  if (U_FAILURE(status)) throw std::runtime_error(std::string("ICU: ") + u_errorName(status));
}

// The collation of the PostgreSQL schemas ("und-u-ks-level2"), opened once;
// comparing through it does not change it.
const UCollator& ServerCollator() {
  // A failed open throws out of the initializer, so the next call tries again.
  static const std::unique_ptr<UCollator, decltype(&ucol_close)> collator = [] {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<UCollator, decltype(&ucol_close)> opened(ucol_open("und-u-ks-level2", &status), &ucol_close);
    Check(status);
    return opened;
  }();
  return *collator;
}

// The first call only measures and reports a buffer overflow, which is why status is reset before
// the second. Malformed input becomes U+FFFD.
std::u16string Utf16(std::string_view text) {
  UErrorCode status = U_ZERO_ERROR;
  int32_t length = 0;
  u_strFromUTF8WithSub(nullptr, 0, &length, text.data(), static_cast<int32_t>(text.size()), 0xFFFD, nullptr, &status);
  std::u16string result(static_cast<std::size_t>(length), u'\0');
  status = U_ZERO_ERROR;
  u_strFromUTF8WithSub(result.data(), length, nullptr, text.data(), static_cast<int32_t>(text.size()), 0xFFFD,
                       nullptr, &status);
  Check(status);
  return result;
}

std::u16string Normalized(const UNormalizer2* form, const std::u16string& text) {
  UErrorCode status = U_ZERO_ERROR;
  const int32_t length = unorm2_normalize(form, text.data(), static_cast<int32_t>(text.size()), nullptr, 0, &status);
  std::u16string result(static_cast<std::size_t>(length), u'\0');
  status = U_ZERO_ERROR;
  unorm2_normalize(form, text.data(), static_cast<int32_t>(text.size()), result.data(), length, &status);
  Check(status);
  return result;
}

std::u16string CaseFolded(const std::u16string& text) {
  UErrorCode status = U_ZERO_ERROR;
  const int32_t length =
      u_strFoldCase(nullptr, 0, text.data(), static_cast<int32_t>(text.size()), U_FOLD_CASE_DEFAULT, &status);
  std::u16string result(static_cast<std::size_t>(length), u'\0');
  status = U_ZERO_ERROR;
  u_strFoldCase(result.data(), length, text.data(), static_cast<int32_t>(text.size()), U_FOLD_CASE_DEFAULT, &status);
  Check(status);
  return result;
}

// Full case folding between decomposition and composition, so that a folded
// accent finds its letter again.
std::u32string FoldedCodePoints(std::string_view text) {
  UErrorCode status = U_ZERO_ERROR;
  const UNormalizer2* nfd = unorm2_getNFDInstance(&status);
  const UNormalizer2* nfc = unorm2_getNFCInstance(&status);
  Check(status);
  const std::u16string folded = Normalized(nfc, CaseFolded(Normalized(nfd, Utf16(text))));
  std::u32string codes;
  for (std::size_t i = 0; i < folded.size(); ++i) {
    char32_t code = folded[i];
    // Joins a surrogate pair: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
    if (code >= 0xD800 && code <= 0xDBFF && i + 1 < folded.size())
      code = 0x10000 + ((code - 0xD800) << 10) + (folded[++i] - 0xDC00);
    codes.push_back(code);
  }
  return codes;
}

}  // namespace

std::u32string CodePoints(std::string_view text, TTextCase rule) {
  if (rule == TTextCase::Unicode) return FoldedCodePoints(text);
  std::u32string codes;
  for (std::size_t pos = 0; pos < text.size();) codes.push_back(Lower(NextComparedCodePoint(text, pos), rule));
  return codes;
}

int CompareText(std::string_view a, std::string_view b, TTextCase rule) {
  // The byte order of valid UTF-8 is also its code point order, so nothing needs decoding.
  if (rule == TTextCase::Exact) {
    const int result = a.compare(b);
    return result < 0 ? -1 : result > 0 ? 1 : 0;
  }
  if (rule == TTextCase::Unicode) {
    UErrorCode status = U_ZERO_ERROR;
    const UCollationResult result = ucol_strcollUTF8(&ServerCollator(), a.data(), static_cast<int32_t>(a.size()),
                                                     b.data(), static_cast<int32_t>(b.size()), &status);
    Check(status);
    return result == UCOL_LESS ? -1 : result == UCOL_GREATER ? 1 : 0;
  }
  // Each text has its own position, since letters that lower to the same code may differ in byte
  // length.
  std::size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    const char32_t x = Lower(NextComparedCodePoint(a, i), rule);
    const char32_t y = Lower(NextComparedCodePoint(b, j), rule);
    if (x != y) return x < y ? -1 : 1;
  }
  // One text is a prefix of the other under the rule, and the shorter sorts first.
  if (i < a.size()) return 1;
  if (j < b.size()) return -1;
  return 0;
}

namespace {

// The result is a view into the caller's text; a text of blanks alone becomes empty.
std::string_view Compared(std::string_view text, const TTextRule& rule) {
  if (!rule.trailingBlanksIgnored) return text;
  const auto last = text.find_last_not_of(' ');
  return text.substr(0, last == std::string_view::npos ? 0 : last + 1);
}

}  // namespace

int CompareText(std::string_view a, std::string_view b, const TTextRule& rule) {
  if (rule.decimalNumbers) return CompareDecimalText(a, b);
  return CompareText(Compared(a, rule), Compared(b, rule), rule.textCase);
}

// Cuts the same blanks as CompareText, so 'ab   ' and 'ab' give the same codes.
std::u32string CodePoints(std::string_view text, const TTextRule& rule) {
  return CodePoints(Compared(text, rule), rule.textCase);
}

}  // namespace zo
