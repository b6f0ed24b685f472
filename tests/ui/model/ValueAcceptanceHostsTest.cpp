// One verdict for a value in every host that sets values: the engine's
// setter, the attribute panel, the value list, zo-configure, the values of
// zo-luminaire and zo-report (ApplyGivenValues) and the document restore.
// Seeded draws of (attribute x value kind) on both demo products and on a
// small product with a free text and a measure limited to 100..200; every
// value taken saves and reopens identical on a fresh engine.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "DemoEngineFixture.h"
#include "app/RecordingUserInterface.h"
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
    return OneOf({std::to_string(within), std::to_string(within), std::to_string(low), std::to_string(high),
                  std::to_string(low - 1), std::to_string(high + 1), std::to_string(within) + ".5",
                  std::to_string(within) + "abc", "abc", "2.000", "1e400", "-5", "+" + std::to_string(within),
                  " " + std::to_string(within), std::to_string(within) + " ", "99999"});
  }

  std::string Text() {
    static const std::string kPieces[] = {"a", "B", "7", " ", "[", "%", "-", "W", "\xC3\xA0", "\xAC", "\xED\xA0\x80",
                                          "\t", "<", "&", "10W", "LED"};
    std::string text;
    for (int n = Pick(6); n > 0; --n) text += kPieces[Pick(16)];
    return Pick(20) == 0 ? std::string(256, 'x') : text;
  }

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
      case THost::Document: {
        // The configuration a user had, saved with this value in its place.
        TModuleCheckLists modules;
        const std::string fresh = BuildConfSaveString(engine, modules);
        // A module list's value ends at its "%", before the checks.
        const std::string end = modules.ForCode(c.Name) ? "%[" : "[";
        const std::string field = c.Name + "[" + Current(a) + end;
        std::string saved = fresh;
        saved.replace(saved.find("[" + field) + 1, field.size(), c.Name + "[" + c.Value + end);
        Load(c.Product);
        std::string error;
        if (!ApplyConfSaveString(engine, modules, saved, error)) return false;
        Reevaluate();
        for (const TValueNotRestored& value : ValuesNotRestored(engine, saved))
          if (value.Code == c.Name) return false;
        break;
      }
      case THost::Configure: return false;
    }
    return Current(a) == c.Value;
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
};

// A line break cannot be given on zo-configure's one line.
bool FitsOneLine(const std::string& value) { return value.find_first_of("\r\n") == std::string::npos; }

TEST_F(ValueAcceptanceHostsTest, EveryHostGivesAValueTheSameVerdictAndWhatIsTakenReopensAsSaved) {
  // Per product: its draws, then each through every host.
  const std::map<std::string, int> draws = {{"ZO", 60}, {"ZOMINI", 40}, {"VAL", 400}};
  TValueDraw draw(94);
  int taken = 0;
  int refused = 0;
  for (const auto& [product, count] : draws) {
    Fresh(product);
    std::vector<TCase> cases;
    for (int n = 0; n < count; ++n) {
      const int a = 1 + draw.Pick(Engine().Tables().Counts.NextAttrib - 1);
      cases.push_back({product, a, Engine().Tables().Attrib(a).Name, draw.Draw(Engine().Tables(), a)});
    }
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

}  // namespace
}  // namespace zo
