/*
 * Sizes each record table once to its fixed capacity and raises ELdsRangeError for a record number
 * outside 1..capacity.
 */
#include "config/LdsTables.h"

#include "platform/Cp1252.h"

namespace zo {

std::string CutLdsText(std::string_view text, std::size_t maxLength) { return Utf8Substr(text, 0, maxLength); }

TLdsTables::TLdsTables()
    : sources_(kLdsMaxSources),
      hooks_(kLdsMaxHooks),
      fotoms_(kLdsMaxFotoms),
      attribs_(kLdsMaxAttribs),
      states_(kLdsMaxAttribs),
      values_(kLdsMaxValues),
      condBlocks_(kLdsMaxCondBlocks),
      inserts_(kLdsMaxInserts),
      insertConds_(kLdsMaxInsertConds),
      angles_(kLdsMaxAngles),
      drawings_(kLdsMaxDrawings) {}

// Testing k < 1 first keeps a negative number from becoming a huge unsigned one in the cast; 0 is
// refused because records count from 1.
void TLdsTables::CheckIndex(int k, std::size_t capacity, const char* what) {
  if (k < 1 || static_cast<std::size_t>(k) > capacity)
    throw ELdsRangeError(std::string("descriptor ") + what + " " + std::to_string(k) + " outside 1.." +
                         std::to_string(capacity));
}

}  // namespace zo
