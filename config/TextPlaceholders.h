#pragma once
// "%1", "%2" ... of a text by number filled with the values given, in their
// order.

#include <span>
#include <string>
#include <string_view>

namespace zo {

// One pass, so that a value holding "%2" itself stays as it is; a number
// beyond the values stays as written.
std::string FillTextPlaceholders(std::string_view text, std::span<const std::string_view> values);

}  // namespace zo
