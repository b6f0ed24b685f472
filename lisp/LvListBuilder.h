#pragma once
// Builds a new LIST of the temporary pool position by position, keeping its
// last link so that appending stays cheap. It starts as an empty LIST (a
// head without an element); the first position fills the head. Inline:
// every list a built-in makes, and every argument list compiled code hands
// to one, is built here.

#include "lisp/LvCell.h"
#include "lisp/LvCellMemoryManager.h"

namespace zo {

class TLvListBuilder {
 public:
  explicit TLvListBuilder(TLvCellMemoryManager& manager)
      : manager_(manager), head_(manager.NewTempCell(TLvTag::List)) {}

  // A new position holding a deep copy of item; none leaves it without an element.
  void AppendCopy(const TLvCell* item);
  // A new position holding item itself.
  void AppendCell(TLvCell* item) { NextLink()->SetCar(item); }
  TLvCell* List() const { return head_; }

 private:
  TLvCell* NextLink() {
    if (last_ == nullptr) {
      last_ = head_;
    } else {
      TLvCell* link = manager_.NewTempCell(TLvTag::ListChain);
      last_->SetCdr(link);
      last_ = link;
    }
    return last_;
  }

  TLvCellMemoryManager& manager_;
  TLvCell* head_;
  TLvCell* last_ = nullptr;
};

}  // namespace zo
