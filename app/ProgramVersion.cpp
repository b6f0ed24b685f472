/*
 * Returns the version from four macros fixed at build time.
 */
#include "app/ProgramVersion.h"

namespace zo {

TFileVersion ProgramVersion() {
  return {ZO_VERSION_MAJOR, ZO_VERSION_MINOR, ZO_VERSION_RELEASE, ZO_VERSION_BUILD};
}

}  // namespace zo
