/*
 * Repairs HOME and the XDG folder variables of the process itself. As setenv and unsetenv are not
 * thread-safe, it belongs before the start of other threads.
 */
#include "app/UserEnvironment.h"

#include <cstdlib>
#include <filesystem>

#include "platform/HomeFolder.h"

namespace zo {
namespace {

constexpr const char* kBaseFolders[] = {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_STATE_HOME", "XDG_CACHE_HOME"};

// An unset variable counts as not absolute, and so does an empty one.
bool IsAbsoluteValue(const char* name) {
  const char* value = std::getenv(name);
  return value && std::filesystem::path(value).is_absolute();
}

}  // namespace

void SettleUserEnvironment() {
  if (!IsAbsoluteValue("HOME"))
    if (const auto account = AccountHomeFolder()) setenv("HOME", account->c_str(), 1);
  for (const char* name : kBaseFolders)
    if (std::getenv(name) && !IsAbsoluteValue(name)) unsetenv(name);
  if (std::getenv("XDG_RUNTIME_DIR") && !UserRuntimeFolder()) unsetenv("XDG_RUNTIME_DIR");
}

}  // namespace zo
