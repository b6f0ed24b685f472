#include "drawing/DxfBlock.h"

namespace zo {

TDxfBlock& TDxfBlockTable::NewPendingBlock() {
  slots_.resize(static_cast<std::size_t>(count_));  // drops a pending block that failed
  return *slots_.emplace_back(std::make_unique<TDxfBlock>());
}

void TDxfBlockTable::AcceptPendingBlock() {
  const TDxfBlock& block = *slots_.at(static_cast<std::size_t>(count_));
  byName_.emplace(block.Name, &block);  // the first block of a name wins
  ++count_;
}

const TDxfBlock* TDxfBlockTable::DxfFindBlock(std::string_view name) const {
  const auto found = byName_.find(name);
  return found == byName_.end() ? nullptr : found->second;
}

void TDxfBlockTable::Clear() {
  byName_.clear();
  slots_.clear();
  count_ = 0;
}

void TDxfBlockTable::Free() {
  Clear();
  slots_.shrink_to_fit();
}

}  // namespace zo
