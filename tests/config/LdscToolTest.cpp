// zo-ldsc run as a program: the compiler log goes to its current folder, the
// exit code tells the result; the compiled fixture read back by zo-cddump
// holds the values its source gives (good.cd.txt, checked line by line
// against good.lds by hand).

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "TempFolder.h"

namespace zo {
namespace {

namespace fs = std::filesystem;

const fs::path kLdscData = fs::path(ZO_TEST_DATA_DIR) / "config" / "ldsc";

std::string Read(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

std::string Tool(const std::string& name) { return std::string(ZO_BINARY_DIR) + "/tools/" + name + "/" + name; }

// Runs the command line in the folder; the exit code, standard output in `out`.
int RunIn(const fs::path& folder, const std::string& command, std::string& out) {
  const fs::path file = folder / "stdout.txt";
  const std::string line = "cd '" + folder.string() + "' && " + command + " >'" + file.string() + "' 2>/dev/null";
  const int status = std::system(line.c_str());
  out = Read(file);
  fs::remove(file);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class LdscTool : public ::testing::Test {
 protected:
  LdscTool() {
    fs::create_directory(Sources());
    fs::copy_file(kLdscData / "good.lds", Sources() / "good.lds");
  }
  fs::path Sources() const { return folder_.path() / "src"; }

  test::TempFolder folder_;
};

TEST_F(LdscTool, CompilesWithTheListingInTheCurrentFolder) {
  std::string out;
  ASSERT_EQ(RunIn(folder_.path(), Tool("zo-ldsc") + " --lang 1 src good", out), 0);
  std::string listing = Read(kLdscData / "good.ldslog");
  listing.replace(listing.find("@LDS@"), 5, "src/good.lds");
  EXPECT_EQ(Read(folder_.path() / "ldslog"), listing);
  ASSERT_EQ(RunIn(folder_.path(), Tool("zo-cddump") + " src/good.cd", out), 0);
  EXPECT_EQ(out, Read(kLdscData / "good.cd.txt"));
}

TEST_F(LdscTool, ExitCodes) {
  std::ofstream(Sources() / "bad.lds") << "SYMBOL\n NAME\n";
  const struct {
    std::string Arguments;
    int Exit;
  } cases[] = {{"src bad", 1}, {"src missing", 1}, {"src", 2}, {"--lang 5 src good", 2}, {"--lang 2 src good.cd", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Arguments);
    std::string out;
    EXPECT_EQ(RunIn(folder_.path(), Tool("zo-ldsc") + " " + c.Arguments, out), c.Exit);
  }
  EXPECT_FALSE(fs::exists(Sources() / "bad.cd"));
}

}  // namespace
}  // namespace zo
