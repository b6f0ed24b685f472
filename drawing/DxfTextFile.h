#pragma once
// A DXF file read line by line through a large buffer. A line ends at a line
// feed; a carriage return right before it (or before the end of the file) is
// not part of the line. Lines longer than the limit are cut, the rest of the
// line is skipped.

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "drawing/DxfNumber.h"

namespace zo {

// The search for the line feed that ends a line, a word at a time. It is in
// the header so that the group reader can inline it: it runs for every line.
struct DxfLineFeed {
  static constexpr std::size_t kWordBytes = sizeof(std::uint64_t);

  // The eight bytes at p, the first one lowest.
  static std::uint64_t WordAt(const char* p) {
    std::uint64_t word = 0;
    if constexpr (std::endian::native == std::endian::little) {
      std::memcpy(&word, p, kWordBytes);
    } else {
      for (std::size_t i = 0; i < kWordBytes; ++i) word |= std::uint64_t{static_cast<unsigned char>(p[i])} << (8 * i);
    }
    return word;
  }

  // The first line feed in [from, end), or nullptr. Reads whole words: the
  // buffer searched has one word more than is ever filled.
  static const char* Find(const char* from, const char* end) {
    constexpr std::uint64_t kOnes = 0x0101010101010101;
    for (const char* p = from; p < end; p += kWordBytes) {
      const std::uint64_t x = WordAt(p) ^ (kOnes * '\n');
      // The lowest byte flagged is the first zero byte of x; higher flags may be false.
      const std::uint64_t zeros = (x - kOnes) & ~x & (kOnes * 0x80);
      if (zeros != 0) {
        const char* feed = p + std::countr_zero(zeros) / 8;
        return feed < end ? feed : nullptr;
      }
    }
    return nullptr;
  }
};

class TDxfTextFile {
 public:
  TDxfTextFile() = default;
  ~TDxfTextFile();
  TDxfTextFile(const TDxfTextFile&) = delete;
  TDxfTextFile& operator=(const TDxfTextFile&) = delete;

  bool Open(const std::filesystem::path& path);
  void Close();
  bool IsOpen() const { return fd_ >= 0; }

  // Back to the first character of the open file.
  void Rewind();

  // True when no character is left (or no file is open).
  bool AtEnd() { return begin_ == end_ && !Fill(); }

  // The next line, cut to `maxLength` characters; empty at the end of the file
  // or after a read error. The view stays valid until the next call.
  std::string_view ReadLine(std::size_t maxLength) {
    const char* start = buffer_.data() + begin_;
    const char* feed = DxfLineFeed::Find(start, buffer_.data() + end_);
    if (!feed) return ReadLineAcrossRefill(maxLength);
    // The common case: the whole line is in the buffer.
    std::size_t length = static_cast<std::size_t>(feed - start);
    begin_ += length + 1;
    if (length > 0 && start[length - 1] == '\r') --length;
    return {start, std::min(length, maxLength)};
  }

  // The next line when it is a group's code line of three columns, blanks
  // then digits, ending in "\n" or "\r\n": most files write their codes so.
  // `code` takes its value. Any other line is left unread and the answer is false.
  bool ReadThreeColumnCode(std::int32_t& code) {
    if (end_ - begin_ < kCodeColumns + 2) return false;
    const char* c = buffer_.data() + begin_;
    const std::size_t ending = c[3] == '\n' ? 1 : c[3] == '\r' && c[4] == '\n' ? 2 : 0;
    const std::uint64_t hundreds = DigitAt(c);
    const std::uint64_t tens = DigitAt(c + 1);
    const std::uint64_t units = DigitAt(c + 2);
    const bool blank0 = c[0] == ' ';
    const bool blank1 = blank0 & (c[1] == ' ');
    // One test of all three columns: the line is rarely other than this.
    if (ending == 0 || !((units <= 9) & ((tens <= 9) | blank1) & ((hundreds <= 9) | blank0))) return false;
    code = static_cast<std::int32_t>((blank0 ? 0 : hundreds) * 100 + (blank1 ? 0 : tens) * 10 + units);
    begin_ += kCodeColumns + ending;
    return true;
  }

  // The next line when it is a plain real, [-]digits[.digits] with at most
  // kDxfExactDigits digits and nothing else before its line feed: converted
  // in the same pass that finds its end, as DxfStrToFloat would convert it.
  // Any other line is left unread and the answer is false.
  bool ReadPlainRealLine(TDxfValue& value) {
    if (begin_ == end_) return false;
    // The scans need no bound: the byte after the filled part stops them.
    const char* start = buffer_.data() + begin_;
    const char* end = buffer_.data() + end_;
    const char* p = start;
    const bool negative = *p == '-';
    if (negative) ++p;
    std::uint64_t digits = 0;
    const char* integer = p;
    for (; DigitAt(p) <= 9; ++p) digits = digits * 10 + DigitAt(p);
    std::size_t digitCount = static_cast<std::size_t>(p - integer);
    std::size_t fractionDigits = 0;
    if (*p == '.') {
      const char* fraction = ++p;
      for (; DigitAt(p) <= 9; ++p) digits = digits * 10 + DigitAt(p);
      fractionDigits = static_cast<std::size_t>(p - fraction);
      digitCount += fractionDigits;
    }
    if (p == end || *p != '\n' || digitCount == 0 || digitCount > kDxfExactDigits) return false;
    const double magnitude = static_cast<double>(digits) / kDxfPowersOfTen[fractionDigits];
    const auto length = static_cast<std::size_t>(p - start);
    begin_ += length + 1;
    value = TDxfValue({start, length}, negative ? -magnitude : magnitude);
    return true;
  }

 private:
  static constexpr std::size_t kCodeColumns = 3;
  // Bytes past the filled part of the buffer: the feed search reads a word
  // beyond it, and the byte right after it stops the scans of digits.
  static constexpr std::size_t kScanPadding = DxfLineFeed::kWordBytes;
  static constexpr char kStopScan = '\0';

  // The value of the digit at p; above 9 for any other character.
  static std::uint64_t DigitAt(const char* p) { return static_cast<unsigned char>(*p) - std::uint64_t{'0'}; }

  bool Fill();  // false at the end of the file or on a read error
  // ReadLine when the line ends beyond the buffered characters.
  std::string_view ReadLineAcrossRefill(std::size_t maxLength);

  int fd_ = -1;
  std::vector<char> buffer_;
  std::size_t begin_ = 0;
  std::size_t end_ = 0;
  std::string straddling_;  // a line that crosses a buffer refill
};

}  // namespace zo
