// The configuration document of a small hand-made descriptor: its bytes,
// the compact string's escaping and module lists, and what bad documents and
// failed writes leave behind.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "app/RecordingUserInterface.h"
#include "config/LdsLookups.h"
#include "config/ModuleFilter.h"
#include "ui/model/ConfigDocument.h"
#include "tests/ui/model/fuzz/DocumentFixture.h"
#include "FileBytes.h"

namespace zo {
namespace {

namespace fs = std::filesystem;

// ASCII text as UTF-16LE, one zero byte after every character.
std::string WidenAscii(const std::string& text) {
  std::string wide;
  for (const char c : text) {
    wide += c;
    wide += '\0';
  }
  return wide;
}

TDateTime Written() { return *EncodeDateTime({2026, 3, 4, 5, 6, 7, 0}); }

class ConfigDocumentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(LdsAllocTables(engine_));
    test::LoadFixtureDescriptor(engine_);
    modules_.Ini.Items = {{"10W", true}, {"20W", false}};
  }

  std::string Current(const std::string& name) {
    return engine_.Tables().Attrib(FindAttrib(engine_.Tables(), name)).CurrentValue;
  }
  std::vector<std::string> Values() {
    return {Current("LINEA"), Current("MODINI"), Current("NOTA"), Current("LUNGHEZZA")};
  }

  // The document's compact string applied to a fresh copy of the descriptor.
  void Reopen(const fs::path& file) {
    test::LoadFixtureDescriptor(engine_);
    modules_ = {};
    std::string error;
    const std::optional<std::string> confSave = ReadConfSaveFromXml(test::ReadBytes(file), error);
    ASSERT_TRUE(confSave) << error;
    ASSERT_EQ(ApplyConfSaveString(engine_, modules_, *confSave, error), "L1") << error;
  }

  void TearDown() override { ModuleFilter() = TModuleFilter{}; }

  test::TempFolder folder_;
  test::RecordingUserInterface ui_;
  TConfigEngine engine_;
  TModuleCheckLists modules_;
};

TEST_F(ConfigDocumentTest, TheDocumentOfTheFixtureByteForByte) {
  const std::string text =
      "<att_attrib><application>Tavrel-WebConfigurator</application><manufacturer>Quenlux</manufacturer>"
      "<version>1.0</version><datetime>26/03/04-05:06:07</datetime><aggregate_name>FIX</aggregate_name>"
      "<aggregate_description>Fixture &amp; co</aggregate_description><confid>-1</confid>"
      "<conf_save>FIX[L1[LINEA[A&amp;B[MODINI[10W-a 20W-b%10W1-20W0[NOTA[[LUNGHEZZA[1120[</conf_save>"
      "</att_attrib>\r\n";
  const std::string bytes = BuildConfigDocument(engine_, modules_, Written());
  EXPECT_EQ(bytes.substr(0, 4), std::string("\xFF\xFE<\0", 4));
  EXPECT_EQ(bytes, "\xFF\xFE" + WidenAscii(text));

  // Accented and non-Latin texts as UTF-16 code units: à is E0 00, 日 is E5 65.
  ASSERT_TRUE(SetAttribValue(engine_, 1, "Citt\xC3\xA0"));
  ASSERT_TRUE(SetAttribValue(engine_, 3, "\xE6\x97\xA5"));
  const std::string wide = BuildConfigDocument(engine_, modules_, Written());
  EXPECT_NE(wide.find(WidenAscii("LINEA[Citt") + std::string("\xE0\0[\0", 4)), std::string::npos);
  EXPECT_NE(wide.find(WidenAscii("NOTA[") + std::string("\xE5\x65[\0", 4)), std::string::npos);
}

TEST_F(ConfigDocumentTest, EveryValueComesBackAsItWasSaved) {
  const fs::path file = folder_.path() / "fixture.qxc";
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"A&B", "fish & chips"},
      {"X<Y", "<b>bold</b> & </conf_save>"},
      {"\"Q\"", "it's \"quoted\" > 'single'"},
      {"A&B", "line 1\r\nline 2\rline 3"},
      {"Citt\xC3\xA0", "\xE6\x97\xA5\xE6\x9C\xAC caf\xC3\xA9 &amp; &#38;"},
  };
  for (const auto& [line, note] : cases) {
    SCOPED_TRACE(note);
    test::LoadFixtureDescriptor(engine_);
    modules_.Ini.Items = {{"10W", true}, {"20W", false}};
    ASSERT_TRUE(SetAttribValue(engine_, 1, line));
    ASSERT_TRUE(SetAttribValue(engine_, 3, note));
    ASSERT_TRUE(SetAttribValue(engine_, 4, "2240"));
    const std::vector<std::string> saved = Values();
    const TModuleCheckLists savedModules = modules_;
    ASSERT_TRUE(WriteConfigDocument(engine_, modules_, file, Written()));
    Reopen(file);
    EXPECT_EQ(Values(), saved);
    EXPECT_EQ(modules_.Ini.Items, savedModules.Ini.Items);
    EXPECT_EQ(modules_.Ini.SavedValue, "10W-a 20W-b");
    EXPECT_EQ(ModuleFilter().ExcludedModulesIni, std::vector<std::string>{"b"}) << "the length of 20W";
  }
  EXPECT_TRUE(ui_.messages.empty());
}

// The items after "%" are the saved check boxes, each item followed by its
// mark as the document writes it: an item of the value is checked unless its
// box is there unchecked, and then its length is left out. An item need not
// end in "W": the marks after such an item were lost (all checked again).
TEST_F(ConfigDocumentTest, ModuleItemsAreReadUpToTheirFirstGap) {
  struct TCase {
    std::string Value;
    std::string Items;
    std::vector<TModuleItem> Expected;
    std::vector<std::string> Excluded;
  };
  const std::string lengths = "10W-1 20W-2 30W-3";
  const std::vector<TCase> cases = {
      {lengths, "10W1-20W0", {{"10W", true}, {"20W", false}, {"30W", true}}, {"2"}},
      {lengths, "10W1-2-30W0", {{"10W", true}, {"20W", true}, {"30W", false}}, {"3"}},  // no mark: unchecked
      {lengths, "10W1--20W0", {{"10W", true}, {"20W", true}, {"30W", true}}, {}},       // an empty part ends the list
      {lengths, "10W", {{"10W", false}, {"20W", true}, {"30W", true}}, {"1"}},          // no mark: unchecked
      {lengths, "10W2-20W1", {{"10W", true}, {"20W", true}, {"30W", true}}, {}},        // "10W2" is no item of the box
      {lengths, "W0-20W0", {{"10W", true}, {"20W", false}, {"30W", true}}, {"2"}},
      {lengths, "", {{"10W", true}, {"20W", true}, {"30W", true}}, {}},
      {"LED-a 20W-b", "LED1-20W0", {{"LED", true}, {"20W", false}}, {"b"}},
      {"LED-a 20W-b", "LED0-20W1", {{"LED", false}, {"20W", true}}, {"a"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Value + "%" + c.Items);
    std::string error;
    ASSERT_TRUE(ApplyConfSaveString(engine_, modules_, "FIX[L1[MODINI[" + c.Value + "%" + c.Items + "[", error))
        << error;
    EXPECT_EQ(modules_.Ini.Items, c.Expected);
    EXPECT_EQ(ModuleFilter().ExcludedModulesIni, c.Excluded);
    EXPECT_EQ(modules_.Ini.SavedValue, c.Value);
    EXPECT_EQ(Current("MODINI"), c.Value);
    // Saved again, the string is the one read.
    const std::string saved = BuildConfSaveString(engine_, modules_);
    EXPECT_NE(saved.find("MODINI[" + c.Value + "%"), std::string::npos) << saved;
  }
  EXPECT_FALSE(ModuleFilter().ModuleChoiceActive) << "the second list has nothing checked";

  // Both lists with a checked module: the module choice is on.
  test::AddFixtureAttrib(engine_.Tables(), "MODINT", kAttribTesto, {}, "");
  std::string error;
  ASSERT_TRUE(ApplyConfSaveString(engine_, modules_, "FIX[L1[MODINI[10W-1%10W1[MODINT[5W-1%5W0[", error));
  EXPECT_FALSE(ModuleFilter().ModuleChoiceActive);
  ASSERT_TRUE(ApplyConfSaveString(engine_, modules_, "FIX[L1[MODINI[10W-1%10W1[MODINT[5W-1 6W-2%5W0[", error));
  EXPECT_TRUE(ModuleFilter().ModuleChoiceActive);
  EXPECT_EQ(ModuleFilter().ExcludedModulesInt, std::vector<std::string>{"1"});
}

TEST_F(ConfigDocumentTest, AnEmptyFieldIsAnEmptyValueAndTheRestIsApplied) {
  ASSERT_TRUE(SetAttribValue(engine_, 3, "old note"));
  std::string error;
  EXPECT_EQ(ApplyConfSaveString(engine_, modules_, "FIX[ L2 [NOTA[[ LUNGHEZZA [560[", error), "L2");
  EXPECT_EQ(Current("NOTA"), "");
  EXPECT_EQ(Current("LUNGHEZZA"), "560");
  EXPECT_EQ(ApplyConfSaveString(engine_, modules_, "", error), "") << "nothing to apply";
  EXPECT_EQ(Current("LUNGHEZZA"), "560");
}

// Another writer's layout is no part of a value: blanks, tabs and line
// breaks around a field or the whole string are trimmed, and the value is
// kept in its one form; only what is left is judged.
TEST_F(ConfigDocumentTest, APaddedFieldIsTrimmedAndAMeasureKeptInItsOneForm) {
  struct TCase {
    std::string ConfSave;
    std::string Length;
    std::string Note;
  };
  const std::vector<TCase> cases = {
      {"FIX[L1[LUNGHEZZA[ 560 [NOTA[a b[", "560", "a b"},
      {"FIX[L1[LUNGHEZZA[560\r\n[NOTA[\ta b\t[", "560", "a b"},
      {"FIX[L1[LUNGHEZZA[560[NOTA[a\r\nb[ ", "560", "a\r\nb"},
      {"FIX[L1[LUNGHEZZA[560[NOTA[x[\r\n", "560", "x"},
      {"\r\n  FIX [ L1 [\nLUNGHEZZA\n[560[NOTA[x[\n", "560", "x"},
      {"FIX[L1[LUNGHEZZA[+560[NOTA[+560[", "560", "+560"},
      {"FIX[L1[LUNGHEZZA[0560[NOTA[0560[", "560", "0560"},
      {"FIX[L1[LUNGHEZZA[ +0005600\r\n[NOTA[[", "5600", ""},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.ConfSave);
    test::LoadFixtureDescriptor(engine_);
    std::string error;
    ASSERT_TRUE(ApplyConfSaveString(engine_, modules_, c.ConfSave, error)) << error;
    EXPECT_EQ(Current("LUNGHEZZA"), c.Length);
    EXPECT_EQ(Current("NOTA"), c.Note);
    EXPECT_EQ(ValuesNotRestored(engine_, c.ConfSave), std::vector<TValueNotRestored>{});
  }
}

// A measure past a limit of its attribute comes back at that limit, as one
// past a limit the rules set does, and is named with the limit it passed.
TEST_F(ConfigDocumentTest, AMeasurePastItsLimitComesBackAtTheLimitAndIsNamed) {
  struct TCase {
    std::string Saved;
    std::string Restored;  // empty: the default
    TValueRefusal Refusal;
  };
  const std::vector<TCase> cases = {
      {"99", "100", TValueRefusal::BelowMinimum},      {"-0100", "100", TValueRefusal::BelowMinimum},
      {"5601", "5600", TValueRefusal::AboveMaximum},   {"+99999", "5600", TValueRefusal::AboveMaximum},
      {"2147483647", "5600", TValueRefusal::AboveMaximum},
      // No number: refused, the default ("") kept.
      {"99999999999", "", TValueRefusal::NotANumber}, {"560.5", "", TValueRefusal::NotANumber},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Saved);
    test::LoadFixtureDescriptor(engine_);
    const std::string text = "FIX[L1[LUNGHEZZA[" + c.Saved + "[";
    std::string error;
    ASSERT_TRUE(ApplyConfSaveString(engine_, modules_, text, error)) << error;
    const std::string restored =
        c.Restored.empty() ? engine_.Tables().Attrib(FindAttrib(engine_.Tables(), "LUNGHEZZA")).Default : c.Restored;
    EXPECT_EQ(Current("LUNGHEZZA"), restored);
    EXPECT_EQ(ValuesNotRestored(engine_, text),
              (std::vector<TValueNotRestored>{{"LUNGHEZZA", c.Saved, restored, {c.Refusal, 0}}}));
  }
}

TEST_F(ConfigDocumentTest, ACompactStringThatDoesNotFitChangesNothing) {
  const std::vector<std::string> cases = {
      "ZO[L1[LINEA[X<Y[",                         // another product
      "FIX[L1[LINEA[X<Y[COLORE[084[",             // an attribute the descriptor lacks
      "FIX[L1[LINEA[X<Y[NOTA[n[LUNGHEZZA[560",    // cut short in a value
      "FIX[L1[LINEA[X<Y[NOTA[",                   // cut short after a name
  };
  const std::vector<std::string> before = Values();
  for (const std::string& text : cases) {
    SCOPED_TRACE(text);
    std::string error;
    EXPECT_FALSE(ApplyConfSaveString(engine_, modules_, text, error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(Values(), before);
  }
  TConfigEngine withoutTables;
  std::string error;
  EXPECT_FALSE(ApplyConfSaveString(withoutTables, modules_, "FIX[L1[LINEA[X<Y[", error));
  EXPECT_FALSE(error.empty());
}

TEST_F(ConfigDocumentTest, TheLastConfSaveOfTheRootIsRead) {
  std::string error;
  EXPECT_EQ(ReadConfSaveFromXml("<att_attrib><conf_save>a</conf_save><x/><conf_save>b&amp;c</conf_save>"
                                "<x><conf_save>d</conf_save></x></att_attrib>",
                                error),
            "b&c");
  EXPECT_EQ(ReadConfSaveFromXml("\xEF\xBB\xBF<att_attrib><confid>-1</confid></att_attrib>", error), "")
      << "a document without one applies nothing";
}

TEST_F(ConfigDocumentTest, ABadDocumentIsReportedAndChangesNothing) {
  const fs::path good = folder_.path() / "good.qxc";
  ASSERT_TRUE(SetAttribValue(engine_, 1, "X<Y"));
  ASSERT_TRUE(WriteConfigDocument(engine_, modules_, good, Written()));
  const std::string bytes = test::ReadBytes(good);
  test::LoadFixtureDescriptor(engine_);
  const std::vector<std::string> before = Values();

  const std::vector<std::pair<std::string, std::string>> cases = {
      {"not XML", "this is not a document"},
      {"empty", ""},
      {"another root", "<root><conf_save>FIX[L1[LINEA[X&lt;Y[</conf_save></root>"},
      {"truncated", bytes.substr(0, bytes.size() / 2)},
      {"odd byte count", bytes.substr(0, bytes.size() / 2 + 1)},
      {"unknown attribute", "<att_attrib><conf_save>FIX[L1[LINEA[X&lt;Y[OTTICA[OPAL[</conf_save></att_attrib>"},
      {"another product", "<att_attrib><conf_save>ZO[ZO50[LINEA[X&lt;Y[</conf_save></att_attrib>"},
      // A next save would write U+FFFD in place of what is not text.
      {"not UTF-8", "<att_attrib><conf_save>FIX[L1[NOTA[30\xAC" "0[</conf_save></att_attrib>"},
  };
  for (const auto& [what, content] : cases) {
    SCOPED_TRACE(what);
    const fs::path file = folder_.path() / "bad.qxc";
    test::WriteBytes(file, content);
    ui_.messages.clear();
    EXPECT_FALSE(LoadConfigDocument(engine_, modules_, file, {}));
    ASSERT_EQ(ui_.messages.size(), 1u);
    EXPECT_EQ(ui_.messages[0].rfind("ERRORE CARICO XML: ", 0), 0u) << ui_.messages[0];
    EXPECT_EQ(Values(), before);
  }
  ui_.messages.clear();
  EXPECT_FALSE(LoadConfigDocument(engine_, modules_, folder_.path() / "missing.qxc", {}));
  EXPECT_EQ(ui_.messages.size(), 1u);
  EXPECT_EQ(Values(), before);
}

TEST_F(ConfigDocumentTest, AFailedSaveLeavesTheOldDocumentAsItWas) {
  // A folder that is a file: no document can be made there, not even by root.
  const fs::path file = folder_.path() / "plain";
  test::WriteBytes(file, "x");
  EXPECT_FALSE(WriteConfigDocument(engine_, modules_, file / "doc.qxc", Written()));
  EXPECT_EQ(ui_.messages.size(), 1u);
  EXPECT_EQ(test::ReadBytes(file), "x");

  // A file-size limit below the new document: the write fails midway, for root too.
  const fs::path old = folder_.path() / "old.qxc";
  const std::string oldBytes = "\xFF\xFE" + WidenAscii("<att_attrib />\r\n");
  test::WriteBytes(old, oldBytes);
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  const rlimit small{200, saved.rlim_max};
  const sighandler_t handler = signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const bool written = WriteConfigDocument(engine_, modules_, old, Written());
  setrlimit(RLIMIT_FSIZE, &saved);
  signal(SIGXFSZ, handler);
  EXPECT_FALSE(written);
  EXPECT_EQ(ui_.messages.size(), 2u);
  EXPECT_EQ(test::ReadBytes(old), oldBytes);
  std::vector<fs::path> left;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder_.path())) left.push_back(entry.path());
  EXPECT_EQ(left.size(), 2u) << "no temporary file is left behind";
}

TEST_F(ConfigDocumentTest, ASaveIntoAReadOnlyFolderLeavesTheOldDocumentAsItWas) {
  const fs::path readOnly = folder_.path() / "read-only";
  fs::create_directory(readOnly);
  const fs::path old = readOnly / "old.qxc";
  const std::string oldBytes = "\xFF\xFE" + WidenAscii("<att_attrib />\r\n");
  test::WriteBytes(old, oldBytes);
  fs::permissions(folder_.path(), fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
  fs::permissions(readOnly, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
  // Folder permissions do not hold for root: the save then runs as nobody.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (geteuid() == 0 && setuid(65534) != 0) _exit(3);
    _exit(WriteConfigDocument(engine_, modules_, old, Written()) ? 1 : ui_.messages.size() == 1 ? 0 : 2);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  fs::permissions(readOnly, fs::perms::owner_all);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "1: written, 2: not reported, 3: no other user";
  EXPECT_EQ(test::ReadBytes(old), oldBytes);
  EXPECT_EQ(std::distance(fs::directory_iterator(readOnly), fs::directory_iterator()), 1);
}

}  // namespace
}  // namespace zo
