#pragma once
// Who works where: the login name of the user and the name of the computer,
// upper-cased, as the audit fields and the cache monitor record them.

#include <string>

namespace zo {

struct TWorkstationNames {
  std::string computer;
  std::string user;
};

// Either name is empty when the system cannot tell it.
TWorkstationNames GetUserAndComputerName();

}  // namespace zo
