#pragma once
// The commands of the help menu: the local manual in the user's language,
// the feedback list, the contacts page and the web configurator, each handed
// to the shell that opens files and web pages.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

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
std::string ContactsAddress(const TMakerWebAddresses& addresses, std::int32_t languageColumn);

// A missing manual opens nothing and says nothing.
void OpenManual(const TShellOpener& open, const std::string& programFolder, std::int32_t languageColumn);
void OpenFeedback(const TShellOpener& open, const TMakerWebAddresses& addresses);
void OpenContacts(const TShellOpener& open, const TMakerWebAddresses& addresses, std::int32_t languageColumn);
void OpenWebConfigurator(const TShellOpener& open, const TMakerWebAddresses& addresses);

}  // namespace zo
