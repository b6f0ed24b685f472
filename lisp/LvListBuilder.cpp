/*
 * Appends a position before testing the item, so a null item still occupies one.
 */
#include "lisp/LvListBuilder.h"

namespace zo {

void TLvListBuilder::AppendCopy(const TLvCell* item) {
  TLvCell* link = NextLink();
  if (item == nullptr) return;
  TLvCell* element = manager_.NewTempCell(TLvTag::Nil);
  CopyCell(&manager_, item, element);
  link->SetCar(element);
}

}  // namespace zo
