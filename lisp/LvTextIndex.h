#pragma once
// TLvTextIndex: where the UTF-16 code units of a long UTF-8 text begin, a
// mark every few hundred bytes, so that the length of the text costs nothing
// and a part of it costs the part, not the text before it.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace zo {

class TLvTextIndex {
 public:
  explicit TLvTextIndex(std::string_view utf8);

  // The size in bytes of the text indexed.
  std::size_t Bytes() const { return marks_.back().byte; }
  // Utf16Length of the text.
  std::size_t Length() const { return marks_.back().unit; }
  // Utf16Substr of the text, which must be the one indexed.
  std::string Substr(std::string_view utf8, std::size_t start, std::size_t count) const;

 private:
  // A byte that begins a character and the code units before it.
  struct TMark {
    std::size_t byte;
    std::size_t unit;
  };
  bool ascii_ = true;
  // From the start of the text to its end; only the two for ASCII.
  std::vector<TMark> marks_;
};

}  // namespace zo
