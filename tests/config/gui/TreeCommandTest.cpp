// zo-configure's tree command on a demo workspace.

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <sstream>
#include <vector>

#include "config/ProgramRun.h"

namespace zo::test {
namespace {

namespace fs = std::filesystem;

// Points ODBCINI at a file in the test's own folder while a test runs, then puts the caller's
// environment back.
class TreeCommand : public ::testing::Test {
 protected:
  // The programs write their data sources into the test's folder.
  TreeCommand() {
    // The old value is copied into a string because setenv may invalidate the pointer getenv
    // returned. The optional tells an unset variable from one set to an empty value, so the
    // destructor knows whether to restore or remove it.
    if (const char* old = getenv("ODBCINI")) savedOdbcIni_ = old;
    setenv("ODBCINI", (folder_.path() / "odbc.ini").c_str(), 1);
  }
  ~TreeCommand() override {
    if (savedOdbcIni_) {
      setenv("ODBCINI", savedOdbcIni_->c_str(), 1);
    } else {
      unsetenv("ODBCINI");
    }
  }

  static std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

  TempFolder folder_;
  std::optional<std::string> savedOdbcIni_;
};

TEST_F(TreeCommand, PrintsTheDemoCatalogueTree) {
  const fs::path work = folder_.path() / "work";
  const TRun made = RunProgram(folder_, "zo-demo", "'" + work.string() + "'");
  ASSERT_EQ(made.Exit, 0) << made.Err;
  // The second of the three commands leaves out the root on purpose.
  const TRun run = RunProgram(folder_, "zo-configure", "--working '" + work.string() + "'",
                              "tree 1 PROVE\ntree 1\ntree 2 PROVE\n");
  // The wrong arguments fail the session.
  EXPECT_EQ(run.Exit, 3) << run.Err;
  const std::vector<std::string> lines = Lines(run.Out);
  ASSERT_GE(lines.size(), 6U) << run.Out;
  // The folder, the configurator rows with their descriptors' attributes.
  EXPECT_EQ(lines[0], "Sistemi [0]");
  EXPECT_EQ(lines[1], "  Configuratore ZO [1]");
  int attributes = 0;
  int rows = 0;
  std::size_t end = 0;
  // end trails i and stops on the first "nodes " line, or on lines.size() if there is none, which
  // the assertion after the loop catches.
  for (std::size_t i = 1; i < lines.size() && lines[i].rfind("nodes ", 0) != 0; ++i, end = i) {
    if (lines[i] == "  Configuratore ZO mini [1]") ++rows;
    if (lines[i].rfind("    ", 0) == 0) ++attributes;
  }
  EXPECT_EQ(rows, 1);
  EXPECT_GT(attributes, 4);
  ASSERT_LT(end, lines.size());
  // The 3 stands for the folder and the two configurator rows, so five attribute lines would give
  // "nodes 8".
  EXPECT_EQ(lines[end], "nodes " + std::to_string(attributes + 3));
  // Wrong arguments; a family without rows.
  EXPECT_EQ(std::vector<std::string>(lines.begin() + static_cast<long>(end) + 1, lines.end()),
            (std::vector<std::string>{"usage: tree FAMILY ROOT", "nodes 0"}));
}

// Here zo-configure gets no --working folder, and the failure must reach both the output and the
// exit code.
TEST_F(TreeCommand, WithoutADatabaseThereIsNoMenuTable) {
  const TRun run = RunProgram(folder_, "zo-configure", "", "tree 1 PROVE\n");
  EXPECT_EQ(run.Exit, 3) << run.Err;
  EXPECT_EQ(run.Out, "no menu table\n");
}

}  // namespace
}  // namespace zo::test
