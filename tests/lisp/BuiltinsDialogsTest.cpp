/*
 * Checks the built-ins that open dialogs by letting a script stand in for the user. A test queues
 * answers, the evaluated Lisp text takes them in order, and each dialog reached adds a line with
 * its title, text and answer to a list. The table checks the value and warning of each call, and
 * the list then proves which calls got as far as a dialog. The last two tests use no fixture: one
 * runs a core with no dialogs set, the other drives the scripted dialogs directly.
 */
#include "BuiltinCases.h"

#include "lisp/LvScriptedDialogs.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace zo::test {
namespace {

// The lines shown pile up over a whole test, so one comparison covers every case before it.
// Neighbouring cases that fail need different warnings, since the core passes on a warning only
// when it differs from the one before.
class BuiltinsDialogsTest : public BuiltinCases {
 protected:
  BuiltinsDialogsTest() {
    dialogs.OnShown = [this](const std::string& line) { shown.push_back(line); };
    core.SetDialogs(&dialogs);
  }

  TLvScriptedDialogs dialogs;
  std::vector<std::string> shown;
};

TEST_F(BuiltinsDialogsTest, ShowmessageShowsTheTextFormOfItsValue) {
  ExpectAll({{"(showmessage \"Hello\")", "nil", ""},
             {"(showmessage (+ 1 2) \"ignored\")", "nil", ""},
             {"(showmessage)", "nil", ""}});
  // Three calls leave two lines: without an argument nothing is shown.
  EXPECT_EQ(shown, (std::vector<std::string>{"showmessage: Hello", "showmessage: 3"}));
}

// Only calls that reach the dialog use up an answer. Style 36 is 32 + 4, so it offers the same yes
// and no buttons as 4, and the queued NO gives 7.
TEST_F(BuiltinsDialogsTest, MessageboxAnswersTheButtonPressed) {
  dialogs.AddAnswer("yes");
  dialogs.AddAnswer("NO");
  dialogs.AddAnswer("2");
  ExpectAll({{"(messagebox \"Text\" \"Title\" 4)", "6", ""},
             {"(messagebox \"Text\" \"Title\" 36)", "7", ""},
             {"(messagebox 'warn \"Title\" 1)", "2", ""},
             {"(messagebox \"Text\" \"Title\" 3)", "6", ""},  // no answer left: the default button
             {"(messagebox \"Text\" \"Title\")", "nil",
              "MESSAGEBOX:argomenti \"(\"Text\" \"Title\")\" insufficienti."},
             {"(messagebox 5 \"Title\" 0)", "nil", "MESSAGEBOX:Operando 5 non valido"},
             {"(messagebox \"Text\" \"Title\" \"0\")", "nil", "MESSAGEBOX:Operando \"0\" non valido"},
             {"(messagebox \"Text\" \"Title\" -1)", "nil", "Errore di eccezione"}});
  EXPECT_EQ(shown, (std::vector<std::string>{"messagebox \"Title\" 4: Text -> YES",
                                             "messagebox \"Title\" 36: Text -> NO",
                                             "messagebox \"Title\" 1: WARN -> CANCEL",
                                             "messagebox \"Title\" 3: Text -> YES"}));
}

// One call raises n from 0 to 2, so side effects in an argument happen twice.
TEST_F(BuiltinsDialogsTest, MessageboxEvaluatesItsArgumentsTwice) {
  core.EvalText("(setq n 0)", false);
  EXPECT_EQ(Eval("(messagebox (progn (setq n (+ n 1)) \"m\") \"c\" 0)"), "1");
  EXPECT_EQ(Eval("n"), "2");
}

TEST_F(BuiltinsDialogsTest, InputboxAnswersWhatWasConfirmedOrNil) {
  // A plain "ok" confirms the preset text, while "ok:x" under kind 2 is confirmed but gives nil
  // because x is no number.
  for (const char* answer : {"ok:12", "ok:x", "cancel", "OK:typed", "ok", "ok:7"}) dialogs.AddAnswer(answer);
  ExpectAll({{"(inputbox \"T\" \"P\" 2 5)", "12", ""},
             {"(inputbox \"T\" \"P\" 2 5)", "nil", ""},
             {"(inputbox \"T\" \"P\" 1 \"abc\")", "nil", ""},
             {"(inputbox \"T\" \"P\" 1 \"abc\")", "\"typed\"", ""},
             {"(inputbox \"T\" \"P\" 1 \"abc\")", "\"abc\"", ""},
             {"(inputbox \"T\" \"P\" 3 \"abc\")", "nil", ""}});
  EXPECT_EQ(shown, (std::vector<std::string>{
                       "inputbox \"T\": P [5] -> OK:12", "inputbox \"T\": P [5] -> OK:x",
                       "inputbox \"T\": P [abc] -> CANCEL", "inputbox \"T\": P [abc] -> OK:typed",
                       "inputbox \"T\": P [abc] -> OK:abc", "inputbox \"T\": P [] -> OK:7"}));
}

TEST_F(BuiltinsDialogsTest, InputboxFailuresAfterItsCountGiveNilAndTheEvaluationGoesOn) {
  core.EvalText("(setq kind 2)", false);
  // The four failing calls leave this answer queued, so the last call still receives 3.
  dialogs.AddAnswer("ok:3");
  ExpectAll({{"(inputbox \"T\" \"P\" 1 5)", "nil", "inputbox:Operando 5 non valido in (\"T\" \"P\" 1 5)"},
             {"(inputbox 1 \"P\" 1 \"x\")", "nil", "inputbox:Operando 1 non valido in (1 \"P\" 1 \"x\")"},
             {"(inputbox \"T\" \"P\")", "nil", "inputbox:argomenti \"(\"T\" \"P\")\" insufficienti."},
             {"(progn (inputbox \"T\" \"P\" 2 \"x\") 'next)", "NEXT",
              "inputbox:Operando \"x\" non valido in (\"T\" \"P\" 2 \"x\")"},
             {"(inputbox \"T\" \"P\" kind 4)", "3", ""}});
  EXPECT_EQ(shown, (std::vector<std::string>{"inputbox \"T\": P [4] -> OK:3"}));
}

// The 0 here is no button's number, unlike the default button a script without answers gives.
TEST(DialogsWithoutAHost, ShowNothingAndAnswerAsCancelled) {
  TLvLispCore core;
  EXPECT_EQ(TLvCell::PrintString(core.EvalText("(messagebox \"a\" \"b\" 4)", false)), "0");
  EXPECT_EQ(TLvCell::PrintString(core.EvalText("(inputbox \"T\" \"P\" 1 \"x\")", false)), "nil");
  EXPECT_EQ(TLvCell::PrintString(core.EvalText("(showmessage \"x\")", false)), "nil");
}

TEST(ScriptedDialogs, TakeButtonsByNameOrNumberAndRefuseOtherAnswers) {
  TLvScriptedDialogs dialogs;
  dialogs.AddAnswer("Retry");
  dialogs.AddAnswer("5");
  EXPECT_THROW(dialogs.AddAnswer("maybe"), std::invalid_argument);
  EXPECT_THROW(dialogs.AddAnswer("8"), std::invalid_argument);
  // The refused answers were not queued.
  EXPECT_EQ(dialogs.PendingAnswers(), 2u);
  EXPECT_EQ(dialogs.MessageBox("m", "c", kMbAbortRetryIgnore), kIdRetry);
  EXPECT_EQ(dialogs.MessageBox("m", "c", kMbAbortRetryIgnore), kIdIgnore);
  EXPECT_EQ(dialogs.MessageBox("m", "c", kMbAbortRetryIgnore | kMbIconStop), kIdAbort);
  EXPECT_EQ(dialogs.MessageBox("m", "c", kMbRetryCancel), kIdRetry);
  std::string text = "preset";
  // With no answer left, an input dialog counts as cancelled and leaves the caller's text alone.
  EXPECT_FALSE(dialogs.InputDialog("t", "p", text));
  EXPECT_EQ(text, "preset");
}

}  // namespace
}  // namespace zo::test
