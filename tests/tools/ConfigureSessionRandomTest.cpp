// Random sessions of good and failing commands on one zo-configure session
// driven in-process: a session fails exactly when one of its commands does.

#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "ScopedEnv.h"
#include "TempFolder.h"
#include "tools/zo-configure/ConfigureSession.h"
#include "tools/zo-demo/DemoWorkspace.h"

namespace zo {
namespace {

namespace fs = std::filesystem;

// Standard output and error go to a buffer while the object lives.
class TCapturedOutput {
 public:
  TCapturedOutput() : out_(std::cout.rdbuf(text_.rdbuf())), err_(std::cerr.rdbuf(text_.rdbuf())) {}
  ~TCapturedOutput() {
    std::cout.rdbuf(out_);
    std::cerr.rdbuf(err_);
  }
  TCapturedOutput(const TCapturedOutput&) = delete;
  TCapturedOutput& operator=(const TCapturedOutput&) = delete;

  // What was written since the last call.
  std::string Take() {
    std::string text = text_.str();
    text_.str("");
    return text;
  }

 private:
  std::ostringstream text_;
  std::streambuf* out_;
  std::streambuf* err_;
};

TEST(ConfigureSessionRandom, ASessionFailsExactlyWhenOneOfItsCommandsFails) {
  test::TempFolder folder;
  const test::ScopedEnv odbc("ODBCINI", (folder.path() / "odbc.ini").c_str());
  const fs::path work = folder.path() / "work";
  CreateDemoWorkspace(work, std::nullopt);
  // Each good command does its work in every state that good commands reach
  // from the loaded demo product; each failing one fails in all of them.
  // (The EULUMDAT files, slow to write under the sanitizers, are left to the
  // status table.)
  const std::vector<std::string> good = {
      "attrs", "conferror", "code", "partlist", "partlist holders", "codelist", "summary", "reeval",
      "tuples FLUSSO", "eval (+ 1 2)", "eval (LV_DebugMsg \"note\")", "eval (LVMH_Hypot \"a\" 4)",
      "dialux-status 3", "dialux-status none", "journal", "set LUNGHEZZA 1120", "set LUNGHEZZA 1960",
      "set MONTAGGIO SOSP", "set MONTAGGIO PARETE", ""};
  const std::vector<std::string> failing = {
      "frobnicate", "load NOPE", "eval (car", "eval (LV_FileExists 5)", "eval (setq a 1) (zo-nothing) (setq b 2)",
      "set NOPE X", "set OTTICA NOPE", "set LUNGHEZZA abc", "set LUNGHEZZA 99999", "set LUNGHEZZA 3000",
      "partlist all", "tree 1", "tree one PROVE", "tuples NOPE", "dialux-status soon"};

  tools::TConfigureSession session(tools::TConfigureOptions{work.string(), "", 1});
  TCapturedOutput output;
  ASSERT_TRUE(session.Start()) << output.Take();

  std::mt19937 random(93);
  const auto pick = [&random](const std::vector<std::string>& from) {
    return from[std::uniform_int_distribution<std::size_t>(0, from.size() - 1)(random)];
  };
  int failed = 0;
  bool expectFailure = true;
  for (int n = 0; n < 100; ++n) {
    // Only a failing command can leave the product unloaded.
    std::string input = expectFailure ? "load ZO\n" : "";
    expectFailure = false;
    const int count = std::uniform_int_distribution<int>(0, 5)(random);
    for (int k = 0; k < count; ++k) {
      const bool fails = std::bernoulli_distribution(0.15)(random);
      input += (fails ? pick(failing) : pick(good)) + "\n";
      expectFailure = expectFailure || fails;
    }
    std::istringstream lines(input);
    const tools::TCommandResult result = session.RunCommands(lines);
    const std::string printed = output.Take();
    ASSERT_EQ(result == tools::TCommandResult::Failed, expectFailure) << "session " << n << ":\n"
                                                                       << input << "printed:\n"
                                                                       << printed;
    failed += expectFailure ? 1 : 0;
  }
  // Both kinds of session came up often.
  EXPECT_GT(failed, 20);
  EXPECT_LT(failed, 80);
}

}  // namespace
}  // namespace zo
