/*
 * Runs the command-line driver as a child process through the shell and compares what it writes
 * and the code it exits with. RunDriver keeps standard output, standard error and the exit code
 * apart, so a test can say where a text must appear. Tests of several rule files write them in a
 * temporary folder of their own and pass the paths as arguments.
 */
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

namespace zo::test {
namespace {

struct DriverRun {
  std::string output;
  std::string errors;
  int exitCode;
};

// Runs the driver with the arguments and the text on standard input.
DriverRun RunDriver(const std::string& arguments, const std::string& input) {
  TempFolder folder;
  const auto inputFile = folder.path() / "input.lsp";
  const auto errorFile = folder.path() / "errors.txt";
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before the shell opens it as input.
  std::ofstream(inputFile, std::ios::binary) << input;
  // popen hands back standard output alone, so standard error goes to a file that is read once the
  // child has ended.
  const std::string command = std::string(ZO_LISP_DRIVER) + " " + arguments + " < " + inputFile.string() +
                              " 2> " + errorFile.string();
  DriverRun run;
  FILE* pipe = popen(command.c_str(), "r");
  char buffer[256];
  while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) run.output += buffer;
  // pclose waits for the child, so errors.txt is complete when it is read below.
  run.exitCode = WEXITSTATUS(pclose(pipe));
  std::ifstream errors(errorFile);
  run.errors.assign(std::istreambuf_iterator<char>(errors), std::istreambuf_iterator<char>());
  return run;
}

// Only the last form's value is shown: the defun before it adds no line.
TEST(ZoLispDriver, PrintsTheResultOfStandardInput) {
  const DriverRun run = RunDriver("", "(defun sq (x) (* x x)) (sq 4)");
  EXPECT_EQ(run.output, "=> 16\n");
  EXPECT_EQ(run.errors, "");
  EXPECT_EQ(run.exitCode, 0);
}

TEST(ZoLispDriver, WritesWarningsToStandardError) {
  const DriverRun run = RunDriver("", "(+ 1 2");
  EXPECT_EQ(run.output, "=> <void>\n");
  EXPECT_EQ(run.errors, "LispWarning(): Lista non terminata : ( + 1 2\n");
  EXPECT_EQ(run.exitCode, 0);
}

TEST(ZoLispDriver, EvaluatesEachFileOnOneCore) {
  TempFolder folder;
  std::ofstream(folder.path() / "a.lsp") << "(setq greeting \"hello\") (princ greeting)";
  std::ofstream(folder.path() / "b.lsp") << "; nothing but a comment\n";
  std::ofstream(folder.path() / "c.lsp") << "(strcat greeting \"!\") (undefined)";
  const std::string files = (folder.path() / "a.lsp").string() + " " + (folder.path() / "b.lsp").string() +
                            " " + (folder.path() / "c.lsp").string();
  const DriverRun run = RunDriver("--context RULE " + files, "");
  EXPECT_EQ(run.output, "hello\n=> <void>\n=> <none>\n=> <void>\n");
  EXPECT_EQ(run.errors, "LispWarning(RULE): Funzione (UNDEFINED) sconosciuta\n");
}

// A form that yields nil must stay distinguishable from input that holds no form at all.
TEST(ZoLispDriver, ShowsNilForAFormWithoutValue) {
  EXPECT_EQ(RunDriver("", "(car nil)").output, "=> nil\n");
  EXPECT_EQ(RunDriver("", "").output, "=> <none>\n");
}

TEST(ZoLispDriver, ShowsTheLineEndMarkerAsALineBreak) {
  EXPECT_EQ(RunDriver("", "(print \"a\") (princ 1)").output, "\"a\"\n1\n=> <void>\n");
}

// The answers are used in the order given: "no" becomes button id 7 for the message box, and
// "ok:12" the number 12 for the input box. The log shows the preset 5 in brackets before the
// answer.
TEST(ZoLispDriver, AnswersDialogsFromItsOptions) {
  const DriverRun run = RunDriver("--answer no --answer ok:12",
                                  "(list (messagebox \"Save?\" \"Zo\" 4) (inputbox \"T\" \"Count\" 2 5))");
  EXPECT_EQ(run.output, "=> (7 12)\n");
  EXPECT_EQ(run.errors,
            "zo-lisp: messagebox \"Zo\" 4: Save? -> NO\n"
            "zo-lisp: inputbox \"T\": Count [5] -> OK:12\n");
  const DriverRun refused = RunDriver("--answer maybe", "");
  EXPECT_EQ(refused.exitCode, 2);
  EXPECT_NE(refused.errors.find("not a dialog answer: maybe"), std::string::npos);
}

// The first 1 is the result of start.lsp, expected ahead of anything inside.lsp prints, so the
// driver reports DebugStart before it goes on to the next file.
TEST(ZoLispDriver, EvaluatesTheFollowingFilesInsideTheDebuggerPause) {
  TempFolder folder;
  std::ofstream(folder.path() / "start.lsp") << "(DebugStart)";
  std::ofstream(folder.path() / "inside.lsp") << "(princ \"inside\") (DebugStop)";
  std::ofstream(folder.path() / "after.lsp") << "(+ 1 2)";
  const auto file = [&](const char* name) { return (folder.path() / name).string() + " "; };
  DriverRun run = RunDriver(file("start.lsp") + file("inside.lsp") + file("after.lsp"), "");
  EXPECT_EQ(run.output, "=> 1\ninside\n=> 1\n=> 3\n");
  EXPECT_EQ(run.errors, "zo-lisp: debugging started\nzo-lisp: debugging stopped\n");
  // Without a DebugStop the pause ends with the input.
  run = RunDriver(file("start.lsp") + file("after.lsp"), "");
  EXPECT_EQ(run.output, "=> 1\n=> 3\n");
  EXPECT_EQ(run.errors, "zo-lisp: debugging started\nzo-lisp: debugging stopped\n");
}

TEST(ZoLispDriver, FailsForAFileItCannotRead) {
  const DriverRun run = RunDriver("/nonexistent/rules.lsp", "");
  EXPECT_NE(run.exitCode, 0);
  EXPECT_NE(run.errors.find("cannot read"), std::string::npos);
}

}  // namespace
}  // namespace zo::test
