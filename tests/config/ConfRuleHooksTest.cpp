// The rule hooks over a SQLite sets table: binding rows and formulas for
// each of the six events, their reserved variables, what their values do to
// the descriptor, and the warnings of values of the wrong shape.

#include "ConfSetsFixture.h"
#include "DescriptorBuilder.h"

#include <functional>
#include "config/ConfRuleHooks.h"
#include "config/DMConf.h"
#include "config/LdsLookups.h"

namespace zo::test {
namespace {

class ConfRuleHooksTest : public ConfSetsFixture {
 protected:
  ConfRuleHooksTest() {
    conf.Lisp().SetWarningProcedure([this](const std::string& line) { warnings.push_back(line); });
    engine.InstallHooks(&hooks);
    t.Header.Name = "LUM";
    t.Header.RuleBased = 1;
    colour = build.Attrib("COLOR", {"0040", "0041", "0042"});
    length = build.Attrib("LENGTH", {}, kAttribMisura);
    t.Attrib(length).MinValue = 1;
    t.Attrib(length).MaxValue = 1000;
    body = build.Insert("BODY");
    lens = build.Insert("LENS");
    t.Counts.NextFotom = 2;
    t.Fotom(1).Name = "PH1";
    t.Counts.NextSource = 2;
    t.Source(1).Symbol = "S1";
    t.Source(1).InsertIndex = body;
  }

  // The element's event runs the formula of that name and text.
  void Bind(const std::string& event, const std::string& element, const std::string& name, const std::string& text) {
    Row("LUM", event, element, name + "\r\n");
    if (!text.empty()) Formula(name, text);
  }
  void Open() { ASSERT_TRUE(conf.OpenTables(layer)); }
  std::string LastWarning() const { return warnings.empty() ? std::string() : warnings.back(); }
  std::string Variable(const char* name) { return TLvCell::PrintString(conf.EvalRule("", name)); }
  // The constraints event of the one rule row runs the named formula on the value; the code it answers.
  std::int32_t RunConstraintsFormula(const char* formula, int attrib, const std::string& value) {
    Admin("UPDATE A2_SETS SET STS_SETTING = ? WHERE STS_Tiposet = 'ON_ATTRIB_CONSTRAINTS'", {std::string(formula)});
    EXPECT_TRUE(Cmdb_ReopenTable(*conf.Sets()));
    warnings.clear();
    conf.Lisp().Warning("-");
    warnings.clear();
    std::int32_t code = -1;
    EXPECT_TRUE(hooks.RunAttribConstraintsHook(engine, attrib, value, code));
    return code;
  }

  TDMConf conf;
  TConfRuleHooks hooks{conf};
  AllocatedEngine engine;
  DescriptorBuilder build{engine};
  TLdsTables& t = engine.Tables();
  int colour = 0, length = 0, body = 0, lens = 0;
  std::vector<std::string> warnings;
};

TEST_F(ConfRuleHooksTest, WithoutBindingRowsNoRuleRuns) {
  Open();
  hooks.RunCompositionInit(engine);
  bool available = true;
  std::int32_t code = 7, tupleNumber = 7;
  TLdsTuple tuple;
  EXPECT_FALSE(hooks.RunAttribOnlyIfRule(engine, colour, "0040", available));
  EXPECT_FALSE(hooks.RunAttribConstraintsHook(engine, colour, "0040", code));
  EXPECT_EQ(code, -1);
  EXPECT_FALSE(hooks.RunInsertOnlyIfHook(engine, body));
  EXPECT_FALSE(hooks.RunInsertDrawHook(engine, body));
  EXPECT_TRUE(hooks.RunSourceCalcHook(engine, 1));
  EXPECT_FALSE(hooks.RunFotomTupleHook(engine, 1, 1, tupleNumber, tuple));
  EXPECT_EQ(t.Attrib(colour).HookBound, 0);
  // Not rule-based: nothing runs at all.
  t.Header.RuleBased = 0;
  EXPECT_FALSE(hooks.RunSourceCalcHook(engine, 1));
}

TEST_F(ConfRuleHooksTest, CompositionInitRunsTheInitialFormulasThenBinds) {
  Row("LUM", "LV_FORMULA_INIT_COMPO", "", "INIT1\r\nINIT2\r\n");
  Formula("INIT1", "(setq started 1)");
  Formula("INIT2", "(setq started (+ started 1))");
  Bind("ON_ATTRIB_ONLYIF", "COLOR", "F_ONLY", "T");
  Bind("ON_ATTRIB_CONSTRAINTS", "LENGTH", "F_CONS", "T");
  Bind("ON_INSERT_ONLYIF", "BODY", "F_INS", "T");
  Bind("ON_INSERT_DRAW", "LENS", "F_MISSING", "");  // its formula row is missing
  Bind("ON_SOURCE_CALC", "S1", "F_SRC", "T");
  Bind("ON_FOTOM_TUPLE", "PH1", "F_TUP", "T");
  Open();
  hooks.RunCompositionInit(engine);
  EXPECT_EQ(Variable("started"), "2");
  EXPECT_EQ(Variable("COMPOSITION$"), "\"LUM\"");
  EXPECT_EQ(Variable("COLOR"), "\"0040\"");
  EXPECT_EQ(t.Attrib(colour).HookBound, 1);
  EXPECT_EQ(t.Attrib(colour).HasConstraints, 0);
  EXPECT_EQ(t.Attrib(length).HookBound, 1);
  EXPECT_EQ(t.Attrib(length).HasConstraints, 1);
  EXPECT_EQ(t.Insert(body).HookBound, 1);
  EXPECT_EQ(t.Insert(lens).HookBound, 0);
  EXPECT_EQ(t.Source(1).HookBound, 1);
  EXPECT_EQ(t.Fotom(1).HookBound, 1);
}

TEST_F(ConfRuleHooksTest, AttributeChangesAndAvailability) {
  Bind("ON_ATTRIB_ONLYIF", "COLOR", "F_ONLY", "(and (= ATTRIB$ \"COLOR\") (/= VALUE$ \"0042\"))");
  Open();
  hooks.BindRuleHooks(engine);
  bool available = false;
  EXPECT_TRUE(hooks.RunAttribOnlyIfRule(engine, colour, "0040", available));
  EXPECT_TRUE(available);
  EXPECT_TRUE(hooks.RunAttribOnlyIfRule(engine, colour, "0042", available));
  EXPECT_FALSE(available);
  // An enclosing group that is not available decides without the rule.
  const int group = build.Attrib("GROUP", {}, kAttribGroupStart);
  t.Attrib(group).Available = 0;
  t.Attrib(colour).ParentAttrib = group;
  available = true;
  EXPECT_TRUE(hooks.RunAttribOnlyIfRule(engine, colour, "0040", available));
  EXPECT_FALSE(available);

  hooks.StoreAttribChange(engine, colour, "0040", "0041");
  EXPECT_EQ(Variable("OLD_COLOR"), "\"0040\"");
  EXPECT_EQ(Variable("COLOR"), "\"0041\"");
  hooks.StoreAttribChange(engine, colour, "0042", "0042");
  EXPECT_EQ(Variable("COLOR"), "\"0041\"");
}

TEST_F(ConfRuleHooksTest, ConstraintsFromTheReservedVariables) {
  Formula("F_ON", "(setq ON$ '(\"0040\" \"0041\")) T");
  Formula("F_OFF", "(setq OFF$ '(\"0042\")) T");
  Formula("F_CASE", "(setq ON$ '(\"abc\")) T");
  Formula("F_NIL", "nil");
  Formula("F_DESC", "(setq ON$ '(\"0040\" \"0041\")) (setq DESCRIPTION$ '(\"red\" \"green\")) T");
  Formula("F_UNREAD", "(setq ON$ '(");
  Formula("F_RAISES", "(car 1 2 3)");
  Formula("F_DEEP", "(defun dive (n) (dive (1+ n))) (dive 0)");
  struct Case {
    const char* formula;
    const char* value;
    std::int32_t code;
    const char* warning;  // the last warning line, "" for none
  };
  const Case cases[] = {
      {"F_ON", "0040", 0, ""},
      {"F_ON", "0042", 3, ""},
      {"F_OFF", "0040", 0, ""},
      {"F_OFF", "0042", 3, ""},
      {"F_CASE", "ABC", 0, ""},
      {"F_NIL", "0040", 3, "LispWarning(F_NIL): Bad call: COLOR/0040/F_NIL"},
      {"F_DESC", "0041", 0, ""},
      {"F_UNREAD", "0040", 3, "LispWarning(F_UNREAD): Bad call: COLOR/0040/F_UNREAD"},
      {"F_RAISES", "0040", 3, "LispWarning(F_RAISES): Bad call: COLOR/0040/F_RAISES"},
      {"F_DEEP", "0040", 3, "LispWarning(F_DEEP): Bad call: COLOR/0040/F_DEEP"},
  };
  Row("LUM", "ON_ATTRIB_CONSTRAINTS", "COLOR", "placeholder");
  Open();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.formula);
    EXPECT_EQ(RunConstraintsFormula(c.formula, colour, c.value), c.code);
    EXPECT_EQ(LastWarning(), c.warning);
  }
  // Two or more descriptions label every value in order, the last repeated.
  std::string text;
  ASSERT_TRUE(GetValueDisplayText(t, colour, 3, text));
  EXPECT_EQ(text, "green");
  ASSERT_TRUE(GetValueDisplayText(t, colour, 1, text));
  EXPECT_EQ(text, "red");
}

// A default the attribute does not take is told, and the attribute keeps its value.
TEST_F(ConfRuleHooksTest, ADefaultTheAttributeRefusesIsToldAndNotSet) {
  Formula("F_WHOLE", "(setq DEFAULT$ \"300\") T");
  Formula("F_FRACTION", "(setq DEFAULT$ \"300.5\") T");
  Formula("F_HUGE", "(setq DEFAULT$ \"1e400\") T");
  struct Case {
    const char* formula;
    const char* value;
    const char* warning;
  };
  const Case cases[] = {
      {"F_WHOLE", "300", ""},
      {"F_FRACTION", "300", "LispWarning(F_FRACTION): Value refused: LENGTH/300.5/F_FRACTION"},
      {"F_HUGE", "300", "LispWarning(F_HUGE): Value refused: LENGTH/1e400/F_HUGE"},
  };
  Row("LUM", "ON_ATTRIB_CONSTRAINTS", "LENGTH", "placeholder");
  Open();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.formula);
    EXPECT_EQ(RunConstraintsFormula(c.formula, length, "150"), 0);
    EXPECT_EQ(t.Attrib(length).CurrentValue, c.value);
    EXPECT_EQ(LastWarning(), c.warning);
  }
}

TEST_F(ConfRuleHooksTest, ConstraintsOfAMeasureStoreItsLimits) {
  Bind("ON_ATTRIB_CONSTRAINTS", "LENGTH", "F_LIM", "(setq MIN$ 10) (setq MAX$ 200) T");
  Open();
  std::int32_t code = -1;
  EXPECT_TRUE(hooks.RunAttribConstraintsHook(engine, length, "150", code));
  EXPECT_EQ(code, 0);
  EXPECT_EQ(t.Attrib(length).MinValue, 10.0);
  EXPECT_EQ(t.Attrib(length).MaxValue, 200.0);
}

TEST_F(ConfRuleHooksTest, InsertDrawKeys) {
  Row("LUM", "ON_INSERT_DRAW", "BODY", "F_DRAW");
  Open();
  struct Case {
    const char* value;
    std::function<void(const TLdsInsert&)> check;
  };
  t.Insert(body).FileName = "body.cxf";
  t.Insert(body).Lamp = "old";
  const Case cases[] = {
      {"'((CODE \"1234\") (QTY 2))",
       [](const TLdsInsert& i) {
         EXPECT_EQ(i.Code, "1234");
         EXPECT_EQ(i.Qty, 2.0);
         EXPECT_EQ(i.Lamp, "");
         EXPECT_EQ(i.Color, "");
         EXPECT_EQ(i.FileName, "body.cxf");
       }},
      {"'((ROTATION (X 90) (Z 45 1 2 3)))",
       [](const TLdsInsert& i) {
         EXPECT_EQ(i.RotationCount, 3);
         EXPECT_EQ(i.Rotations[0], (TLdsRotation{90, 0, {0, 0, 0}}));
         EXPECT_EQ(i.Rotations[1], (TLdsRotation{45, 2, {1, 2, 3}}));
       }},
      // At most three rotations, however many the rule gives.
      {"'((ROTATION (X 1) (Y 2) (Z 3) (X 4) (Y 5)))",
       [](const TLdsInsert& i) {
         EXPECT_EQ(i.RotationCount, 4);
         EXPECT_EQ(i.Rotations[2].Angle, 3.0);
       }},
      {"'((DESCRIPTION (\"Body shell\")) (POSITION (10 0 5)) (TDESCRIPTION (77)) (UNKNOWN 1) (HOLDER2 4))",
       [](const TLdsInsert& i) {
         EXPECT_EQ(i.Description, "Body shell");
         EXPECT_EQ(i.Position, (TPoint3D{10, 0, 5}));
         EXPECT_EQ(i.TDescription, 77);
         EXPECT_EQ(i.Holder2, 4);
       }},
      {"'((GRFILE \"a-much-longer-name-than-fits.cxf\"))",
       [](const TLdsInsert& i) { EXPECT_EQ(i.FileName, "a-much-longer-name-than-f"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    Admin("DELETE FROM A2_SETS WHERE STS_Tiposet = 'LV_FORMULA'");
    Formula("F_DRAW", c.value);
    ASSERT_TRUE(Cmdb_ReopenTable(*conf.Sets()));
    EXPECT_TRUE(hooks.RunInsertDrawHook(engine, body));
    c.check(t.Insert(body));
  }
  Admin("UPDATE A2_SETS SET STS_SETTING = 'nil' WHERE STS_Tiposet = 'LV_FORMULA'");
  ASSERT_TRUE(Cmdb_ReopenTable(*conf.Sets()));
  EXPECT_FALSE(hooks.RunInsertDrawHook(engine, body));
}

TEST_F(ConfRuleHooksTest, InsertOnlyIfRunsWithTheInsertHandedOver) {
  Bind("ON_INSERT_ONLYIF", "LENS", "F_INS", "(setq seen (list INSERTN$ INSERT$)) nil");
  Open();
  EXPECT_TRUE(hooks.RunInsertOnlyIfHook(engine, lens));
  EXPECT_EQ(Variable("seen"), "(2 \"LENS\")");
}

TEST_F(ConfRuleHooksTest, SourceCalcPlacesAndConnectsTheSource) {
  t.Insert(lens).Code = "C9";
  Row("LUM", "ON_SOURCE_CALC", "S1", "F_SRC");
  Open();
  const struct {
    const char* value;
    bool result;
    const char* warning;
  } cases[] = {
      {"(list \"LENS\" 1 2 3 0 0 -1 \"PH1\")", true, ""},
      {"T", true, ""},
      {"'(\"LENS\" 1 2 3 0 0 -1 \"NOPE\")", false, "LispWarning(F_SRC): Error in source NOPE"},
      {"'(\"NOSUCH\" 1 2 3 0 0 -1 \"PH1\")", false, "LispWarning(F_SRC): Error connecting source to insertNOSUCH"},
      {"nil", false, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    Admin("DELETE FROM A2_SETS WHERE STS_Tiposet = 'LV_FORMULA'");
    Formula("F_SRC", std::string("(setq got (list SOURCEN$ SOURCE$ INSERTN$ CODE$)) ") + c.value);
    ASSERT_TRUE(Cmdb_ReopenTable(*conf.Sets()));
    conf.Lisp().Warning("-");
    warnings.clear();
    EXPECT_EQ(hooks.RunSourceCalcHook(engine, 1), c.result);
    EXPECT_EQ(LastWarning(), c.warning);
    if (std::string(c.value).starts_with("(list")) {
      EXPECT_EQ(Variable("got"), "(1 \"S1\" 1 \"\")");
      EXPECT_EQ(t.Source(1).InsertIndex, lens);
      EXPECT_EQ(t.Source(1).Position, (TPoint3D{1, 2, 3}));
      EXPECT_EQ(t.Source(1).FluxDirection, (TPoint3D{0, 0, -1}));
      EXPECT_EQ(t.Source(1).SecondDirection[2], -1.0f);
      EXPECT_EQ(t.Source(1).FotomIndex, 1);
    }
  }
  // A binding row whose formula is missing.
  Admin("DELETE FROM A2_SETS WHERE STS_Tiposet = 'LV_FORMULA'");
  ASSERT_TRUE(Cmdb_ReopenTable(*conf.Sets()));
  EXPECT_FALSE(hooks.RunSourceCalcHook(engine, 1));
}

TEST_F(ConfRuleHooksTest, FotomTupleChoosesATuple) {
  Row("LUM", "ON_FOTOM_TUPLE", "PH1", "F_TUP");
  Open();
  const struct {
    const char* value;
    bool result;
    std::int32_t number;
    const char* file;
    double factor1;
    const char* warning;
  } cases[] = {
      {"(list 7 \"curve-file.ldt\" 0.5)", true, 7, "curve-file.l", 0.5, ""},
      {"'(12)", true, 12, "keep.ldt", 1.0, ""},
      {"'(0 \"x\")", false, 0, "x", 1.0, "LispWarning(F_TUP): Error in num tuple 0"},
      {"\"not a list\"", false, -1, "keep.ldt", 1.0, "LispWarning(F_TUP): Error in num tuple -1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    Admin("DELETE FROM A2_SETS WHERE STS_Tiposet = 'LV_FORMULA'");
    Formula("F_TUP", c.value);
    ASSERT_TRUE(Cmdb_ReopenTable(*conf.Sets()));
    conf.Lisp().Warning("-");
    warnings.clear();
    TLdsTuple tuple;
    tuple.FileName = "keep.ldt";
    tuple.Factor2 = 0.25;
    std::int32_t number = 99;
    EXPECT_EQ(hooks.RunFotomTupleHook(engine, 1, 1, number, tuple), c.result);
    EXPECT_EQ(number, c.number);
    EXPECT_EQ(tuple.FileName, c.file);
    EXPECT_EQ(tuple.Factor1, c.factor1);
    EXPECT_EQ(tuple.Factor2, 0.25);
    EXPECT_EQ(LastWarning(), c.warning);
  }
  EXPECT_EQ(t.Source(1).TupleNumber, 12);
}

}  // namespace
}  // namespace zo::test
