#include "ui/model/ConfigDocument.h"

#include <fstream>
#include <iterator>
#include <pugixml.hpp>
#include <map>

#include "app/TokenCutters.h"
#include "app/UserInterface.h"
#include "app/data/TextCase.h"
#include "app/modules/FileErrorReason.h"
#include "config/BuildXmlElement.h"
#include "config/CatalogueDescriptions.h"
#include "config/DateTimePattern.h"
#include "config/LdsLookups.h"
#include "config/ModuleFilter.h"
#include "config/ReevaluateConfiguration.h"
#include "config/TextColumn.h"
#include "config/ValueAcceptance.h"
#include "platform/Cp1252.h"
#include "platform/ReplaceFileContents.h"
#include "ui/model/AttributePanelPlan.h"
#include "ui/model/AttributeRefill.h"
#include "ui/model/AttributeValueEntry.h"
#include "ui/model/ConfigDocumentSections.h"
#include "ui/model/ProgramText.h"

namespace zo {

namespace {

constexpr std::int32_t kTextWriteFailed = 9425;
constexpr std::int32_t kTextLoadFailed = 205667;
constexpr std::int32_t kTextNotRestored = 205665;
constexpr std::int32_t kTextNotHeld = 205709;
constexpr std::int32_t kTextNow = 205666;
constexpr std::int32_t kTextNotAvailable = 10011;
constexpr std::int32_t kTextInvalidValue = 70010;
constexpr std::int32_t kTextBelowMinimum = 204010;
constexpr std::int32_t kTextAboveMaximum = 204011;
constexpr std::int32_t kTextUnknownAttribute = 204522;
constexpr std::int32_t kTextNoValue = 204523;
constexpr std::int32_t kTextCannotOpen = 204515;
constexpr std::int32_t kTextNoDocument = 204516;
constexpr std::int32_t kTextNotXml = 204517;
constexpr std::int32_t kTextOtherRoot = 204518;
constexpr std::int32_t kTextNotText = 204519;
constexpr std::int32_t kTextDescriptorNotOpen = 204524;
constexpr std::int32_t kTextNotReloaded = 205801;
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

// Why the bytes are not an XML document, in the user's language.
std::string NotXmlReason(const pugi::xml_parse_result& parsed) {
  if (parsed.status == pugi::status_no_document_element)
    return ProgramText(kTextNoDocument, "the file holds no document");
  return ProgramText(kTextNotXml, "the document is not well-formed XML (position %1)", {std::to_string(parsed.offset)});
}

// The same text after a trip through UTF-16: malformed UTF-8 comes back changed.
bool IsWellFormedUtf8(std::string_view text) { return Utf16ToUtf8(Utf8ToUtf16(text)) == text; }

// Text `id` in the program language; `fixed` where the run has no text table.
std::string TextOr(const TConfigEngine& engine, std::int32_t id, std::string_view fixed) {
  std::string text = engine.TextById ? engine.TextById(id) : std::string();
  return text.empty() ? std::string(fixed) : text;
}

// The controls of the attributes a user sees, whether or not the panel has a
// place for them (a product without groups has none): every attribute that
// is not hidden and not a group marker. The others are the rules' own and
// mean nothing to a user.
std::map<int, TAttribControlKind> AttributesTheUserSees(const TLdsTables& tables) {
  std::map<int, TAttribControlKind> seen;
  for (int a = 1; a < tables.Counts.NextAttrib && a <= kLdsMaxAttribs; ++a)
    if (const TAttribControlKind kind = ControlKindOf(tables.Attrib(a)); kind != TAttribControlKind::None)
      seen.emplace(a, kind);
  return seen;
}

// A read-only text (an article code, a power) is derived by the rules from
// the values the user chooses with the other controls.
bool UserChooses(TAttribControlKind control) { return control != TAttribControlKind::Text; }

// A value of attribute a as its control in the panel shows it.
std::string ShownValue(const TConfigEngine& engine, int a, TAttribControlKind control, const std::string& text) {
  if (text == kNotApplicable) return TextOr(engine, kTextNotAvailable, "not available");
  const bool list = control == TAttribControlKind::Combo || control == TAttribControlKind::ImageCombo;
  return list ? ListValueText(engine, a, text) : text;
}

// Why a value was refused, in the program language where the program has
// the words, naming attributes as the panel does: the condition's caption
// and value for a value condition.
std::string RefusalReason(const TConfigEngine& engine, int a, const std::string& saved, const TValueVerdict& verdict,
                          const std::map<int, TAttribControlKind>& chosen) {
  const TLdsAttrib& attrib = engine.Tables().Attrib(a);
  switch (verdict.Refusal) {
    case TValueRefusal::NotOneOfItsValues:
    case TValueRefusal::Reserved: return ProgramText(kTextNoValue, "%1 has no value %2", {attrib.Name, saved});
    case TValueRefusal::NotANumber: return TextOr(engine, kTextInvalidValue, "invalid value");
    case TValueRefusal::BelowMinimum:
      return TextOr(engine, kTextBelowMinimum, "below the minimum") + " " + FormatMeasureLimit(attrib.MinValue);
    case TValueRefusal::AboveMaximum:
      return TextOr(engine, kTextAboveMaximum, "above the maximum") + " " + FormatMeasureLimit(attrib.MaxValue);
    case TValueRefusal::NotAvailable: return TextOr(engine, kTextNotAvailable, "not available");
    case TValueRefusal::NotAllowed: {
      const std::string text = TextOr(engine, kTextNotAvailable, "not available");
      const int condition = verdict.ConditionAttrib;
      if (condition <= 0) return text;
      const auto control = chosen.find(condition);
      const std::string& value = engine.Tables().Attrib(condition).CurrentValue;
      return text + " (" + AttribCaptionText(engine, condition) + ": " +
             (control == chosen.end() ? value : ShownValue(engine, condition, control->second, value)) + ")";
    }
    case TValueRefusal::NoAttribute:
      return ProgramText(kTextUnknownAttribute, "%1 has no attribute %2", {engine.Tables().Header.Name, attrib.Name});
    default: return AcceptanceReasonText(engine, a, verdict);
  }
}

// The user's message: a line for each value the user chose, with its caption,
// as the document saved it and as it is now, both as the panel shows them.
// A value saved as not applicable ("N_A") was no choice of the user's: that
// the rules now apply the attribute loses nothing. Empty when no value the
// user chose was changed. A value refused when it was restored says why
// after " - ".
std::string NotRestoredMessage(const TConfigEngine& engine, const std::vector<TValueNotRestored>& changed) {
  const TLdsTables& tables = engine.Tables();
  const std::map<int, TAttribControlKind> chosen = AttributesTheUserSees(tables);
  const std::string now = TextOr(engine, kTextNow, "now");
  std::string lines;
  for (const TValueNotRestored& value : changed) {
    const int a = FindAttrib(tables, value.Code);
    const auto control = chosen.find(a);
    if (control == chosen.end() || value.Saved == kNotApplicable) continue;
    // That the rules derive another text is no loss; a text refused is.
    if (!UserChooses(control->second) && value.Verdict) continue;
    lines += "\n" + AttribCaptionText(engine, a) + ": " + ShownValue(engine, a, control->second, value.Saved) + " (" +
             now + " " + ShownValue(engine, a, control->second, value.Current) + ")";
    // "now not available" says already why an attribute that no longer applies lost its value.
    const bool saidAlready = value.Verdict.Refusal == TValueRefusal::NotAvailable && value.Current == kNotApplicable;
    if (!value.Verdict && !saidAlready) lines += " - " + RefusalReason(engine, a, value.Saved, value.Verdict, chosen);
  }
  if (lines.empty()) return {};
  return TextOr(engine, kTextNotRestored, "These values could not be restored as saved:") + lines;
}

// The values the user chooses that the document held none of, with the
// product's defaults they now have; one the rules do not apply is no loss.
// Empty when the document held every one.
std::string NotHeldMessage(const TConfigEngine& engine, const std::vector<int>& notHeld) {
  const TLdsTables& tables = engine.Tables();
  const std::map<int, TAttribControlKind> chosen = AttributesTheUserSees(tables);
  std::string lines;
  for (const int a : notHeld) {
    const auto control = chosen.find(a);
    const std::string& current = tables.Attrib(a).CurrentValue;
    if (control == chosen.end() || !UserChooses(control->second) || current == kNotApplicable) continue;
    lines += "\n" + AttribCaptionText(engine, a) + ": " + ShownValue(engine, a, control->second, current);
  }
  if (lines.empty()) return {};
  return TextOr(engine, kTextNotHeld, "The document holds no value for these; they are the product's defaults:") +
         lines;
}

// Whether the compact string can be applied to the open descriptor; the
// reason otherwise. Asked before the product is reloaded, so that a
// document that cannot be opened leaves the configuration as it was.
bool Applicable(const TConfigEngine& engine, std::string_view confSave, std::string& error) {
  const std::optional<TConfSave> save = ParseConfSaveString(confSave, error);
  if (!save) return false;
  if (!engine.HasTables()) {
    error = ProgramText(kTextDescriptorNotOpen, "no descriptor is open");
    return false;
  }
  if (save->Aggregate.empty() && save->Fields.empty()) return true;
  error = CheckConfSave(engine, *save);
  return error.empty();
}

bool Reloaded(const TProductReload& reload, std::string& error) {
  if (reload && reload()) return true;
  error = ProgramText(kTextNotReloaded, "the product could not be loaded again");
  return false;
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
  UserInterface().ShowMessage(text + " \"" + file.string() + "\": " + FileErrorReason(error), TMessageKind::Error);
  return false;
}

std::optional<std::string> ReadConfSaveFromXml(std::string_view bytes, std::string& error) {
  pugi::xml_document document;
  const pugi::xml_parse_result parsed =
      document.load_buffer(bytes.data(), bytes.size(), kParseOptions, pugi::encoding_auto);
  if (!parsed) {
    error = NotXmlReason(parsed);
    return std::nullopt;
  }
  const pugi::xml_node root = document.document_element();
  if (std::string_view(root.name()) != "att_attrib") {
    error = ProgramText(kTextOtherRoot, "the root is \"%1\", not \"att_attrib\"", {root.name()});
    return std::nullopt;
  }
  std::string confSave;
  for (const pugi::xml_node child : root.children("conf_save")) confSave = child.text().get();
  // Such a text would not survive the next save unchanged.
  if (!IsWellFormedUtf8(confSave)) {
    error = ProgramText(kTextNotText, "the configuration string holds characters that are not text");
    return std::nullopt;
  }
  return confSave;
}

bool LoadConfigDocument(TConfigEngine& engine, TModuleCheckLists& modules, const std::filesystem::path& file,
                        const TProductReload& reload) {
  std::string error;
  std::ifstream stream(file, std::ios::binary);
  if (!stream) {
    error = ProgramText(kTextCannotOpen, "cannot open %1", {file.string()});
  } else {
    const std::string bytes{std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
    const std::optional<std::string> confSave = ReadConfSaveFromXml(bytes, error);
    if (confSave && Applicable(engine, *confSave, error) && Reloaded(reload, error) &&
        ApplyConfSaveString(engine, modules, *confSave, error)) {
      ReevaluateConfiguration(engine);
      if (ModuleFilter().ModuleChoiceActive) ReevaluateConfiguration(engine);
      const std::string notRestored = NotRestoredMessage(engine, ValuesNotRestored(engine, *confSave));
      const std::string notHeld = NotHeldMessage(engine, AttributesNotHeld(engine, *confSave));
      const std::string message = notRestored + (notRestored.empty() || notHeld.empty() ? "" : "\n\n") + notHeld;
      if (!message.empty()) UserInterface().ShowMessage(message, TMessageKind::Plain);
      return true;
    }
  }
  UserInterface().ShowMessage(TextOr(engine, kTextLoadFailed, "ERRORE CARICO XML") + ": " + error,
                              TMessageKind::Error);
  return false;
}

std::optional<std::filesystem::path> CommandLineDocumentNamed(const std::vector<std::string>& arguments) {
  std::string joined;
  for (const std::string& argument : arguments) joined += (joined.empty() ? "" : " ") + argument;
  std::string name(TrimText(joined));
  if (name.size() >= 2 && name.front() == '"' && name.back() == '"') name = name.substr(1, name.size() - 2);
  if (name.empty() || name == "NONE") return std::nullopt;
  return std::filesystem::path(name);
}

std::optional<std::filesystem::path> CommandLineDocument(const std::vector<std::string>& arguments) {
  const std::optional<std::filesystem::path> named = CommandLineDocumentNamed(arguments);
  if (!named) return std::nullopt;
  const std::filesystem::path& file = *named;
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
