#include "ui/model/ConfigDocument.h"

#include <fstream>
#include <iterator>
#include <pugixml.hpp>

#include "app/TokenCutters.h"
#include "app/UserInterface.h"
#include "app/data/TextCase.h"
#include "config/BuildXmlElement.h"
#include "config/CatalogueDescriptions.h"
#include "config/DateTimePattern.h"
#include "config/ModuleFilter.h"
#include "config/ReevaluateConfiguration.h"
#include "config/TextColumn.h"
#include "platform/Cp1252.h"
#include "platform/ReplaceFileContents.h"
#include "ui/model/ConfigDocumentSections.h"

namespace zo {

namespace {

constexpr std::string_view kLoadError = "ERRORE CARICO XML: ";
constexpr std::int32_t kTextWriteFailed = 9425;
// Line breaks inside a value stay as they were written: "\r\n" is not made "\n".
constexpr unsigned kParseOptions = pugi::parse_default & ~pugi::parse_eol;

TXmlMarkup HeaderElements(TDateTime written) {
  return BuildXmlElement("application", "Tavrel-WebConfigurator") + BuildXmlElement("manufacturer", "Quenlux") +
         BuildXmlElement("version", "1.0") +
         BuildXmlElement("datetime", FormatDateTimePattern("yy/mm/dd-hh:mm:ss", written));
}

// The descriptor's name and its description in the program language, else
// the one of the descriptor itself; a number without a text is no description.
TXmlMarkup AggregateElements(const TConfigEngine& engine) {
  const TLdsHeader& header = engine.Tables().Header;
  std::string description;
  GetTextByIdOrDefault(header.Description, header.TDescription, GetLanguageNumber(), description);
  return BuildXmlElement("aggregate_name", header.Name) + BuildXmlElement("aggregate_description", description);
}

// The same text after a trip through UTF-16: malformed UTF-8 comes back changed.
bool IsWellFormedUtf8(std::string_view text) { return Utf16ToUtf8(Utf8ToUtf16(text)) == text; }

// The user's message: a line for each value as the document saved it and as it is now.
std::string NotRestoredMessage(const std::vector<TValueNotRestored>& changed) {
  std::string text = "These values could not be restored as saved:";
  for (const TValueNotRestored& value : changed)
    text += "\n" + value.Code + ": " + value.Saved + " (now " + value.Current + ")";
  return text;
}

}  // namespace

std::string BuildConfigDocument(TConfigEngine& engine, const TModuleCheckLists& modules, TDateTime written) {
  const TXmlMarkup content = HeaderElements(written) + AggregateElements(engine) + BuildXmlElement("confid", "-1") +
                             BuildConfigDocumentSections(engine, modules) + BuildXmlElement("conf_save", BuildConfSaveString(engine, modules));
  return "\xFF\xFE" + Utf8ToUtf16Le(BuildXmlElement("att_attrib", content).Text + "\r\n");
}

bool WriteConfigDocument(TConfigEngine& engine, const TModuleCheckLists& modules,
                         const std::filesystem::path& file, TDateTime written) {
  const std::error_code error =
      ReplaceFileContents(file, BuildConfigDocument(engine, modules, written), 0644, TFileMode::KeepExisting);
  if (!error) return true;
  const std::string text = engine.TextById ? engine.TextById(kTextWriteFailed) : std::string();
  UserInterface().ShowMessage(text + " " + file.string() + ": " + error.message(), TMessageKind::Error);
  return false;
}

std::optional<std::string> ReadConfSaveFromXml(std::string_view bytes, std::string& error) {
  pugi::xml_document document;
  const pugi::xml_parse_result parsed =
      document.load_buffer(bytes.data(), bytes.size(), kParseOptions, pugi::encoding_auto);
  if (!parsed) {
    error = parsed.description();
    return std::nullopt;
  }
  const pugi::xml_node root = document.document_element();
  if (std::string_view(root.name()) != "att_attrib") {
    error = "the root is \"" + std::string(root.name()) + "\", not \"att_attrib\"";
    return std::nullopt;
  }
  std::string confSave;
  for (const pugi::xml_node child : root.children("conf_save")) confSave = child.text().get();
  // Such a text would not survive the next save unchanged.
  if (!IsWellFormedUtf8(confSave)) {
    error = "the configuration string holds characters that are not text";
    return std::nullopt;
  }
  return confSave;
}

bool LoadConfigDocument(TConfigEngine& engine, TModuleCheckLists& modules, const std::filesystem::path& file) {
  std::string error;
  std::ifstream stream(file, std::ios::binary);
  if (!stream) {
    error = "cannot open " + file.string();
  } else {
    const std::string bytes{std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
    const std::optional<std::string> confSave = ReadConfSaveFromXml(bytes, error);
    if (confSave && ApplyConfSaveString(engine, modules, *confSave, error)) {
      ReevaluateConfiguration(engine);
      if (ModuleFilter().ModuleChoiceActive) ReevaluateConfiguration(engine);
      if (const auto changed = ValuesNotRestored(engine, *confSave); !changed.empty())
        UserInterface().ShowMessage(NotRestoredMessage(changed), TMessageKind::Plain);
      return true;
    }
  }
  UserInterface().ShowMessage(std::string(kLoadError) + error, TMessageKind::Error);
  return false;
}

std::optional<std::filesystem::path> CommandLineDocument(const std::vector<std::string>& arguments) {
  std::string joined;
  for (const std::string& argument : arguments) joined += (joined.empty() ? "" : " ") + argument;
  std::string name(TrimText(joined));
  if (name.size() >= 2 && name.front() == '"' && name.back() == '"') name = name.substr(1, name.size() - 2);
  if (name.empty() || name == "NONE") return std::nullopt;
  const std::filesystem::path file(name);
  std::error_code error;
  if (!std::filesystem::is_regular_file(file, error)) return std::nullopt;
  if (LowerCase(file.extension().string()) != ".qxc") return std::nullopt;
  return file;
}

std::optional<std::filesystem::path> TakeHandedOverDocument(const std::filesystem::path& folder) {
  const std::filesystem::path handOff = folder / "ProjectToLoad";
  std::string name;
  {
    std::ifstream stream(handOff, std::ios::binary);
    if (!stream) return std::nullopt;
    name.assign(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
  }
  std::error_code ignored;
  std::filesystem::remove(handOff, ignored);
  const std::string_view trimmed = TrimText(name);
  if (trimmed.empty()) return std::nullopt;
  return std::filesystem::path(trimmed);
}

}  // namespace zo
