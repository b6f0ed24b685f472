/*
 * Opens a registry store afresh for each read or write, so no state is kept between calls.
 */
#include "app/Registry.h"

#include "platform/RegistryStore.h"

namespace zo {

std::string GetSettingsRegistryKey() { return "\\SOFTWARE\\MarbelEngineering\\Qx_Conf"; }

bool RegWriteString(std::string_view key, std::string_view name, std::string_view value) {
  TRegistryStore store(TRegistryStore::DefaultFolder(), TRegistryScope::User);
  store.WriteString(key, name, value);
  // The new value lives only in this store object until Save.
  return store.Save();
}

bool RegReadString(std::string_view key, std::string_view name, std::string& value) {
  value.clear();
  for (const TRegistryScope scope : {TRegistryScope::User, TRegistryScope::Machine}) {
    const TRegistryStore store(TRegistryStore::DefaultFolder(), scope);
    // An unreadable user store ends the search; the machine scope is not tried.
    if (!store.IsReadable()) return false;
    value = store.ReadString(key, name).value_or("");
    if (!value.empty()) break;
  }
  return true;
}

}  // namespace zo
