#pragma once
// The compact form of a memory table's rows: a 12-byte cell a value, with
// texts and blobs of up to 10 bytes inside their cell and longer ones after
// the row's cells, in the same block, as the date and UTC offset of a
// date-time with a zone. A row then costs little more than its data, and a
// row is made or read without a heap allocation a value.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Variant.h"

namespace zo {

class TValueCell {
 public:
  TVarType Type() const { return static_cast<TVarType>(raw_[0]); }
  bool IsNull() const { return Type() == TVarType::Null; }
  // The value of a Boolean, Integer or Float cell.
  bool Boolean() const { return raw_[kValueAt] != 0; }
  std::int64_t Integer() const { return Read<std::int64_t>(kValueAt); }
  double Float() const { return Read<double>(kValueAt); }
  // The value of a DateTime cell, the bytes of a String or Blob cell; `row`
  // is the first cell of its row.
  TDateTime DateTime(const TValueCell* row) const;
  std::string_view Bytes(const TValueCell* row) const;
  TVariant Value(const TValueCell* row) const;
  // Bytes the cell keeps after its row's cells (0 for a value inside it).
  std::size_t FollowingSize() const;

 private:
  friend class TRowBuilder;
  static constexpr std::uint8_t kFollowing = 0xFF;  // size byte of bytes after the cells
  static constexpr std::size_t kInlineBytes = 10;
  static constexpr std::size_t kValueAt = 4;
  // The date and UTC offset of a date-time with a zone, after the cells.
  static constexpr std::size_t kZonedBytes = sizeof(double) + sizeof(std::int32_t);
  // Where the offset of the bytes kept after the cells is.
  std::size_t FollowingOffsetAt() const { return Type() == TVarType::DateTime ? kValueAt : 8; }

  template <typename T>
  T Read(std::size_t at) const {
    T value;
    std::memcpy(&value, raw_ + at, sizeof value);
    return value;
  }
  template <typename T>
  void Write(std::size_t at, T value) {
    std::memcpy(raw_ + at, &value, sizeof value);
  }

  // [0] kind, then either the value at [4]; or a date-time's microseconds at
  // [2] with its date at [4], or, with a zone, kFollowing at [1] and the
  // offset of its date and UTC offset from the row's first cell at [4]; or
  // the size of inline bytes at [1] and the bytes from [2]; or kFollowing at
  // [1], the size at [4] and the offset from the row's first cell at [8].
  alignas(4) unsigned char raw_[12] = {};
};
static_assert(sizeof(TValueCell) == 12);

// The values of a stored row, read as TVariant.
class TRowValues {
 public:
  class TIterator {
   public:
    // Yields values, not references: a forward range, read once by older algorithms.
    using iterator_concept = std::forward_iterator_tag;
    using iterator_category = std::input_iterator_tag;
    using value_type = TVariant;
    using difference_type = std::ptrdiff_t;
    TIterator() = default;
    TIterator(const TValueCell* row, std::size_t index) : row_(row), index_(index) {}
    TVariant operator*() const { return row_[index_].Value(row_); }
    TIterator& operator++() {
      ++index_;
      return *this;
    }
    TIterator operator++(int) {
      TIterator before = *this;
      ++index_;
      return before;
    }
    friend bool operator==(const TIterator&, const TIterator&) = default;

   private:
    const TValueCell* row_ = nullptr;
    std::size_t index_ = 0;
  };

  TRowValues() = default;
  TRowValues(const TValueCell* row, std::size_t count) : row_(row), count_(count) {}

  std::size_t size() const { return count_; }
  bool empty() const { return count_ == 0; }
  TVariant operator[](std::size_t index) const { return row_[index].Value(row_); }
  const TValueCell& Cell(std::size_t index) const { return row_[index]; }
  std::string_view Bytes(std::size_t index) const { return row_[index].Bytes(row_); }
  TDateTime DateTime(std::size_t index) const { return row_[index].DateTime(row_); }
  TIterator begin() const { return {row_, 0}; }
  TIterator end() const { return {row_, count_}; }

 private:
  const TValueCell* row_ = nullptr;
  std::size_t count_ = 0;
};

// Bytes of a stored row's block: its cells and the bytes that follow them.
std::size_t RowBlockSize(const TValueCell* row, std::size_t count);

// A row put together value by value, then copied whole into its block.
class TRowBuilder {
 public:
  // Starts a row of `count` Null values.
  void Start(std::size_t count);
  std::size_t Count() const { return cells_.size(); }

  void SetNull(std::size_t index) {
    Unset(index);
    cells_[index] = {};
  }
  void SetBoolean(std::size_t index, bool value);
  void SetInteger(std::size_t index, std::int64_t value) { SetScalar(index, TVarType::Integer, value); }
  void SetFloat(std::size_t index, double value) { SetScalar(index, TVarType::Float, value); }
  void SetDateTime(std::size_t index, TDateTime value);
  void SetText(std::size_t index, std::string_view text) { SetBytes(index, TVarType::String, text); }
  void SetBlob(std::size_t index, std::string_view bytes) { SetBytes(index, TVarType::Blob, bytes); }
  void Set(std::size_t index, const TVariant& value);

  // Bytes the row's block takes; CopyTo fills that many.
  std::size_t BlockSize() const { return cells_.size() * sizeof(TValueCell) + following_.size(); }
  void CopyTo(void* block) const;

 private:
  template <typename T>
  void SetScalar(std::size_t index, TVarType type, T value) {
    Unset(index);
    TValueCell cell;
    cell.raw_[0] = static_cast<unsigned char>(type);
    cell.Write(TValueCell::kValueAt, value);
    cells_[index] = cell;
  }
  void SetBytes(std::size_t index, TVarType type, std::string_view bytes);
  // Takes out the bytes the value at `index` keeps after the cells, so that a
  // value set again leaves none behind: a row's block is then as big as its
  // cells say, the size its space is given back with.
  void Unset(std::size_t index) {
    if (cells_[index].raw_[1] == TValueCell::kFollowing) DropFollowing(index);
  }
  void DropFollowing(std::size_t index);
  // Appends bytes after the cells; returns their offset from the row's first cell.
  std::uint32_t AppendFollowing(std::string_view bytes);

  std::vector<TValueCell> cells_;
  std::string following_;
};

}  // namespace zo
