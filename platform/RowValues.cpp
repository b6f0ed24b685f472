#include "platform/RowValues.h"

#include <limits>
#include <stdexcept>

namespace zo {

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
    case TVarType::DateTime: return DateTime();
    case TVarType::String: return Bytes(row);
    case TVarType::Blob: {
      const std::string_view bytes = Bytes(row);
      return TBlob(bytes.begin(), bytes.end());
    }
  }
  return {};
}

std::size_t TValueCell::FollowingSize() const {
  const bool following = (Type() == TVarType::String || Type() == TVarType::Blob) && raw_[1] == kFollowing;
  return following ? Read<std::uint32_t>(4) : 0;
}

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

void TRowBuilder::SetBytes(std::size_t index, TVarType type, std::string_view bytes) {
  TValueCell cell;
  cell.raw_[0] = static_cast<unsigned char>(type);
  if (bytes.size() <= TValueCell::kInlineBytes) {
    cell.raw_[1] = static_cast<unsigned char>(bytes.size());
    if (!bytes.empty()) std::memcpy(cell.raw_ + 2, bytes.data(), bytes.size());
  } else {
    const std::size_t offset = cells_.size() * sizeof(TValueCell) + following_.size();
    if (offset + bytes.size() > std::numeric_limits<std::uint32_t>::max())
      throw std::length_error("A row holds more than 4 GB");
    cell.raw_[1] = TValueCell::kFollowing;
    cell.Write(4, static_cast<std::uint32_t>(bytes.size()));
    cell.Write(8, static_cast<std::uint32_t>(offset));
    following_.append(bytes);
  }
  cells_[index] = cell;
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

void TRowBuilder::CopyTo(void* block) const {
  if (cells_.empty()) return;
  auto* bytes = static_cast<char*>(block);
  std::memcpy(bytes, cells_.data(), cells_.size() * sizeof(TValueCell));
  std::memcpy(bytes + cells_.size() * sizeof(TValueCell), following_.data(), following_.size());
}

}  // namespace zo
