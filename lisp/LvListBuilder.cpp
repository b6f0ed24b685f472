#include "lisp/LvListBuilder.h"

#include "lisp/LvCellMemoryManager.h"

namespace zo {

TLvListBuilder::TLvListBuilder(TLvCellMemoryManager& manager)
    : manager_(manager), head_(manager.NewTempCell(TLvTag::List)) {}

TLvCell* TLvListBuilder::NextLink() {
  if (last_ == nullptr) {
    last_ = head_;
  } else {
    TLvCell* link = manager_.NewTempCell(TLvTag::ListChain);
    last_->SetCdr(link);
    last_ = link;
  }
  return last_;
}

void TLvListBuilder::AppendCopy(const TLvCell* item) {
  TLvCell* link = NextLink();
  if (item == nullptr) return;
  TLvCell* element = manager_.NewTempCell(TLvTag::Nil);
  CopyCell(&manager_, item, element);
  link->SetCar(element);
}

void TLvListBuilder::AppendCell(TLvCell* item) { NextLink()->SetCar(item); }

}  // namespace zo
