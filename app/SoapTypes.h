#pragma once
// How the SOAP clients hold optional fields: an element the reply left out
// (its "specified" flag unset) is an empty std::optional.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zo {

using TOptionalText = std::optional<std::string>;
using TOptionalBytes = std::optional<std::vector<std::uint8_t>>;
template <typename T>
using TOptionalArray = std::optional<std::vector<T>>;

}  // namespace zo
