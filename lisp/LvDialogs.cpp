/*
 * Reduces a message box style to its button bits and picks the answer: 36 masks to 4, giving
 * kIdYes.
 */
#include "lisp/LvDialogs.h"

namespace zo {

int DefaultButton(int style) {
  switch (style & kMbButtonsMask) {
    case kMbAbortRetryIgnore:
      return kIdAbort;
    case kMbYesNoCancel:
    case kMbYesNo:
      return kIdYes;
    case kMbRetryCancel:
      return kIdRetry;
    default:
      return kIdOk;
  }
}

}  // namespace zo
