#pragma once
// The compile listing: after a good compile, everything the compiler put
// into the tables, in Italian, appended to the compiler log.

#include <ostream>
#include <string_view>

#include "config/LdsTables.h"

namespace zo {

void LdsWriteListing(std::ostream& log, const TLdsTables& tables, std::string_view path);

}  // namespace zo
