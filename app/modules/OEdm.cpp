/*
 * Disconnects OEHdbc and swallows standard exceptions, which noexcept would turn into termination.
 */
#include "app/modules/OEdm.h"

#include <exception>

namespace zo {

void TOEdm::ReleaseConnection() noexcept {
  try {
    OEHdbc.Disconnect();
  } catch (const std::exception&) {
  }
}

}  // namespace zo
