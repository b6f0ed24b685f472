#pragma once
// Small helper of the DXF readers: whether a group code is in a list.

#include <cstdint>
#include <initializer_list>

namespace zo {

inline bool IsOneOfCodes(std::int32_t code, std::initializer_list<std::int32_t> codes) {
  for (std::int32_t c : codes) {
    if (c == code) return true;
  }
  return false;
}

}  // namespace zo
