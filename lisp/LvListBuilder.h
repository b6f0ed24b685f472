#pragma once
// Builds a new LIST of the temporary pool position by position, keeping its
// last link so that appending stays cheap. It starts as an empty LIST (a
// head without an element); the first position fills the head.

#include "lisp/LvCell.h"

namespace zo {

class TLvCellMemoryManager;

class TLvListBuilder {
 public:
  explicit TLvListBuilder(TLvCellMemoryManager& manager);

  // A new position holding a deep copy of item; none leaves it without an element.
  void AppendCopy(const TLvCell* item);
  // A new position holding item itself.
  void AppendCell(TLvCell* item);
  TLvCell* List() const { return head_; }

 private:
  TLvCell* NextLink();

  TLvCellMemoryManager& manager_;
  TLvCell* head_;
  TLvCell* last_ = nullptr;
};

}  // namespace zo
