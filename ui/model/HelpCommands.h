#pragma once
// The commands of the help menu: the local manual in the user's language,
// the feedback list, the contacts page and the web configurator, each handed
// to the shell that opens files and web pages.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "ui/model/MakerWebAddresses.h"

namespace zo {

// Opens a web address, or a local file given by its absolute path, with the
// program the desktop associates with it.
using TShellOpener = std::function<void(const std::string& target)>;

// The manual of language column 1..5 ("help/Manual_" + code + ".htm" in the
// program folder, which ends with "/"), looked up ignoring case; nothing when
// it is missing.
std::optional<std::filesystem::path> ManualFile(const std::string& programFolder, std::int32_t languageColumn);

std::string FeedbackAddress(const TMakerWebAddresses& addresses);
// The maker's site in the language of the column: the site, the language code and "/".
std::string MakerSiteAddress(const TMakerWebAddresses& addresses, std::int32_t languageColumn);
// The site's page of the model (the composition's LINEA value): "zo-90" for
// "ZO90", "zo-30" for "VA30", "zo-60" for any other; the Italian, German,
// French and Spanish pages under their language folder, the English one not.
std::string ProductPageAddress(const TMakerWebAddresses& addresses, std::int32_t languageColumn,
                               std::string_view modelCode);
std::string ContactsAddress(const TMakerWebAddresses& addresses, std::int32_t languageColumn);

// A missing manual opens nothing and says nothing.
void OpenManual(const TShellOpener& open, const std::string& programFolder, std::int32_t languageColumn);
void OpenFeedback(const TShellOpener& open, const TMakerWebAddresses& addresses);
void OpenContacts(const TShellOpener& open, const TMakerWebAddresses& addresses, std::int32_t languageColumn);
void OpenWebConfigurator(const TShellOpener& open, const TMakerWebAddresses& addresses);

}  // namespace zo
