#include "lisp/LvTextIndex.h"

#include "lisp/LvText.h"

#include <algorithm>
#include <iterator>

namespace zo {
namespace {

constexpr std::size_t kBytesBetweenMarks = 256;

bool IsContinuationByte(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

bool IsAscii(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char byte) { return static_cast<unsigned char>(byte) < 0x80; });
}

}  // namespace

TLvTextIndex::TLvTextIndex(std::string_view utf8) : ascii_(IsAscii(utf8)) {
  marks_.push_back({0, 0});
  if (ascii_) {
    marks_.push_back({utf8.size(), utf8.size()});
    return;
  }
  // A mark never falls inside a character: the decoder begins afresh at
  // every byte that does not continue one, so the parts decode as the whole.
  for (std::size_t byte = 0; byte < utf8.size();) {
    std::size_t end = std::min(byte + kBytesBetweenMarks, utf8.size());
    while (end < utf8.size() && IsContinuationByte(utf8[end])) ++end;
    marks_.push_back({end, marks_.back().unit + Utf16Length(utf8.substr(byte, end - byte))});
    byte = end;
  }
}

std::string TLvTextIndex::Substr(std::string_view utf8, std::size_t start, std::size_t count) const {
  if (start >= Length() || count == 0) return {};
  const std::size_t end = start + std::min(count, Length() - start);
  if (ascii_) return std::string(utf8.substr(start, end - start));
  // The part lies between the last mark at or before its start and the
  // first at or after its end.
  const auto after = std::upper_bound(marks_.begin(), marks_.end(), start,
                                      [](std::size_t unit, const TMark& mark) { return unit < mark.unit; });
  const TMark& from = *std::prev(after);
  const TMark& to = *std::lower_bound(after, marks_.end(), end,
                                      [](const TMark& mark, std::size_t unit) { return mark.unit < unit; });
  return Utf16Substr(utf8.substr(from.byte, to.byte - from.byte), start - from.unit, end - start);
}

}  // namespace zo
