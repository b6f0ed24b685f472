// One verdict for a value in every host that sets values: the engine's
// setter, the attribute panel, the value list, zo-configure, the values of
// zo-luminaire and zo-report (ApplyGivenValues) and the document opening.
// Seeded draws of every value kind for every attribute each product's
// descriptor declares, on both demo products and on a small product with a
// free text and a measure limited to 100..200. The documents are written as
// other writers write them, with blanks, tabs and line breaks around every
// field and line; every value a document held comes back or is named in the
// box, and every value taken saves and reopens identical on a fresh engine.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "DemoEngineFixture.h"
#include "app/RecordingUserInterface.h"
#include "app/TokenCutters.h"
#include "config/CatalogueViews.h"
#include "config/DescriptorBuilder.h"
#include "config/GivenValues.h"
#include "config/LdsAvailability.h"
#include "config/LdsCdFile.h"
#include "config/LdsLookups.h"
#include "config/ModuleFilter.h"
#include "config/ProgramRun.h"
#include "config/ReevaluateConfiguration.h"
#include "config/ValueAcceptance.h"
#include "config/ValueList.h"
#include "ui/model/AttributePanelPlan.h"
#include "ui/model/AttributeRefill.h"
#include "ui/model/AttributeValueEntry.h"
#include "ui/model/ConfSaveString.h"
#include "ui/model/ConfigDocument.h"

namespace zo {
namespace {

namespace fs = std::filesystem;

enum class THost { Setter, Panel, ValueList, Configure, Given, Document };
const std::vector<std::pair<THost, const char*>> kHosts = {
    {THost::Setter, "engine setter"}, {THost::Panel, "panel"},   {THost::ValueList, "value list"},
    {THost::Configure, "zo-configure"}, {THost::Given, "zo-luminaire/zo-report"}, {THost::Document, "document"}};

struct TCase {
  std::string Product;
  int Attrib = 0;
  std::string Name;
  std::string Value;
};

// Values of every kind a host may be given: the attribute's own values, the
// words for none and for no value, values of other attributes, measures of
// every shape and texts with separators, blanks, control bytes and bytes
// that are no UTF-8.
class TValueDraw {
 public:
  explicit TValueDraw(std::uint32_t seed) : random_(seed) {}

  std::string Draw(const TLdsTables& tables, int a) {
    const TLdsAttrib& attrib = tables.Attrib(a);
    switch (Pick(6)) {
      case 0:
      case 1: return OwnValue(tables, a);
      case 2: return OneOf({"NESSUNO", "NESSUNA", "DUMMY", "N_A", "*", ""});
      case 3: return OwnValue(tables, 1 + Pick(tables.Counts.NextAttrib - 1));
      case 4: return Measure(attrib);
      default: return Text();
    }
  }

  int Pick(int count) { return std::uniform_int_distribution<int>(0, std::max(count, 1) - 1)(random_); }

 private:
  std::string OneOf(const std::vector<std::string>& values) { return values[static_cast<std::size_t>(Pick(static_cast<int>(values.size())))]; }

  std::string OwnValue(const TLdsTables& tables, int a) {
    const TLdsAttrib& attrib = tables.Attrib(a);
    std::string text;
    std::uint8_t flag = 0;
    if (attrib.ValueCount > 0 && GetAttribValue(tables, a, 1 + Pick(attrib.ValueCount), text, flag)) return text;
    return attrib.Kind == kAttribMisura ? Measure(attrib) : attrib.CurrentValue;
  }

  std::string Measure(const TLdsAttrib& attrib) {
    const auto low = static_cast<long>(attrib.MinValue);
    const auto high = static_cast<long>(attrib.MaxValue);
    const long within = std::uniform_int_distribution<long>(low - 50, high + 50)(random_);
    const std::string number = std::to_string(within);
    return OneOf({number, number, std::to_string(low), std::to_string(high), std::to_string(low - 1),
                  std::to_string(high + 1), number + ".5", number + "abc", "abc", "2.000", "1e400", "-5",
                  "+" + number, "0" + number, "000" + number, "+00" + number, "-0", "+0", "0", "-00" + number,
                  " " + number, number + " ", "\t" + number, number + "\r\n", "99999", "2147483648"});
  }

  std::string Text() {
    static const std::string kPieces[] = {"a",  "B", "7", " ", "[",   "%",   "-",  "W",  "\xC3\xA0", "\xAC", "\xED\xA0\x80",
                                          "\t", "<", "&", "10W", "LED", "\r\n", "\n", "\r", "]",       ">",    "\x01"};
    std::string text;
    for (int n = Pick(6); n > 0; --n) text += kPieces[Pick(static_cast<int>(std::size(kPieces)))];
    return Pick(20) == 0 ? std::string(256, 'x') : text;
  }

  std::mt19937 random_;
};

// The text of an XML element as any writer escapes it.
std::string XmlText(const std::string& text) {
  std::string escaped;
  for (const char c : text) {
    if (c == '&') escaped += "&amp;";
    else if (c == '<') escaped += "&lt;";
    else if (c == '>') escaped += "&gt;";
    else escaped += c;
  }
  return escaped;
}

// Blanks, tabs and line breaks as other writers leave them around a field,
// a line or the whole compact string.
class TPadding {
 public:
  explicit TPadding(std::uint32_t seed) : random_(seed) {}
  std::string operator()() {
    static const std::string kPads[] = {"", "", "", " ", "  ", "\t", "\r\n", "\n", " \r\n\t"};
    return kPads[std::uniform_int_distribution<std::size_t>(0, std::size(kPads) - 1)(random_)];
  }

 private:
  std::mt19937 random_;
};

class ValueAcceptanceHostsTest : public test::DemoEngineFixture {
 protected:
  void SetUp() override {
    DemoEngineFixture::SetUp();
    // The small product: a list, a list with a value condition, a free
    // text, a measure limited to 100..200 and a module list.
    test::AllocatedEngine made;
    test::DescriptorBuilder build(made);
    TLdsTables& t = made.Tables();
    t.Header.Name = "VAL";
    const int shape = build.Attrib("FORMA", {"TONDO", "QUADRO", "NESSUNO"});
    const int colour = build.Attrib("COLORE", {"004", "085"});
    const int note = build.Attrib("NOTA", {}, kAttribTesto);
    const int length = build.Attrib("LUNG", {}, kAttribMisura);
    const int modules = build.Attrib("MODINI", {}, kAttribTesto);
    t.Attrib(colour).HasConstraints = 1;
    ASSERT_TRUE(AddValueCondition(t, 2, colour, shape, "QUADRO"));
    t.Attrib(note).CurrentValue = "nota";
    t.Attrib(length).MinValue = 100;
    t.Attrib(length).MaxValue = 200;
    t.Attrib(length).CurrentValue = "150";
    t.Attrib(modules).CurrentValue = "10W-a 20W-b";
    for (int a = 1; a < t.Counts.NextAttrib; ++a) t.Attrib(a).Default = t.Attrib(a).CurrentValue;
    ASSERT_TRUE(LdsWriteCd(t, (Descriptors() / "VAL.lds").string()));
  }

  // The demo products' folder, where the small product joins them.
  fs::path Descriptors() const { return Work() / "Lds"; }

  // The product as freshly loaded: every attribute at its default.
  void Load(const std::string& product) { ASSERT_TRUE(headless_.Load(product, 0)); }
  // As a user finds it: loaded and re-evaluated, no module choice made.
  void Fresh(const std::string& product) {
    ModuleFilter() = TModuleFilter();
    Load(product);
    ReevaluateConfiguration(Engine());
  }
  // After a document is applied, as the program runs the engine then.
  void Reevaluate() {
    ReevaluateConfiguration(Engine());
    if (ModuleFilter().ModuleChoiceActive) ReevaluateConfiguration(Engine());
  }

  std::string Current(int a) { return Engine().Tables().Attrib(a).CurrentValue; }

  // A list value is chosen by its item (its number), anything else typed (0).
  std::int32_t ItemOf(int a, const std::string& value) {
    const TLdsAttrib& attrib = Engine().Tables().Attrib(a);
    if (attrib.Kind == kAttribMisura || attrib.Kind == kAttribTesto) return 0;
    for (int j = 1; j <= attrib.ValueCount; ++j) {
      std::string text;
      std::uint8_t flag = 0;
      if (GetAttribValue(Engine().Tables(), a, j, text, flag) && text == value) return j;
    }
    return 0;
  }

  std::vector<std::string> Values() {
    std::vector<std::string> values;
    const TLdsTables& tables = Engine().Tables();
    for (int a = 1; a < tables.Counts.NextAttrib; ++a) values.push_back(tables.Attrib(a).CurrentValue);
    return values;
  }

  // Whether the host took the value and the configuration holds it once the
  // rules ran.
  bool Taken(THost host, const TCase& c) {
    Fresh(c.Product);
    TConfigEngine& engine = Engine();
    const int a = c.Attrib;
    switch (host) {
      case THost::Setter:
        if (!SetAttribValue(engine, a, c.Value)) return false;
        ReevaluateConfiguration(engine);
        break;
      case THost::Panel: {
        const bool same = c.Value == Current(a);
        if (!ApplyAttributeValue(engine, a, ItemOf(a, c.Value), c.Value) && !same) return false;
        break;
      }
      case THost::ValueList: {
        TCatalogueViews views(engine);
        TAttribFamiglie record;
        record.Attrib = a;
        record.Aggregate = engine.Tables().Header.Name;
        TMenuNode& node = views.Tree.Add(nullptr, c.Name, record);
        const std::int32_t i = ItemOf(a, c.Value);
        std::string message;
        const bool same = c.Value == Current(a);
        if (!views.ApplyValueFromList(i, c.Value, -1, kValueStateAllowed, a, &node, message) && !same)
          return false;
        break;
      }
      case THost::Given:
        if (!ApplyGivenValues(engine, {{c.Name, c.Value}}).empty()) return false;
        break;
      case THost::Document: return OpenedFromDocument(c);
      case THost::Configure: return false;
    }
    return Current(a) == StoredValueForm(engine.Tables(), a, c.Value);
  }

  // The configuration a user had, saved by another writer with this value in
  // its place, opened as the main window opens it. Every value the document
  // held that a user sees comes back or is named in the box.
  bool OpenedFromDocument(const TCase& c) {
    TConfigEngine& engine = Engine();
    TModuleCheckLists modules;
    const TLdsTables& tables = engine.Tables();
    std::vector<std::string> held;
    std::string saved = padding_() + tables.Header.Name + padding_() + "[" + padding_() + "[";
    for (int b = 1; b < tables.Counts.NextAttrib; ++b) {
      held.push_back(b == c.Attrib ? c.Value : Current(b));
      // A module list's value ends at its "%", before the checks.
      const std::string end = modules.ForCode(tables.Attrib(b).Name) ? "%[" : "[";
      saved += padding_() + tables.Attrib(b).Name + padding_() + "[" + padding_() + held.back() + padding_() + end;
    }
    saved += padding_();
    const std::string eol = padding_();
    const fs::path file = folder_.path() / "host.qxc";
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        << "<att_attrib>" + eol + " <conf_save>" + XmlText(saved) + "</conf_save>" + eol + "</att_attrib>" + eol;
    ui_.messages.clear();
    const bool opened = LoadConfigDocument(engine, modules, file, Reload(modules));
    if (!opened || ui_.messages.size() > 1) return false;
    const std::string box = ui_.messages.empty() ? std::string() : ui_.messages[0];
    for (int b = 1; b < tables.Counts.NextAttrib; ++b) {
      const TAttribControlKind control = ControlKindOf(tables.Attrib(b));
      const std::string value(TrimText(held[static_cast<std::size_t>(b - 1)]));
      if (control == TAttribControlKind::None || value == "N_A" || Current(b) == StoredValueForm(tables, b, value))
        continue;
      // A read-only text the rules derive is theirs; one refused is named.
      if (control == TAttribControlKind::Text && CheckValueForm(tables, b, value)) continue;
      EXPECT_NE(box.find("\n" + AttribCaptionText(engine, b) + ": "), std::string::npos)
          << tables.Attrib(b).Name << "=[" << value << "] not named in: " << box;
    }
    return Current(c.Attrib) == StoredValueForm(tables, c.Attrib, TrimText(c.Value));
  }

  // zo-configure's verdicts for the cases, from one run: a refusal or
  // replacement is printed, a value taken prints nothing. The run fails
  // exactly when a value was not taken.
  std::vector<bool> ConfigureVerdicts(const std::vector<TCase>& cases) {
    std::string script;
    for (const TCase& c : cases) script += "load " + c.Product + "\nreeval\nset " + c.Name + " " + c.Value + "\neval 9494\n";
    const test::TRun run = test::RunProgram(
        folder_, "zo-configure",
        "--working '" + Work().string() + "'", script);
    std::vector<bool> verdicts;
    std::istringstream lines(run.Out);
    bool quiet = true;
    for (std::string line; std::getline(lines, line);) {
      if (line.rfind("loaded ", 0) == 0) continue;
      if (line == "=> 9494") {
        verdicts.push_back(quiet);
        quiet = true;
      } else {
        quiet = false;
      }
    }
    EXPECT_EQ(run.Exit, std::ranges::all_of(verdicts, std::identity()) ? 0 : 3) << run.Err;
    return verdicts;
  }

  test::RecordingUserInterface ui_;
  TPadding padding_{103};
};

// A line break cannot be given on zo-configure's one line.
bool FitsOneLine(const std::string& value) { return value.find_first_of("\r\n") == std::string::npos; }

TEST_F(ValueAcceptanceHostsTest, EveryHostGivesAValueTheSameVerdictAndWhatIsTakenReopensAsSaved) {
  // Per product: draws for every attribute its descriptor declares, then
  // each through every host.
  const std::map<std::string, int> drawsPerAttribute = {{"ZO", 2}, {"ZOMINI", 10}, {"VAL", 80}};
  TValueDraw draw(94);
  int taken = 0;
  int refused = 0;
  for (const auto& [product, count] : drawsPerAttribute) {
    Fresh(product);
    std::vector<TCase> cases;
    for (int a = 1; a < Engine().Tables().Counts.NextAttrib; ++a)
      for (int n = 0; n < count; ++n)
        cases.push_back({product, a, Engine().Tables().Attrib(a).Name, draw.Draw(Engine().Tables(), a)});
    std::vector<TCase> oneLine;
    for (const TCase& c : cases)
      if (FitsOneLine(c.Value)) oneLine.push_back(c);
    const std::vector<bool> configured = ConfigureVerdicts(oneLine);
    ASSERT_EQ(configured.size(), oneLine.size());
    std::size_t line = 0;
    for (const TCase& c : cases) {
      SCOPED_TRACE(product + " " + c.Name + "=[" + c.Value + "]");
      const bool verdict = Taken(THost::Setter, c);
      for (const auto& [host, name] : kHosts) {
        if (host == THost::Setter) continue;
        if (host == THost::Configure) {
          if (FitsOneLine(c.Value)) {
            EXPECT_EQ(configured[line++], verdict) << name;
          }
          continue;
        }
        // A document's reader trims what its writer put around a value.
        if (host == THost::Document && TrimText(c.Value) != c.Value) {
          const TCase trimmed{c.Product, c.Attrib, c.Name, std::string(TrimText(c.Value))};
          EXPECT_EQ(Taken(host, c), Taken(THost::Setter, trimmed)) << name;
          continue;
        }
        EXPECT_EQ(Taken(host, c), verdict) << name;
      }
      (verdict ? taken : refused) += 1;
      if (!verdict) continue;
      // Taken: saved and opened on a fresh engine, the configuration is the same.
      Fresh(c.Product);
      ASSERT_TRUE(SetAttribValue(Engine(), c.Attrib, c.Value));
      ReevaluateConfiguration(Engine());
      if (Engine().ConfErrorFlag) continue;
      TModuleCheckLists modules;
      const std::string saved = BuildConfSaveString(Engine(), modules);
      const std::vector<std::string> before = Values();
      Load(c.Product);
      std::string error;
      ASSERT_TRUE(ApplyConfSaveString(Engine(), modules, saved, error)) << error;
      Reevaluate();
      EXPECT_EQ(Values(), before);
      EXPECT_EQ(ValuesNotRestored(Engine(), saved), std::vector<TValueNotRestored>{});
    }
  }
  // Both verdicts are well represented.
  EXPECT_GT(taken, 100);
  EXPECT_GT(refused, 100);
}

// A measure written with a sign or leading zeros is the number the rules
// and the catalogue write, in every host: one luminaire, one configuration
// text (and so one identity in the exports), one document.
TEST_F(ValueAcceptanceHostsTest, AMeasureIsKeptInOneFormByEveryHost) {
  Fresh("ZO");
  const int length = FindAttrib(Engine().Tables(), "LUNGHEZZA");
  ASSERT_TRUE(SetAttribValue(Engine(), length, "3080"));
  ReevaluateConfiguration(Engine());
  const std::string plain = BuildConfSaveString(Engine(), TModuleCheckLists());
  for (const std::string written : {"+3080", "03080", "0003080", "+03080", " 3080\r\n"}) {
    for (const auto& [host, name] : kHosts) {
      if (host == THost::Configure) continue;
      // Only a document's reader trims: every other host refuses the blanks.
      if (written.front() == ' ' && host != THost::Document) continue;
      SCOPED_TRACE(written + " " + name);
      EXPECT_TRUE(Taken(host, {"ZO", length, "LUNGHEZZA", written}));
      EXPECT_EQ(Current(length), "3080");
      EXPECT_EQ(BuildConfSaveString(Engine(), TModuleCheckLists()), plain);
    }
  }
}

}  // namespace
}  // namespace zo
