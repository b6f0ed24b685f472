#include "ui/model/HelpCommands.h"

#include "platform/FilePath.h"

namespace zo {

std::optional<std::filesystem::path> ManualFile(const std::string& programFolder, std::int32_t languageColumn) {
  const std::string name = "Manual_" + std::string(WebLanguageCode(languageColumn)) + ".htm";
  std::optional<std::filesystem::path> file = FindPathIgnoringCase(std::filesystem::path(programFolder) / "help" / name);
  if (file && !std::filesystem::is_regular_file(*file)) return std::nullopt;
  return file;
}

std::string FeedbackAddress(const TMakerWebAddresses& addresses) {
  return addresses.Services + "sites/newcatalogue/Lists/FeedBack%20Configuratore/AllItems.aspx";
}

std::string MakerSiteAddress(const TMakerWebAddresses& addresses, std::int32_t languageColumn) {
  return addresses.Site + std::string(WebLanguageCode(languageColumn)) + "/";
}

std::string ProductPageAddress(const TMakerWebAddresses& addresses, std::int32_t languageColumn,
                               std::string_view modelCode) {
  const std::string_view slug = modelCode == "ZO90" ? "zo-90" : modelCode == "VA30" ? "zo-30" : "zo-60";
  std::string_view folder;
  switch (languageColumn) {
    case 1: folder = "it/"; break;
    case 3: folder = "de/"; break;
    case 4: folder = "fr/"; break;
    case 5: folder = "es/"; break;
    default: break;
  }
  return addresses.Site + std::string(folder) + std::string(slug);
}

std::string ContactsAddress(const TMakerWebAddresses& addresses, std::int32_t languageColumn) {
  switch (languageColumn) {
    case 1: return addresses.Site + "it/contatti";
    case 3: return addresses.Site + "de/kontakte";
    case 4: return addresses.Site + "fr/contacts";
    case 5: return addresses.Site + "es/contactos";
    default: return addresses.Site + "contacts";
  }
}

void OpenManual(const TShellOpener& open, const std::string& programFolder, std::int32_t languageColumn) {
  if (const std::optional<std::filesystem::path> file = ManualFile(programFolder, languageColumn))
    open(std::filesystem::absolute(*file).string());
}

void OpenFeedback(const TShellOpener& open, const TMakerWebAddresses& addresses) { open(FeedbackAddress(addresses)); }

void OpenContacts(const TShellOpener& open, const TMakerWebAddresses& addresses, std::int32_t languageColumn) {
  open(ContactsAddress(addresses, languageColumn));
}

void OpenWebConfigurator(const TShellOpener& open, const TMakerWebAddresses& addresses) {
  open(addresses.WebConfigurator);
}

}  // namespace zo
