/*
 * Answers two yes-or-no questions about the running process, from its pointer size and uname, and
 * from its effective user id.
 */
#include "app/SystemChecks.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <string_view>

namespace zo {

bool IsWow64() {
  if constexpr (sizeof(void*) != 4) {
    return false;
  } else {
    utsname system{};
    if (uname(&system) != 0) return false;
    return std::string_view(system.machine) == "x86_64";
  }
}

bool IsUserAdmin() { return geteuid() == 0; }

}  // namespace zo
