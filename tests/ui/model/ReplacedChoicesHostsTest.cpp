// A value the user chose that the rules replace after a later change is
// named by every host that sets values, at the change that replaced it: the
// panel's box, the value list's box, zo-configure's line (which fails the
// session) and the failure of zo-luminaire and zo-report. Hand sequences on
// the demo product, then seeded random sequences of changes compared with a
// record of the user's choices kept here.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "DemoEngineFixture.h"
#include "app/AppSettings.h"
#include "app/RecordingUserInterface.h"
#include "config/CatalogueDescriptions.h"
#include "config/CatalogueViews.h"
#include "config/GivenValues.h"
#include "config/LdsAvailability.h"
#include "config/LdsLookups.h"
#include "config/ModuleFilter.h"
#include "config/ProgramRun.h"
#include "config/ReevaluateConfiguration.h"
#include "config/UserChoices.h"
#include "ui/model/AttributeValueEntry.h"

namespace zo {
namespace {

using TChoiceStep = std::pair<std::string, std::string>;  // attribute, value
using TChoiceSequence = std::vector<TChoiceStep>;
// Per step, the choices named then.
using TChoicesNamed = std::vector<std::vector<TReplacedChoice>>;

// Picks the branch in Boxes: Panel goes through ApplyAttributeValue, any other value through the
// value list's ApplyValueFromList.
enum class TChoiceHost { Panel, ValueList, Configure, Given };

// Replays one sequence of changes through each host and compares the results step by step, index k
// standing for the k-th change throughout. Each replay starts from a newly loaded product, because
// the changes of one run would otherwise alter what the rules do in the next.
class ReplacedChoicesHostsTest : public test::DemoEngineFixture {
 protected:
  // The module filter is reached through a free function and not through the engine, so it is set
  // back to its default here before the product is loaded again.
  void Fresh() {
    ModuleFilter() = TModuleFilter();
    LoadZo();
  }
  int Attrib(const std::string& name) { return FindAttrib(Engine().Tables(), name); }
  std::string Current(const std::string& name) { return Engine().Tables().Attrib(Attrib(name)).CurrentValue; }

  // Finds a value by its text in the attribute's list, which counts from 1; the first match wins
  // and entries GetAttribValue refuses are skipped. A result of 0 means the text is not in the
  // list, and callers pass that 0 on together with the text.
  std::int32_t ItemOf(int a, const std::string& value) {
    const TLdsAttrib& attrib = Engine().Tables().Attrib(a);
    for (int j = 1; j <= attrib.ValueCount; ++j) {
      std::string text;
      std::uint8_t flag = 0;
      if (GetAttribValue(Engine().Tables(), a, j, text, flag) && text == value) return j;
    }
    return 0;
  }

  // The choices the user made that the engine no longer holds, as a user
  // reading the panel would list them after each step: kept here, apart
  // from the engine's own record.
  TChoicesNamed Expected(const TChoiceSequence& sequence) {
    Fresh();
    TChoicesNamed named;
    std::vector<TChoiceStep> chosen;
    for (const auto& [name, value] : sequence) {
      EXPECT_TRUE(SetAttribValue(Engine(), Attrib(name), value)) << name << "=" << value;
      ReevaluateConfiguration(Engine());
      // A new choice of an attribute takes the place of the earlier one, so the record holds at
      // most one entry per attribute, ordered by when each was last chosen.
      std::erase_if(chosen, [&](const TChoiceStep& step) { return step.first == name; });
      chosen.emplace_back(name, value);
      std::vector<TReplacedChoice> now;
      // The predicate both collects and removes: a choice whose value is gone goes into `now` and
      // leaves the record, which is why a later step does not name it again. After LINEA=ZO70,
      // LUNGHEZZA=5600, LINEA=ZO35 the record holds 5600 and ZO35; the length now reads 3360, so
      // {LUNGHEZZA, 5600, 3360} is named and only ZO35 stays.
      std::erase_if(chosen, [&](const TChoiceStep& step) {
        // An attribute the configuration does not have now replaces nothing.
        if (Current(step.first) == step.second || Current(step.first) == "N_A") return false;
        now.push_back({step.first, step.second, Current(step.first)});
        return true;
      });
      // Added even when empty, so that the index in the result stays the index of the step.
      named.push_back(now);
    }
    return named;
  }

  // The boxes a host in the window showed at each step.
  std::vector<std::vector<std::string>> Boxes(TChoiceHost host, const TChoiceSequence& sequence) {
    Fresh();
    std::vector<std::vector<std::string>> boxes;
    TCatalogueViews views(Engine());
    for (const auto& [name, value] : sequence) {
      // Emptied before each change, so that what is copied at the end of the step holds only the
      // boxes of that step.
      ui_.messages.clear();
      const int a = Attrib(name);
      if (host == TChoiceHost::Panel) {
        // Read before the call, which may change the current value. A false return is accepted
        // only when the value asked for was already the current one.
        const bool same = value == Current(name);
        EXPECT_TRUE(ApplyAttributeValue(Engine(), a, ItemOf(a, value), value) || same) << name << "=" << value;
      } else {
        // The value list needs a menu node to act on, so one is added at the root of the tree,
        // carrying the attribute number and the name of the loaded descriptor.
        TAttribFamiglie record;
        record.Attrib = a;
        record.Aggregate = Engine().Tables().Header.Name;
        TMenuNode& node = views.Tree.Add(nullptr, name, record);
        std::string message;
        const bool same = value == Current(name);
        // The text handed back in `message` is not compared; what counts here is the boxes that
        // ui_ recorded.
        EXPECT_TRUE(views.ApplyValueFromList(ItemOf(a, value), value, -1, kValueStateAllowed, a, &node, message) ||
                    same)
            << name << "=" << value;
      }
      boxes.push_back(ui_.messages);
    }
    return boxes;
  }

  // zo-configure's lines at each step, the session's status last.
  std::vector<std::vector<std::string>> ConfigureLines(const TChoiceSequence& sequence, int& status) {
    // Each `set` is followed by `eval 9494`, whose reply `=> 9494` serves as a marker: the lines
    // printed before it belong to that step.
    std::string script = "load ZO\nreeval\n";
    for (const auto& [name, value] : sequence) script += "set " + name + " " + value + "\neval 9494\n";
    const test::TRun run = test::RunProgram(folder_, "zo-configure", "--working '" + Work().string() + "'", script);
    status = run.Exit;
    // Begins with one open step; each marker closes it and opens another. Two changes thus give
    // three entries, the last of which is dropped after the loop. Anything `reeval` printed would
    // count towards the first step.
    std::vector<std::vector<std::string>> steps(1);
    std::istringstream lines(run.Out);
    for (std::string line; std::getline(lines, line);) {
      if (line.rfind("loaded ", 0) == 0) continue;
      if (line == "=> 9494") {
        steps.emplace_back();
      } else {
        steps.back().push_back(line);
      }
    }
    // Removes the step opened by the last marker. It must exist even for an empty sequence, which
    // is why the vector starts with one entry.
    steps.pop_back();
    return steps;
  }

  // zo-configure's line for a choice named at the step that set `name`.
  static std::string ConfigureLine(const std::string& name, const TReplacedChoice& choice) {
    // When the rules replace the very value being set, the line leaves out the attribute:
    // LUNGHEZZA set to 3000 gives "replaced 3000 by 3080". A choice of another attribute uses the
    // line shared with the given-values check below.
    return choice.Attribute == name ? "replaced " + choice.Chosen + " by " + choice.Current
                                    : ReplacedChoiceLine(choice);
  }

  // Every host names at each step what the record here names.
  void ExpectEveryHostNames(const TChoiceSequence& sequence, const TChoicesNamed& expected) {
    std::string what;
    for (const auto& [name, value] : sequence) what += name + "=" + value + " ";
    SCOPED_TRACE(what);
    // The loops below index the sequence, the expected choices and the hosts' results with the
    // same k, so differing sizes must stop the check here.
    ASSERT_EQ(expected.size(), sequence.size());
    bool anyNamed = false;
    std::string firstLine;
    for (const auto& named : expected) {
      // ApplyGivenValues is expected to return a single line, that of the first choice named at
      // the earliest step naming one. It stays empty when no step names a choice.
      if (!named.empty() && !anyNamed) firstLine = ReplacedChoiceLine(named.front());
      anyNamed = anyNamed || !named.empty();
    }
    for (const TChoiceHost host : {TChoiceHost::Panel, TChoiceHost::ValueList}) {
      const auto boxes = Boxes(host, sequence);
      ASSERT_EQ(boxes.size(), expected.size());
      for (std::size_t k = 0; k < expected.size(); ++k) {
        // A step shows one box however many choices it names, and no box at all when it names
        // none.
        const std::vector<std::string> box =
            expected[k].empty() ? std::vector<std::string>{}
                                : std::vector<std::string>{ReplacedChoicesMessage(Engine(), expected[k])};
        EXPECT_EQ(boxes[k], box) << (host == TChoiceHost::Panel ? "panel" : "value list") << ", step " << k;
      }
    }
    int status = 0;
    const auto lines = ConfigureLines(sequence, status);
    ASSERT_EQ(lines.size(), expected.size());
    for (std::size_t k = 0; k < expected.size(); ++k) {
      std::vector<std::string> wanted;
      for (const TReplacedChoice& choice : expected[k]) wanted.push_back(ConfigureLine(sequence[k].first, choice));
      EXPECT_EQ(lines[k], wanted) << "zo-configure, step " << k;
    }
    // One named choice anywhere in the session is enough for exit status 3, even if the later
    // changes name nothing.
    EXPECT_EQ(status, anyNamed ? 3 : 0) << "zo-configure";
    // The replays for the two boxes have left this engine at the end of the sequence, so the
    // product is loaded again before the given values are applied.
    Fresh();
    EXPECT_EQ(ApplyGivenValues(Engine(), sequence), firstLine) << "zo-luminaire/zo-report";
  }

  test::RecordingUserInterface ui_;
};

TEST_F(ReplacedChoicesHostsTest, AChoiceTheRulesReplaceIsNamedWhereTheChangeIsMade) {
  // `Named` has one entry per step of `Sequence`, an empty pair of braces standing for a step that
  // names nothing.
  struct TCase {
    const char* What;
    TChoiceSequence Sequence;
    TChoicesNamed Named;
  };
  // The expected values are written by hand and rest on the demo product's rules, so a change to
  // its data can change them. In the case chosen again after a replacement, the fifth step puts
  // 5600 back into the record, and only for that reason does the sixth name it a second time.
  const std::vector<TCase> cases = {
      {"Zo 70 at 5600 mm switched to Zo 35 keeps three modules",
       {{"LINEA", "ZO70"}, {"LUNGHEZZA", "5600"}, {"LINEA", "ZO35"}},
       {{}, {}, {{"LUNGHEZZA", "5600", "3360"}}}},
      {"a wall lens left on a pendant",
       {{"MONTAGGIO", "PARETE"}, {"OTTICA", "WW"}, {"MONTAGGIO", "SOSP"}},
       {{}, {}, {{"OTTICA", "WW", "OPAL"}}}},
      {"a length off the modules is replaced at once",
       {{"LUNGHEZZA", "3000"}},
       {{{"LUNGHEZZA", "3000", "3080"}}}},
      {"named once: the next change does not name it again",
       {{"MONTAGGIO", "PARETE"}, {"OTTICA", "WW"}, {"MONTAGGIO", "SOSP"}, {"MONTAGGIO", "PARETE"}},
       {{}, {}, {{"OTTICA", "WW", "OPAL"}}, {}}},
      {"a choice made again after it was replaced is named again",
       {{"LINEA", "ZO70"}, {"LUNGHEZZA", "5600"}, {"LINEA", "ZO35"}, {"LINEA", "ZO70"}, {"LUNGHEZZA", "5600"},
        {"LINEA", "ZO35"}},
       {{}, {}, {{"LUNGHEZZA", "5600", "3360"}}, {}, {}, {{"LUNGHEZZA", "5600", "3360"}}}},
      {"a choice of an attribute the mounting takes away is not named",
       {{"SOSPENSIONE", "NESSUNO"}, {"MONTAGGIO", "INCASSO"}},
       {{}, {}}},
      {"bronze is named when the small profile takes it away",
       {{"FINITURA", "029"}, {"LINEA", "ZO35"}},
       {{}, {{"FINITURA", "029", "084"}}}},
      {"changes the rules let stand name nothing",
       {{"LINEA", "ZO70"}, {"LUNGHEZZA", "5600"}, {"MONTAGGIO", "PARETE"}, {"OTTICA", "WW"}},
       {{}, {}, {}, {}}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    // The record here agrees with the hand answers, and every host with it.
    EXPECT_EQ(Expected(c.Sequence), c.Named);
    // The hosts are compared with the hand answers and not with the result of Expected, so a
    // mistake in that helper cannot hide one in a host.
    ExpectEveryHostNames(c.Sequence, c.Named);
  }
}

TEST_F(ReplacedChoicesHostsTest, ThePanelNamesTheChoiceInTheUsersLanguage) {
  // The language is a setting outside the fixture; the value found here is put back once all the
  // languages have passed.
  const std::int32_t language = AppSettings().Lingua;
  const std::vector<std::pair<std::int32_t, std::string>> texts = {
      {0, "5600 sostituito dalle regole con 3360"},
      {1, "5600 replaced by the rules with 3360"},
      {2, "5600 von den Regeln ersetzt durch 3360"}};
  for (const auto& [lingua, text] : texts) {
    SCOPED_TRACE(text);
    AppSettings().Lingua = lingua;
    Fresh();
    const int line = Attrib("LINEA");
    const int length = Attrib("LUNGHEZZA");
    ASSERT_TRUE(ApplyAttributeValue(Engine(), line, ItemOf(line, "ZO70"), "ZO70"));
    // The length is given by its text with item 0, the same pair ItemOf produces for a value that
    // is not in the list.
    ASSERT_TRUE(ApplyAttributeValue(Engine(), length, 0, "5600"));
    // Drops whatever the two preparing changes showed, so that the single box counted below comes
    // from the switch to ZO35.
    ui_.messages.clear();
    ASSERT_TRUE(ApplyAttributeValue(Engine(), line, ItemOf(line, "ZO35"), "ZO35"));
    ASSERT_EQ(ui_.messages.size(), 1u);
    // Captions count languages from 1 while the setting counts from 0, hence the added 1: setting
    // 2 reads caption language 3.
    EXPECT_EQ(ui_.messages[0], GetAttribCaption(Engine().Tables().Attrib(length), lingua + 1) + ": " + text);
  }
  AppSettings().Lingua = language;
}

TEST_F(ReplacedChoicesHostsTest, EveryHostNamesTheSameChoicesOverRandomChanges) {
  // The demo product's lists and its length, drawn among the values the
  // configuration takes at that step.
  const std::vector<std::string> attributes = {"LINEA",    "MONTAGGIO",   "OTTICA",   "LUNGHEZZA",
                                               "SORGENTE", "TESTATE",     "FINITURA", "SOSPENSIONE"};
  const std::vector<std::string> lengths = {"560", "1120", "1960", "2240", "3000", "3080", "3360", "4480", "5600"};
  // The fixed seed repeats the same draws from run to run. How uniform_int_distribution maps them
  // is left to the standard library, so another library may produce other sequences, and the
  // bounds at the end of the test depend on them.
  std::mt19937 random(102);
  // `count` must be at least 1, since 0 - 1 would wrap to the largest index; this is why an empty
  // candidate list is skipped before drawing.
  const auto pick = [&random](std::size_t count) {
    return std::uniform_int_distribution<std::size_t>(0, count - 1)(random);
  };
  int sequencesNamed = 0;
  for (int n = 0; n < 12; ++n) {
    Fresh();
    TChoiceSequence sequence;
    for (int k = 0; k < 8; ++k) {
      const std::string name = attributes[pick(attributes.size())];
      const int a = Attrib(name);
      ASSERT_GT(a, 0) << name;
      std::vector<std::string> candidates;
      if (name == "LUNGHEZZA") {
        candidates = lengths;
      } else {
        for (int j = 1; j <= Engine().Tables().Attrib(a).ValueCount; ++j) {
          std::string text;
          std::uint8_t flag = 0;
          if (GetAttribValue(Engine().Tables(), a, j, text, flag)) candidates.push_back(text);
        }
      }
      // Keeps only values the current configuration accepts, so that the assertion on
      // SetAttribValue below can hold. What is accepted depends on the earlier changes, and so
      // each drawn change is applied to the engine at once.
      std::erase_if(candidates, [&](const std::string& value) { return !CheckValueTaken(Engine(), a, value); });
      // A step without candidates adds nothing, so a sequence can be shorter than eight changes.
      if (candidates.empty()) continue;
      const std::string value = candidates[pick(candidates.size())];
      ASSERT_TRUE(SetAttribValue(Engine(), a, value));
      ReevaluateConfiguration(Engine());
      sequence.emplace_back(name, value);
    }
    // Expected loads the product afresh and replays the finished sequence, so the state left by
    // drawing it has no influence.
    const TChoicesNamed expected = Expected(sequence);
    sequencesNamed += std::any_of(expected.begin(), expected.end(), [](const auto& named) { return !named.empty(); });
    ExpectEveryHostNames(sequence, expected);
  }
  // Both kinds of sequence came up.
  EXPECT_GE(sequencesNamed, 2);
  // At least one of the twelve sequences must name nothing; otherwise the hosts' silence would go
  // untested over random changes.
  EXPECT_LT(sequencesNamed, 12);
}

}  // namespace
}  // namespace zo
