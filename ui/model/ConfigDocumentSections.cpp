/*
 * Turns the configuration into the readable XML sections of the document in one pass over the
 * attributes, in table order. Group starts and ends steer the pass: they choose which section slot
 * or branch element the shared buffer is collected for and when it is stored there. Attributes in
 * between append themselves and their values to that buffer, and a few of them also change state
 * that later attributes read, so the table order matters. After the pass the stored pieces are
 * nested, branches inside "rami", and joined. Building is not free of side effects: pictures of
 * values are copied into the listener's folder on the way.
 */
#include "ui/model/ConfigDocumentSections.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/AppSettings.h"
#include "app/EnvironmentBlock.h"
#include "app/data/TextCase.h"
#include "app/geometry/ProgramPalette.h"
#include "app/modules/Texts.h"
#include "config/CatalogueDescriptions.h"
#include "config/ColorFromCode.h"
#include "config/LdsAvailability.h"
#include "config/LdsLookups.h"
#include "config/NumberPattern.h"
#include "config/TextColumn.h"
#include "platform/FilePath.h"
#include "ui/model/AttributeRefill.h"

namespace zo {

namespace {

constexpr std::int32_t kFlagImageList = 0x1;
// Keeps an attribute out of the output only; a hidden "GER" or "BINARIO_" attribute still sets the
// branch or the track before the flag is looked at.
constexpr std::int32_t kFlagHidden = 0x4;
constexpr std::int32_t kFlagAllowedOnly = 0x10;
constexpr std::int32_t kFlagModuleList = 0x200;

// Written into the document with these backslashes; only the paths used for copying go through
// ToNativePath.
constexpr std::string_view kImagesFolder = "Attach\\Images\\";
constexpr std::string_view kDrawingsFolder = "Attach\\Drawings\\";

// Slots of the sections, in the order they are assembled.
constexpr std::size_t kSlotGenerali = 0;
// Slots 1 to 4 between these are the branches, so a branch number serves directly as an index into
// the sections.
constexpr std::size_t kSlotRami = 5;
constexpr std::size_t kSlotPotenze = 6;
constexpr std::array<std::string_view, 7> kSlotElements = {"generali", "ramo", "ramo", "ramo",
                                                           "ramo",     "rami", "potenze"};

// What one slot gathers. Without its group's start a slot stays not Present and is left out, even
// if elements or a track were recorded for it. GroupAttrib 0 means none, as attributes count from
// 1.
struct TSection {
  bool Present = false;
  std::string ElementName;
  int GroupAttrib = 0;
  TXmlMarkup Content;
  TXmlMarkup Elements;  // "elemento"s of a branch
  bool Track = false;   // a branch with high-contrast tracks
};

// An attribute of a start tag; its value is markup, escaped already.
struct TTagAttribute {
  std::string Name;
  std::string Value;
};

using TCaptions = std::array<std::string, 5>;

// For raw text. Values put into a TTagAttribute directly are written as they are and must be
// markup already.
TTagAttribute Plain(std::string name, std::string_view value) { return {std::move(name), EscapeXmlText(value)}; }

// Captions are not escaped here. Index 0 is language 1, and so on up to index 4 for language 5.
std::vector<TTagAttribute> CaptionAttributes(const TCaptions& captions) {
  return {{"description", captions[0]},
          {"descriptionEN", captions[1]},
          {"descriptionDE", captions[2]},
          {"descriptionFR", captions[3]},
          {"descriptionES", captions[4]}};
}

// Leaves the tag without its closing bracket, so that the caller can end it with ">" or " />".
std::string BuildStartTag(std::string_view name, const std::vector<TTagAttribute>& attributes) {
  std::string tag = "<" + std::string(name);
  for (const TTagAttribute& attribute : attributes) tag += " " + attribute.Name + "=\"" + attribute.Value + "\"";
  return tag;
}

// As BuildXmlElement, with attribute values that are markup already.
TXmlMarkup Element(std::string_view name, const TXmlMarkup& content, const std::vector<TTagAttribute>& attributes) {
  // Attributes alone are enough to keep an element: "val_color" has no content and becomes a
  // self-closing tag. Only with neither does the element vanish.
  if (content.Text.empty() && attributes.empty()) return {};
  const std::string start = BuildStartTag(name, attributes);
  if (content.Text.empty()) return {start + " />"};
  return {start + ">" + content.Text + "</" + std::string(name) + ">"};
}

// "BINARIO_2" gives "BINARIO"; a name without an underscore, such as "TSORGE", gives an empty
// prefix, not the whole name.
std::string NamePrefix(std::string_view name) {
  const std::size_t underscore = name.find('_');
  return underscore == std::string_view::npos ? std::string() : std::string(name.substr(0, underscore));
}

// An unknown name gives an empty text, so comparing the result with an expected value is simply
// false.
std::string CurrentOf(const TLdsTables& tables, std::string_view name) {
  const int a = FindAttrib(tables, name);
  return a > 0 ? tables.Attrib(a).CurrentValue : std::string();
}

// The branch a "GER" attribute assigns its element to: 1 unless its value
// is a whole number 1..4.
int BranchOfValue(std::string_view value) {
  int branch = 0;
  // The number must use up the whole text: "3" gives 3, while "3a", " 2", an empty text and "7"
  // all give 1.
  const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), branch);
  if (error != std::errc() || end != value.data() + value.size() || branch < 1 || branch > 4) return 1;
  return branch;
}

std::string Cleaned(std::string text) {
  StripHtmlMarkup(true, text);
  return text;
}

std::string Decimal(double value) {
  return FormatNumberPattern("##0.##", value, EnvBlock().DecimalSeparator.empty() ? '.' : EnvBlock().DecimalSeparator[0],
                             ',');
}

TXmlMarkup ColourElement(std::int32_t index) {
  const std::array<std::uint8_t, 4> rgba = ColourOfIndex(index);
  return Element("val_color", {},
                 {{"value", std::to_string(index)},
                  {"r", std::to_string(rgba[0])},
                  {"g", std::to_string(rgba[1])},
                  {"b", std::to_string(rgba[2])},
                  {"a", std::to_string(rgba[3])}});
}

// The picture of a value (key type "IMAG" or "DRAW"), found in the
// catalogue's working folder (its description gives the file, the second
// description the folder) and copied into the listener's folder; its name
// relative to the listener folder, or nothing when there is none or it
// cannot be copied.
TXmlMarkup PictureElement(std::string_view elementName, const std::string& keyType, const std::string& value,
                          std::string_view relativeFolder) {
  std::string file;
  std::string folder;
  DescriptionByKey(0, keyType, value, file, folder);
  if (file.empty()) return {};
  const TAppSettings& settings = AppSettings();
  const std::filesystem::path source = std::filesystem::path(ToNativePath(settings.CatalogoWorking)) /
                                       ToNativePath(folder) / ToNativePath(file);
  // Only the last part of the file's name is kept, so a subfolder in the description is not
  // repeated under the listener's folder.
  const std::filesystem::path target =
      std::filesystem::path(ToNativePath(settings.TavrelListenerConfigDir)) / ToNativePath(relativeFolder) /
      std::filesystem::path(ToNativePath(file)).filename();
  const std::optional<std::filesystem::path> found = FindPathIgnoringCase(source);
  std::error_code error;
  // With the error code a failed copy returns false instead of throwing, so a missing picture or
  // target folder costs this element and not the whole document.
  if (!found || !std::filesystem::copy_file(*found, target, std::filesystem::copy_options::overwrite_existing, error))
    return {};
  return BuildXmlElement(elementName, std::string(relativeFolder) + target.filename().string());
}

// Serves one document: the branches' Elements are only ever appended to, so a second Write on the
// same object would repeat them. It holds references, so the engine and the lists must outlive it.
class TSectionsWriter {
 public:
  TSectionsWriter(TConfigEngine& engine, const TModuleCheckLists& modules)
      : engine_(engine), tables_(engine.Tables()), modules_(modules) {
    // Read once before the pass; they change only which captions Captions chooses.
    ledLamp_ = CurrentOf(tables_, "TIPOLAMP") == "LED";
    ledVa30_ = ledLamp_ && CurrentOf(tables_, "LINEA") == "VA30";
  }

  TXmlMarkup Write() {
    for (int a = 1; a < tables_.Counts.NextAttrib; ++a) WriteAttribute(a);
    return Assemble();
  }

 private:
  // Empties the buffer as well, so that nothing collected before the group's start ends up in its
  // section.
  void Open(std::size_t slot, int a) {
    sections_[slot].Present = true;
    sections_[slot].ElementName = kSlotElements[slot];
    sections_[slot].GroupAttrib = a;
    buffer_ = {};
  }

  // The slot a group's start or end names, if any.
  static std::optional<std::size_t> SlotOfGroup(std::string_view name) {
    if (name == "G01") return kSlotGenerali;
    if (name == "G02") return kSlotRami;
    if (name == "MP01") return kSlotPotenze;
    for (std::size_t k = 1; k <= 4; ++k)
      if (name == "GRAMO" + std::to_string(k)) return k;
    return std::nullopt;
  }

  // Handles one attribute as a step of a state machine: a group start opens a section or an
  // "elemento", a group end stores the buffer, and any other attribute is appended to it.
  void WriteAttribute(int a) {
    const TLdsAttrib& attrib = tables_.Attrib(a);
    // Holds for group markers too: when a group's start is not available, its section is never
    // opened.
    if (!IsAttribAvailable(engine_, a)) return;
    bool elementStart = false;
    if (attrib.Kind == kAttribGroupStart) {
      if (attrib.Name == "GE00") {
        elementName_ = "elementi";
        buffer_ = {};
        inElements_ = true;
        return;
      }
      const std::optional<std::size_t> slot = SlotOfGroup(attrib.Name);
      if (slot) Open(*slot, a);
      // Never set back: from the start of "G02" to the end of the table ValueEntries lists allowed
      // values only.
      if (slot == kSlotRami) branches_ = true;
      // Outside the element list a group start writes no tag. One without a slot also leaves the
      // buffer alone, so its attributes join the section around it.
      if (slot == kSlotPotenze || !inElements_) return;
      elementName_ = "elemento";
      buffer_ = {};
      elementStart = true;
    } else if (attrib.Kind == kAttribGroupEnd) {
      const std::string& name = attrib.Name;
      if (name == "GE00_END") {
        buffer_ = {};
        inElements_ = false;
      } else if (name.size() > 4 && name.ends_with("_END")) {
        // "GRAMO2_END" without its last four characters is "GRAMO2", which is slot 2, the same
        // slot its start opened.
        if (const std::optional<std::size_t> slot = SlotOfGroup(std::string_view(name).substr(0, name.size() - 4))) {
          sections_[*slot].Content = buffer_;
          buffer_ = {};
        }
      }
      if (!inElements_) return;
      buffer_ += TXmlMarkup{"</" + elementName_ + ">"};
      // The branch is known only now, from the "GER" attribute met inside the element. An element
      // without one goes to the branch used last, or to 1 at the beginning.
      sections_[static_cast<std::size_t>(branch_)].Elements += buffer_;
      buffer_ = {};
      return;
    }

    std::string type = TypeText(attrib);
    const TCaptions captions = Captions(a);
    if (elementStart) {
      // The length is found by position, four places after the group's start, so moving attributes
      // inside an element group in the descriptor changes what is written here.
      const int lengthAttrib = a + 4;
      const std::string length =
          lengthAttrib < tables_.Counts.NextAttrib ? tables_.Attrib(lengthAttrib).CurrentValue : std::string();
      std::vector<TTagAttribute> tag = {Plain("name", attrib.Name), {"type", type}, Plain("length", length)};
      for (TTagAttribute& caption : CaptionAttributes(captions)) tag.push_back(std::move(caption));
      buffer_ += TXmlMarkup{BuildStartTag("elemento", tag) + ">"};
      return;
    }

    const std::string prefix = NamePrefix(attrib.Name);
    // Must come before the hidden check below, since later attributes depend on the branch and the
    // tracks. The tracks are read while the elements are written, so "BINARIO_" attributes take
    // effect only for elements after them in the table.
    if (UpperCase(prefix) == "GER") branch_ = BranchOfValue(attrib.CurrentValue);
    for (std::size_t k = 1; k <= 4; ++k)
      if (attrib.Name == "BINARIO_" + std::to_string(k))
        sections_[k].Track = attrib.CurrentValue != "N_A" && attrib.CurrentValue != "0";
    if (attrib.Flags & kFlagHidden) return;

    TXmlMarkup content = BuildXmlElement("att_default", attrib.Default) +
                         BuildXmlElement("att_current", attrib.CurrentValue) +
                         BuildXmlElement("att_min", Decimal(attrib.MinValue)) +
                         BuildXmlElement("att_max", Decimal(attrib.MaxValue)) +
                         BuildXmlElement("att_status", StatusText(attrib));
    // Must run before the tag is put together: ValueEntries may change the type to "8".
    content += BuildXmlElement("att_values", ValueEntries(a, prefix, type));
    std::vector<TTagAttribute> tag = {Plain("name", attrib.Name), Plain("propertyname", prefix), {"type", type}};
    for (TTagAttribute& caption : CaptionAttributes(captions)) tag.push_back(std::move(caption));
    buffer_ += Element("att_attribute", content, tag);
  }

  // The module list wins over the image list when both flags are set; the plain kind is used only
  // when neither is.
  static std::string TypeText(const TLdsAttrib& attrib) {
    if (attrib.Flags & kFlagModuleList) return "10";
    if (attrib.Flags & kFlagImageList) return "9";
    return std::to_string(attrib.Kind);
  }

  // Two yes-or-no facts in one digit: a positive check result adds 2 and a current value of "N_A"
  // adds 1, so both together give "3".
  static std::string StatusText(const TLdsAttrib& attrib) {
    const bool missing = attrib.CurrentValue == "N_A";
    if (missing) return attrib.CheckResult > 0 ? "3" : "1";
    return attrib.CheckResult > 0 ? "2" : "0";
  }

  TCaptions Captions(int a) const {
    const std::string& name = tables_.Attrib(a).Name;
    if (name == "TSORGE" && ledLamp_) return CaptionsOfText(7865, "Temperatura colore (K)");
    if (ledVa30_) {
      // Side 2, for example, takes text 204092.
      for (int k = 1; k <= 4; ++k)
        if (name == "BINARIO_" + std::to_string(k))
          return CaptionsOfText(204090 + k, "N. tratti High Contrast lato " + std::to_string(k));
    }
    return GetAttribCaptions(engine_, a);
  }

  static TCaptions CaptionsOfText(std::int32_t number, std::string_view defaultText) {
    TCaptions captions;
    for (std::int32_t language = 1; language <= 5; ++language) {
      std::string& caption = captions[static_cast<std::size_t>(language - 1)];
      GetTextByIdOrDefault(defaultText, number, language, caption);
      StripHtmlMarkup(true, caption);
    }
    return captions;
  }

  // Values count from 1 and the flags from 0, so v must be at least 1.
  bool Allowed(int a, int v) const {
    return tables_.AttribState(a).AllowedFlags[static_cast<std::size_t>(v - 1)];
  }

  TCaptions ValueDescriptions(int a, std::string_view value) const {
    const TAttribValueDescriptions descriptions = GetAttribValueDescriptions(engine_, a, value);
    TCaptions texts;
    std::copy_n(descriptions.Texts.begin(), texts.size(), texts.begin());
    return texts;
  }

  // The check-list entries of MODINI or MODINT: one per item of its value.
  TXmlMarkup ModuleEntries(int a) const {
    // The caller must have made sure that ForCode finds a list for this name, as the pointer is
    // used without a test.
    const TLdsAttrib& attrib = tables_.Attrib(a);
    const TModuleCheckList* list = modules_.ForCode(attrib.Name);
    TXmlMarkup entries;
    for (const std::string& item : ModuleItemsOf(attrib.CurrentValue)) {
      // Matched by name; an item that the check list does not hold is written as not checked.
      const bool checked = std::any_of(list->Items.begin(), list->Items.end(), [&](const TModuleItem& m) {
        return m.Checked && m.Name == item;
      });
      std::vector<TTagAttribute> tag = {Plain("name", attrib.Name), Plain("value", item), {"pathimage", ""},
                                        {"current", "1"},             {"enabled", "1"}};
      for (TTagAttribute& caption : CaptionAttributes(ValueDescriptions(a, item))) tag.push_back(std::move(caption));
      tag.push_back({"checked", BoolToFlagStr(checked)});
      entries += Element("val_value", {}, tag);
    }
    return entries;
  }

  // Writes one "val_value" for each value that passes the filters. `type` belongs to the caller's
  // attribute and is changed here for "GEL" values.
  TXmlMarkup ValueEntries(int a, const std::string& prefix, std::string& type) {
    const TLdsAttrib& attrib = tables_.Attrib(a);
    TXmlMarkup entries;
    for (int v = 1; v <= attrib.ValueCount; ++v) {
      std::string text;
      std::uint8_t flag = 0;
      if (!GetAttribValue(tables_, a, v, text, flag)) continue;
      if ((branches_ || (attrib.Flags & kFlagImageList)) && !Allowed(a, v)) continue;
      if ((attrib.Flags & kFlagAllowedOnly) && !Allowed(a, v)) continue;
      // Built from the value as the table has it, before the text may be replaced below. The
      // folder setting is joined with no separator added: "C:\Cfg\" and "A1" give
      // "C:\Cfg\Attach\Images\A1.jpg".
      const std::string pathImage = (attrib.Flags & kFlagImageList)
                                        ? AppSettings().TavrelListenerConfigDir + std::string(kImagesFolder) + text + ".jpg"
                                        : std::string();
      // A measure shows what is set now in place of the table's value, so the comparison for
      // "current" further down always holds for it.
      if (attrib.Kind == kAttribMisura) text = attrib.CurrentValue;
      if (attrib.Kind == kAttribTesto) {
        if (attrib.Flags & kFlagModuleList) {
          // One table value expands into an entry for each module in the current value; the steps
          // below do not apply to those entries.
          if (modules_.ForCode(attrib.Name)) {
            entries += ModuleEntries(a);
            continue;
          }
          text = attrib.CurrentValue;
        } else {
          text = GetAttribValueDescription(engine_, a, attrib.CurrentValue);
        }
      }
      TXmlMarkup children;
      if (attrib.Kind == kAttribColore) children += ColourElement(ColorFromCode(text));
      if (attrib.Kind == kAttribListino && flag != 0) {
        children += PictureElement("val_image", "IMAG", text, kImagesFolder);
        children += PictureElement("val_tec_image", "DRAW", text, kDrawingsFolder);
        std::string longDescription;
        UserDescriptionByKey(GetLanguageNumber(), "LDES", text, longDescription);
        // Wrapped as markup so that the cleaned description is passed on as markup rather than as
        // plain text.
        children += BuildXmlElement("val_longdescription", TXmlMarkup{Cleaned(longDescription)});
        children += ColourElement(attrib.ColorValue);
      }
      std::string enabled = BoolToFlagStr(Allowed(a, v));
      // For "GEL" the allowed flag is overruled: the value is enabled only if the element's branch
      // has a track and the attribute two places before is not "ANGO". With "BINARIO_2" at "0", an
      // element on branch 2 gets "0" here, and one such value makes the whole attribute type "8".
      if (prefix == "GEL") {
        const bool angled = a > 2 && tables_.Attrib(a - 2).CurrentValue == "ANGO";
        enabled = BoolToFlagStr(!angled && sections_[static_cast<std::size_t>(branch_)].Track);
        if (enabled == "0") type = "8";
      }
      std::vector<TTagAttribute> tag = {Plain("name", attrib.Name), Plain("value", text), Plain("pathimage", pathImage),
                                        {"current", BoolToFlagStr(text == attrib.CurrentValue)},
                                        {"enabled", enabled}};
      for (TTagAttribute& caption : CaptionAttributes(ValueDescriptions(a, text))) tag.push_back(std::move(caption));
      entries += Element("val_value", children, tag);
    }
    return entries;
  }

  std::vector<TTagAttribute> SectionTag(const TSection& section) const {
    const TLdsAttrib& group = tables_.Attrib(section.GroupAttrib);
    std::vector<TTagAttribute> tag = {Plain("name", group.Name), {"type", "5"}};
    for (TTagAttribute& caption : CaptionAttributes(GetAttribCaptions(engine_, section.GroupAttrib)))
      tag.push_back(std::move(caption));
    return tag;
  }

  // Relies on the slot order: the four branches come before "rami", which wraps whatever they have
  // gathered by then. If "G02" was not opened, the branches are not written.
  TXmlMarkup Assemble() const {
    TXmlMarkup body;
    TXmlMarkup branches;
    for (std::size_t slot = 0; slot < sections_.size(); ++slot) {
      const TSection& section = sections_[slot];
      if (!section.Present || section.GroupAttrib < 1) continue;
      const std::vector<TTagAttribute> tag = SectionTag(section);
      if (slot >= 1 && slot <= 4)
        branches += Element(section.ElementName, section.Content + BuildXmlElement("elementi", section.Elements), tag);
      else if (slot == kSlotRami)
        body += Element(section.ElementName, branches, tag);
      else
        body += Element(section.ElementName, section.Content, tag);
    }
    return body;
  }

  TConfigEngine& engine_;
  const TLdsTables& tables_;
  const TModuleCheckLists& modules_;
  bool ledLamp_ = false;
  bool ledVa30_ = false;
  std::array<TSection, 7> sections_;
  std::string elementName_;
  // Markup collected since the last group start or end that emptied it; shared by sections and
  // elements, so only one of them can be collected at a time.
  TXmlMarkup buffer_;
  bool inElements_ = false;
  bool branches_ = false;
  int branch_ = 1;
};

}  // namespace

std::array<std::uint8_t, 4> ColourOfIndex(std::int32_t index) {
  // Created on the first call and kept, so that the many colour elements of a document do not
  // build it again.
  static const TLogicalPalette palette = CreateProgramPalette();
  std::array<std::uint8_t, 4> rgba = {0, 0, 0, 255};
  ColorComponentsOfIndex(&palette, index, rgba[0], rgba[1], rgba[2]);
  return rgba;
}

// Returns the sections side by side without a root; the caller places them in the document. The
// engine is not const because asking for availability evaluates it.
TXmlMarkup BuildConfigDocumentSections(TConfigEngine& engine, const TModuleCheckLists& modules) {
  return TSectionsWriter(engine, modules).Write();
}

}  // namespace zo
