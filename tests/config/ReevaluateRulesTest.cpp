// The re-evaluation of a rule-based descriptor with the product rules of a
// SQLite sets table: the reserved variables of the cycle and the passes the
// rules ask for.

#include "ConfSetsFixture.h"
#include "DescriptorBuilder.h"
#include "config/ConfRuleHooks.h"
#include "config/DMConf.h"
#include "config/ReevaluateConfiguration.h"
#include "lisp/LvCell.h"

namespace zo::test {
namespace {

class ReevaluateRules : public ConfSetsFixture {
 protected:
  ReevaluateRules() {
    engine.InstallHooks(&hooks);
    t.Header.Name = "LUM";
    t.Header.RuleBased = 1;
    mount = build.Attrib("MOUNT", {"WALL", "CEIL"});
    lens = build.Attrib("LENS", {"CLEAR", "OPAL"});
  }
  // LENS's availability rule runs this text.
  void LensRule(const std::string& text) {
    Row("LUM", "ON_ATTRIB_ONLYIF", "LENS", "F_LENS\r\n");
    Formula("F_LENS", text);
    ASSERT_TRUE(conf.OpenTables(layer));
    hooks.BindRuleHooks(engine);
  }
  std::string Variable(const char* name) { return TLvCell::PrintString(conf.EvalRule("", name)); }

  TDMConf conf;
  TConfRuleHooks hooks{conf};
  AllocatedEngine engine;
  DescriptorBuilder build{engine};
  TLdsTables& t = engine.Tables();
  int mount = 0, lens = 0;
};

// The rule runs twice a pass: in the availability scan and in the checks.
// With a limit of 3 the runs 1 and 2 ask for a second pass, whose runs 3
// and 4 do not.
TEST_F(ReevaluateRules, PassesFollowWhileTheRulesAskForThem) {
  LensRule("(setq runs (1+ runs)) (if (< runs limit) (setq GEN_LOOP_ENGINE$ T)) T");
  struct TCase {
    int Limit;
    int Runs;
  };
  for (const TCase c : {TCase{0, 2}, TCase{3, 4}, TCase{1000, 10}}) {
    SCOPED_TRACE(c.Limit);
    conf.EvalRule("", "(setq runs 0) (setq limit " + std::to_string(c.Limit) + ")");
    engine.ReevaluateHook();
    EXPECT_EQ(Variable("runs"), std::to_string(c.Runs));
    EXPECT_EQ(Variable("GEN_LOOP_ENGINE$"), "nil");
  }
}

TEST_F(ReevaluateRules, TheRulesReportErrorsAndSeeTheUnitAndEveryValue) {
  LensRule("(setq seen (list UNITA_MISURA$ MOUNT)) (if (= MOUNT \"CEIL\") (setq CONF_ERROR$ \"lens\")) T");
  conf.EvalRule("", "(setq CONF_ERROR$ \"before\") (setq UNITA_MISURA$ 7)");
  engine.ReevaluateHook();
  EXPECT_FALSE(engine.ConfErrorFlag);
  EXPECT_EQ(Variable("CONF_ERROR$"), "nil");
  EXPECT_EQ(Variable("seen"), "(0 \"WALL\")");
  AssignAttribValue(engine, mount, "CEIL");
  engine.ReevaluateHook();
  EXPECT_TRUE(engine.ConfErrorFlag);

  // Without rules the engine neither writes nor reads the variables.
  t.Header.RuleBased = 0;
  conf.EvalRule("", "(setq CONF_ERROR$ \"before\") (setq UNITA_MISURA$ 7)");
  engine.ReevaluateHook();
  EXPECT_FALSE(engine.ConfErrorFlag);
  EXPECT_EQ(Variable("CONF_ERROR$"), "\"before\"");
  EXPECT_EQ(Variable("UNITA_MISURA$"), "7");
}

TEST_F(ReevaluateRules, ARuleThatTakesTheAttributeAwayMakesItNotAvailable) {
  LensRule("(= MOUNT \"CEIL\")");
  engine.ReevaluateHook();
  EXPECT_EQ(t.Attrib(lens).CurrentValue, "N_A");
  EXPECT_EQ(Variable("LENS"), "\"N_A\"");
  EXPECT_EQ(Variable("OLD_LENS"), "\"CLEAR\"");
  AssignAttribValue(engine, mount, "CEIL");
  engine.ReevaluateHook();
  EXPECT_EQ(t.Attrib(lens).CurrentValue, "CLEAR");
  EXPECT_EQ(t.Attrib(lens).CheckResult, kCheckReplaced);
  EXPECT_EQ(Variable("LENS"), "\"CLEAR\"");
}

// A re-evaluation reads each rule once; the next one reads the sets table
// again and runs the rule as it stands then.
TEST_F(ReevaluateRules, EachReevaluationRunsTheRulesAsTheSetsTableHoldsThem) {
  LensRule("(setq runs (1+ runs)) T");
  conf.EvalRule("", "(setq runs 0)");
  engine.ReevaluateHook();
  EXPECT_EQ(t.Attrib(lens).CurrentValue, "CLEAR");
  EXPECT_EQ(Variable("runs"), "2");
  Admin("UPDATE A2_SETS SET STS_SETTING = ? WHERE STS_Chiave1 = 'F_LENS'", {"(setq runs (+ runs 10)) nil"});
  ASSERT_TRUE(conf.OpenTables(layer));
  engine.ReevaluateHook();
  EXPECT_EQ(t.Attrib(lens).CurrentValue, "N_A");
  EXPECT_EQ(Variable("runs"), "22");
}

}  // namespace
}  // namespace zo::test
