// zo-configure's exit status as a script piping commands in reads it: 3 when
// any command of the session failed, whatever the commands after it did; 0
// when every command did its work, whatever the configuration it reports.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ScopedEnv.h"
#include "TempFolder.h"
#include "config/DescriptorBuilder.h"
#include "config/LdsAvailability.h"
#include "config/LdsCdFile.h"
#include "config/ProgramRun.h"
#include "platform/OdbcConnection.h"
#include "platform/OdbcEnvironment.h"
#include "platform/OdbcStatement.h"
#include "tools/zo-demo/DemoWorkspace.h"

namespace zo {
namespace {

namespace fs = std::filesystem;

// Where a session runs.
enum class TPlace {
  Bare,        // no --working: no database
  Demo,        // the demo workspace
  BrokenRule,  // the demo workspace with a rule that ends in an error at every re-evaluation
  DebugRule,   // the demo workspace with a rule that writes debug output at every re-evaluation
  Descriptor,  // the demo workspace and a folder with a descriptor whose rules leave no lens allowed
};

struct TSession {
  const char* What;
  TPlace Place;
  std::string Input;
};

class ConfigureStatus : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    folder_ = std::make_unique<test::TempFolder>();
    odbc_ = std::make_unique<test::ScopedEnv>("ODBCINI", (folder_->path() / "odbc.ini").c_str());
    CreateDemoWorkspace(folder_->path() / "demo", std::nullopt);
    CreateDemoWorkspace(folder_->path() / "broken", std::nullopt);
    PrefixPowerRule(folder_->path() / "broken", "(zo-no-such-rule)");
    CreateDemoWorkspace(folder_->path() / "debug", std::nullopt);
    PrefixPowerRule(folder_->path() / "debug", "(LV_DebugMsg \"power\")");
    WriteDescriptorWithoutALens(folder_->path());
    WriteSources(folder_->path());
  }
  static void TearDownTestSuite() {
    odbc_.reset();
    folder_.reset();
  }

  // The power rule, run at every re-evaluation, first evaluates the form;
  // an error there ends that form only, and the rule goes on.
  static void PrefixPowerRule(const fs::path& work, const std::string& form) {
    TOdbcEnvironment environment;
    TOdbcConnection connection(environment, "admin");
    connection.Connect("Driver=SQLite3;Database=" + (work / "Data" / "Tavrel.mdb").string() + ";NoCreat=1;");
    TOdbcStatement(connection).Execute(
        "UPDATE A2_SETS SET STS_SETTING = '" + form + "' || char(13) || char(10) || STS_SETTING"
        " WHERE STS_Utente = '*' AND STS_Tiposet = 'LV_FORMULA' AND STS_Chiave1 = 'ZO_POTENZA'");
  }

  // LENS has its one value only on the ceiling, MOUNT starts on the wall.
  static void WriteDescriptorWithoutALens(const fs::path& folder) {
    test::AllocatedEngine engine;
    test::DescriptorBuilder build(engine);
    TLdsTables& t = engine.Tables();
    t.Header.Name = "RE";
    t.Counts.SymbolSections = 1;
    const int mount = build.Attrib("MOUNT", {"WALL", "CEIL"});
    const int lens = build.Attrib("LENS", {"CLEAR"});
    t.Attrib(lens).HasConstraints = 1;
    ASSERT_TRUE(AddValueCondition(t, 1, lens, mount, "CEIL"));
    ASSERT_TRUE(LdsWriteCd(t, (folder / "RE.lds").string()));
  }

  // QM compiles; DUP, whose first attribute is FIRST, declares B twice and does not.
  static void WriteSources(const fs::path& folder) {
    const std::string symbol = " DATE 1/2/03\n VISUALIZE 0 0 0 1 1 1\nEND\n";
    const auto attribute = [](const std::string& name) {
      return "ATTRIB\n NAME " + name + "\n TYPE LISTINO\n VALUES X Y\n DEFAULT X\nEND\n";
    };
    std::ofstream(folder / "QM.lds", std::ios::binary) << "SYMBOL\n NAME QM\n" + symbol + attribute("A");
    std::ofstream(folder / "DUP.lds", std::ios::binary)
        << "SYMBOL\n NAME DUP\n" + symbol + attribute("FIRST") + attribute("B") + attribute("B");
  }

  static std::string Options(TPlace place) {
    const std::string root = folder_->path().string();
    switch (place) {
      case TPlace::Bare: return "";
      case TPlace::Demo: return "--working '" + root + "/demo'";
      case TPlace::BrokenRule: return "--working '" + root + "/broken'";
      case TPlace::DebugRule: return "--working '" + root + "/debug'";
      case TPlace::Descriptor: return "--working '" + root + "/demo' --descriptors '" + root + "'";
    }
    return "";
  }

  static test::TRun Run(const TSession& session) {
    return test::RunProgram(*folder_, "zo-configure", Options(session.Place), session.Input);
  }

  // A path under a plain file: no folder can be made there.
  static std::string Unwritable() {
    const fs::path file = folder_->path() / "plain-file";
    std::ofstream(file) << "x";
    return (file / "out").string();
  }
  static std::string Writable() { return (folder_->path() / "ldt").string(); }

  static std::unique_ptr<test::TempFolder> folder_;
  static std::unique_ptr<test::ScopedEnv> odbc_;
};

std::unique_ptr<test::TempFolder> ConfigureStatus::folder_;
std::unique_ptr<test::ScopedEnv> ConfigureStatus::odbc_;

TEST_F(ConfigureStatus, OneFailedCommandOfAnyFamilyFailsTheSession) {
  const std::string setUp = "load ZO\nreeval\n";
  const std::vector<TSession> sessions = {
      {"unknown command", TPlace::Bare, "frobnicate\n"},
      {"load of a missing descriptor", TPlace::Demo, "load NOPE\n"},
      {"eval, a list left open", TPlace::Bare, "eval (car\n"},
      {"eval, an error in a form before the last", TPlace::Bare, "eval (setq a 1) (zo-nothing) (setq b 2)\n"},
      {"set, an unknown attribute", TPlace::Demo, setUp + "set NOPE X\n"},
      {"set, a value the mounting does not allow", TPlace::Demo, setUp + "set OTTICA WW\n"},
      {"set, a measure above its maximum", TPlace::Demo, setUp + "set LUNGHEZZA 99999\n"},
      {"set, a value the rules replace", TPlace::Demo, setUp + "set LUNGHEZZA 3000\n"},
      {"set, a length the rules replace at a later profile", TPlace::Demo,
       setUp + "set LINEA ZO70\nset LUNGHEZZA 5600\nset LINEA ZO35\n"},
      {"set, a wall optic the rules replace at a later mounting", TPlace::Demo,
       setUp + "set MONTAGGIO PARETE\nset OTTICA WW\nset MONTAGGIO SOSP\n"},
      {"reeval, a rule error", TPlace::BrokenRule, setUp},
      {"set, a rule error in its re-evaluation", TPlace::BrokenRule, "load ZO\nset LUNGHEZZA 1960\n"},
      {"partlist, a wrong argument", TPlace::Demo, setUp + "partlist all\n"},
      {"tree, a missing root", TPlace::Demo, "tree 1\n"},
      {"tree, no menu table", TPlace::Bare, "tree 1 PROVE\n"},
      {"tuples, an unknown photometry", TPlace::Demo, setUp + "tuples NOPE\n"},
      {"ldt, without a database", TPlace::Bare, "ldt " + Writable() + "\n"},
      {"ldt, a folder that cannot be made", TPlace::Demo, setUp + "ldt " + Unwritable() + "\n"},
      {"dialux-status, no number", TPlace::Demo, "dialux-status soon\n"},
      {"export, without a database", TPlace::Bare, "export\n"},
      {"export, nothing loaded", TPlace::Demo, "export\n"},
      {"load, a descriptor that does not compile", TPlace::Descriptor, "load DUP\n"},
      {"attrs, a word it does not take", TPlace::Demo, setUp + "attrs foo bar\n"},
      {"reeval, a word it does not take", TPlace::Demo, setUp + "reeval x\n"},
      {"a failure stays when good commands follow", TPlace::Demo,
       setUp + "set NOPE X\nattrs\ncode\npartlist\nconferror\n"},
  };
  for (const TSession& session : sessions) {
    const test::TRun run = Run(session);
    EXPECT_EQ(run.Exit, 3) << session.What << "\n" << run.Out << run.Err;
  }
}

TEST_F(ConfigureStatus, ASessionOfGoodCommandsEndsWithZero) {
  const std::string setUp = "load ZO\nreeval\n";
  const std::vector<TSession> sessions = {
      {"only blank lines", TPlace::Bare, "\n  \n\n"},
      {"eval", TPlace::Bare, "eval (+ 1 2)\neval\n"},
      {"eval, debug output of a rule", TPlace::Bare, "eval (LV_DebugMsg \"note\")\n"},
      {"eval, a built-in that warns and gives nil", TPlace::Bare, "eval (LVMH_Hypot \"a\" 4)\n"},
      {"the re-evaluation commands", TPlace::Demo,
       setUp + "attrs\nset MONTAGGIO PARETE\nset OTTICA WW\nset LUNGHEZZA 3080\nset LUNGHEZZA 3080\nconferror\n"},
      {"a configuration error told by conferror", TPlace::Descriptor, "load RE\nreeval\nattrs\nconferror\n"},
      {"a broken rule that does not run", TPlace::BrokenRule, "load ZO\nattrs\ncode\n"},
      {"debug output of a rule of the re-evaluation", TPlace::DebugRule, setUp + "set LUNGHEZZA 1960\n"},
      {"code and part list", TPlace::Demo, setUp + "code\npartlist\npartlist holders\n"},
      {"summary and code list", TPlace::Demo, setUp + "summary\ncodelist\n"},
      {"set, a measure written with a sign or leading zeros", TPlace::Demo,
       setUp + "set LUNGHEZZA +2240\nset LUNGHEZZA 03080\n"},
      {"tree", TPlace::Demo, "tree 1 PROVE\n"},
      {"tree, a root without rows", TPlace::Demo, "tree 1 NOPE\n"},
      {"tuples", TPlace::Demo, setUp + "tuples FLUSSO\n"},
      {"ldt", TPlace::Demo, setUp + "ldt " + Writable() + "\n"},
      {"dialux-status, export, journal", TPlace::Demo,
       setUp + "dialux-status 3\nexport\njournal\ndialux-status none\n"},
  };
  // The good sessions of a place run as one: a long session of good commands
  // ends with 0 too.
  for (const TPlace place : {TPlace::Bare, TPlace::Demo, TPlace::BrokenRule, TPlace::DebugRule, TPlace::Descriptor}) {
    TSession joined{"", place, ""};
    std::string what;
    for (const TSession& session : sessions) {
      if (session.Place != place) continue;
      joined.Input += session.Input;
      what += std::string(session.What) + "; ";
    }
    const test::TRun run = Run(joined);
    EXPECT_EQ(run.Exit, 0) << what << "\n" << run.Out << run.Err;
  }
}

// A command given words it does not take answers its usage line, fails and
// does nothing: "export now please" writes no file "now".
TEST_F(ConfigureStatus, ACommandGivenWordsItDoesNotTakeDoesNothing) {
  struct TCase {
    std::string Line;
    std::string Usage;
  };
  const std::vector<TCase> cases = {
      {"attrs foo bar", "usage: attrs"},
      {"reeval x", "usage: reeval"},
      {"conferror x", "usage: conferror"},
      {"code x", "usage: code"},
      {"partlist holders x", "usage: partlist [holders]"},
      {"codelist x", "usage: codelist"},
      {"summary x", "usage: summary"},
      {"tree 1 PROVE x", "usage: tree FAMILY ROOT"},
      {"tuples FLUSSO x", "usage: tuples NAME"},
      {"ldt " + Writable() + "-x X", "usage: ldt FOLDER"},
      {"dialux-status 3 4", "usage: dialux-status N|none"},
      {"export now please", "usage: export [FILE]"},
      {"journal x", "usage: journal"},
      {"load ZO ZOMINI", "usage: load NAME"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Line);
    const test::TRun run = Run({"", TPlace::Demo, "load ZO\nreeval\n" + c.Line + "\n"});
    EXPECT_EQ(run.Exit, 3) << run.Out << run.Err;
    EXPECT_EQ(run.Out, "loaded ZO\n" + c.Usage + "\n") << run.Err;
  }
  EXPECT_FALSE(fs::exists(folder_->path() / "now"));
  EXPECT_FALSE(fs::exists(folder_->path() / "demo" / "now"));
  EXPECT_FALSE(fs::exists(Writable() + "-x"));
}

// A descriptor that does not load leaves the one loaded before as it was.
TEST_F(ConfigureStatus, ADescriptorThatDoesNotLoadLeavesTheLoadedOne) {
  const test::TRun run = Run({"", TPlace::Descriptor, "load QM\nreeval\nset A Y\nload DUP\nattrs\n"});
  EXPECT_EQ(run.Exit, 3) << run.Out << run.Err;
  EXPECT_EQ(run.Out.substr(0, run.Out.find("\n1 ")), "loaded QM\nfailed DUP") << run.Out;
  EXPECT_NE(run.Out.find("\n1 A Y "), std::string::npos) << run.Out;
  EXPECT_EQ(run.Out.find("FIRST"), std::string::npos) << run.Out;
}

}  // namespace
}  // namespace zo
