#pragma once
// The maker's servers the help menu and the sheet download reach: the web
// site, the services server with the feedback list, the web configurator and
// the cache of instruction sheets. Each ends with "/"; section "MakerWeb" of
// the settings file may set them (keys "Site", "Services",
// "WebConfigurator", "SheetCache").

#include <cstdint>
#include <string>
#include <string_view>

namespace zo {

struct TMakerWebAddresses {
  std::string Site = "https://www.quenlux.example/";
  std::string Services = "https://services.quenlux.example/";
  std::string WebConfigurator = "https://configurator.quenlux.example/";
  std::string SheetCache = "https://cache.quenlux.example/cacheengine/";
};

// The addresses of the settings file; a missing key keeps its default, and
// each comes back with a trailing "/".
TMakerWebAddresses ReadMakerWebAddresses(const std::string& iniFile);

// The language code of the main window's language column 1..5: "it", "en",
// "de", "fr", "es"; "en" for any other value.
std::string_view WebLanguageCode(std::int32_t languageColumn);

}  // namespace zo
