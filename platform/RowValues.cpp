/*
 * Packs a row of values into one block of bytes and reads them back. A row is an array of
 * fixed-size cells, then the bytes that do not fit in them; a cell's raw_[1] holds either an
 * inline length or the marker kFollowing. Offsets count from the row's first cell, which readers
 * have to pass in, so a row can be copied elsewhere as plain bytes. TRowBuilder keeps cells and
 * following bytes apart until CopyTo joins them; Start comes first, because the number of cells is
 * part of each offset.
 */
#include "platform/RowValues.h"

#include <limits>
#include <stdexcept>

namespace zo {

TDateTime TValueCell::DateTime(const TValueCell* row) const {
  const int microsecond = Read<std::int16_t>(2);
  if (raw_[1] != kFollowing) return {Read<double>(kValueAt), microsecond};
  // The days come first, then the UTC offset, read with memcpy because nothing aligns them here.
  const char* const zoned = reinterpret_cast<const char*>(row) + Read<std::uint32_t>(kValueAt);
  double days = 0;
  std::int32_t utcOffset = 0;
  std::memcpy(&days, zoned, sizeof days);
  std::memcpy(&utcOffset, zoned + sizeof days, sizeof utcOffset);
  return {days, microsecond, utcOffset};
}

// The view points into the cell itself or into the row's block, so it must not outlive them.
std::string_view TValueCell::Bytes(const TValueCell* row) const {
  if (raw_[1] != kFollowing) return {reinterpret_cast<const char*>(raw_ + 2), raw_[1]};
  return {reinterpret_cast<const char*>(row) + Read<std::uint32_t>(8), Read<std::uint32_t>(4)};
}

TVariant TValueCell::Value(const TValueCell* row) const {
  switch (Type()) {
    case TVarType::Null: return {};
    case TVarType::Boolean: return Boolean();
    case TVarType::Integer: return Integer();
    case TVarType::Float: return Float();
    case TVarType::DateTime: return DateTime(row);
    case TVarType::String: return Bytes(row);
    case TVarType::Blob: {
      const std::string_view bytes = Bytes(row);
      return TBlob(bytes.begin(), bytes.end());
    }
  }
  return {};
}

std::size_t TValueCell::FollowingSize() const {
  if (raw_[1] != kFollowing) return 0;
  switch (Type()) {
    case TVarType::DateTime: return kZonedBytes;
    case TVarType::String:
    case TVarType::Blob: return Read<std::uint32_t>(4);
    default: return 0;
  }
}

// Works from the cells alone, as each tells the size of its following bytes: three cells, one with
// a 40-byte text outside it, give 3 * sizeof(TValueCell) + 40.
std::size_t RowBlockSize(const TValueCell* row, std::size_t count) {
  std::size_t size = count * sizeof(TValueCell);
  for (std::size_t i = 0; i < count; ++i) size += row[i].FollowingSize();
  return size;
}

void TRowBuilder::Start(std::size_t count) {
  cells_.assign(count, TValueCell());
  following_.clear();
}

void TRowBuilder::SetBoolean(std::size_t index, bool value) {
  SetScalar(index, TVarType::Boolean, static_cast<unsigned char>(value ? 1 : 0));
}

void TRowBuilder::SetDateTime(std::size_t index, TDateTime value) {
  Unset(index);
  TValueCell cell;
  cell.raw_[0] = static_cast<unsigned char>(TVarType::DateTime);
  cell.Write(2, static_cast<std::int16_t>(value.microsecond));
  if (value.utcOffset == kNoUtcOffset) {
    cell.Write(TValueCell::kValueAt, value.days);
  } else {
    char zoned[TValueCell::kZonedBytes];
    const auto utcOffset = static_cast<std::int32_t>(value.utcOffset);
    std::memcpy(zoned, &value.days, sizeof value.days);
    std::memcpy(zoned + sizeof value.days, &utcOffset, sizeof utcOffset);
    cell.raw_[1] = TValueCell::kFollowing;
    cell.Write(TValueCell::kValueAt, AppendFollowing({zoned, sizeof zoned}));
  }
  // Stored last: if AppendFollowing throws, no cell is left with an offset to bytes that were not
  // added.
  cells_[index] = cell;
}

void TRowBuilder::SetBytes(std::size_t index, TVarType type, std::string_view bytes) {
  Unset(index);
  TValueCell cell;
  cell.raw_[0] = static_cast<unsigned char>(type);
  // The inline length shares raw_[1] with the marker, so no length up to kInlineBytes may equal
  // kFollowing.
  if (bytes.size() <= TValueCell::kInlineBytes) {
    cell.raw_[1] = static_cast<unsigned char>(bytes.size());
    // An empty view may hold a null pointer, which memcpy must not be given.
    if (!bytes.empty()) std::memcpy(cell.raw_ + 2, bytes.data(), bytes.size());
  } else {
    cell.raw_[1] = TValueCell::kFollowing;
    // A size beyond 32 bits is cut here, but AppendFollowing then throws before the cell is
    // stored.
    cell.Write(4, static_cast<std::uint32_t>(bytes.size()));
    cell.Write(8, AppendFollowing(bytes));
  }
  cells_[index] = cell;
}

// Closes the gap left by a value's following bytes. With parts of 20, 30 and 10 bytes, dropping
// the second erases 30 at position 20; the third moves from 50 to 20 and the first stays. It has
// to run while the cell still holds the old value, whose size and offset it reads.
void TRowBuilder::DropFollowing(std::size_t index) {
  const std::size_t size = cells_[index].FollowingSize();
  if (size == 0) return;
  const TValueCell& dropped = cells_[index];
  const auto offset = dropped.Read<std::uint32_t>(dropped.FollowingOffsetAt());
  // Offsets include the cells but following_ does not, so their size is taken off.
  following_.erase(offset - cells_.size() * sizeof(TValueCell), size);
  // The bytes of the values set after it move down by as many.
  for (TValueCell& cell : cells_) {
    if (cell.FollowingSize() == 0) continue;
    const std::size_t at = cell.FollowingOffsetAt();
    const auto moved = cell.Read<std::uint32_t>(at);
    if (moved > offset) cell.Write(at, static_cast<std::uint32_t>(moved - size));
  }
  cells_[index] = {};
}

// Returns the place of the bytes counted from the row's start: with three cells and 20 bytes
// already following, 3 * sizeof(TValueCell) + 20. The limit is tested before the append, so a
// throw leaves following_ unchanged.
std::uint32_t TRowBuilder::AppendFollowing(std::string_view bytes) {
  const std::size_t offset = cells_.size() * sizeof(TValueCell) + following_.size();
  if (offset + bytes.size() > std::numeric_limits<std::uint32_t>::max())
    throw std::length_error("A row holds more than 4 GB");
  following_.append(bytes);
  return static_cast<std::uint32_t>(offset);
}

void TRowBuilder::Set(std::size_t index, const TVariant& value) {
  switch (value.Type()) {
    case TVarType::Null: SetNull(index); break;
    case TVarType::Boolean: SetBoolean(index, value.AsBoolean()); break;
    case TVarType::Integer: SetInteger(index, value.Integer()); break;
    case TVarType::Float: SetFloat(index, value.Float()); break;
    case TVarType::DateTime: SetDateTime(index, value.AsDateTime()); break;
    case TVarType::String: SetText(index, value.String()); break;
    case TVarType::Blob:
      SetBlob(index, {reinterpret_cast<const char*>(value.Blob().data()), value.Blob().size()});
      break;
  }
}

// The block needs room for as many bytes as RowBlockSize gives for these cells. The offsets stay
// valid in the copy because the following bytes land right behind the cells.
void TRowBuilder::CopyTo(void* block) const {
  if (cells_.empty()) return;
  auto* bytes = static_cast<char*>(block);
  std::memcpy(bytes, cells_.data(), cells_.size() * sizeof(TValueCell));
  std::memcpy(bytes + cells_.size() * sizeof(TValueCell), following_.data(), following_.size());
}

}  // namespace zo
