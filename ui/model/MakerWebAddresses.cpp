#include "ui/model/MakerWebAddresses.h"

#include "platform/IniFile.h"

namespace zo {
namespace {

constexpr const char* kSection = "MakerWeb";

std::string WithSlash(std::string address) {
  if (!address.ends_with('/')) address += '/';
  return address;
}

}  // namespace

TMakerWebAddresses ReadMakerWebAddresses(const std::string& iniFile) {
  const TIniFile ini(iniFile);
  TMakerWebAddresses addresses;
  addresses.Site = WithSlash(ini.ReadString(kSection, "Site", addresses.Site));
  addresses.Services = WithSlash(ini.ReadString(kSection, "Services", addresses.Services));
  addresses.WebConfigurator = WithSlash(ini.ReadString(kSection, "WebConfigurator", addresses.WebConfigurator));
  addresses.SheetCache = WithSlash(ini.ReadString(kSection, "SheetCache", addresses.SheetCache));
  return addresses;
}

std::string_view WebLanguageCode(std::int32_t languageColumn) {
  switch (languageColumn) {
    case 1: return "it";
    case 3: return "de";
    case 4: return "fr";
    case 5: return "es";
    default: return "en";
  }
}

}  // namespace zo
