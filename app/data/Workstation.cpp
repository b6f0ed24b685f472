/*
 * Asks the system for the host name and the effective user's login name, leaving a name empty when
 * its call fails.
 */
#include "app/data/Workstation.h"

#include <pwd.h>
#include <unistd.h>

#include "app/data/TextCase.h"

namespace zo {

TWorkstationNames GetUserAndComputerName() {
  TWorkstationNames names;
  char host[256] = {};
  // The last byte stays zero, so a cut-off name is still terminated.
  if (gethostname(host, sizeof host - 1) == 0) names.computer = UpperCase(host);
  passwd entry{};
  passwd* found = nullptr;
  char buffer[1024];
  if (getpwuid_r(geteuid(), &entry, buffer, sizeof buffer, &found) == 0 && found)
    names.user = UpperCase(found->pw_name);
  return names;
}

}  // namespace zo
