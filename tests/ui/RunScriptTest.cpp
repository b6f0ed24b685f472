// scripts/run.sh in a copy of the source tree whose tools only note how they
// were called: a build that is current starts the program without the
// package check and the configure step, which cost a second start 9-10 s.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "TempFolder.h"

namespace zo {
namespace {

namespace fs = std::filesystem;

// An executable script that notes its name and arguments in the calls file,
// then runs `then`.
void NotingTool(const fs::path& path, const fs::path& calls, const std::string& then = "exit 0") {
  fs::create_directories(path.parent_path());
  std::ofstream(path) << "#!/bin/sh\necho \"" << path.filename().string() << " $*\" >> '" << calls.string() << "'\n"
                      << then << "\n";
  fs::permissions(path, fs::perms::owner_all);
}

std::vector<std::string> Lines(const fs::path& file) {
  std::ifstream in(file);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(RunScript, ConfiguresOnlyAFirstBuildOrOneThatFails) {
  struct TCase {
    const char* name;
    bool configured;      // build/build.ninja exists
    bool buildSucceeds;   // the first build
    bool fullStart;       // packages checked and the build configured
    int builds;
  };
  const TCase cases[] = {
      {"current build", true, true, false, 1},
      {"failing build", true, false, true, 2},
      {"first build", false, true, true, 1},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    const test::TempFolder folder;
    const fs::path tree = folder.path() / "tree";
    const fs::path calls = folder.path() / "calls";
    fs::create_directories(tree / "scripts");
    fs::copy_file(fs::path(ZO_SOURCE_DIR) / "scripts" / "run.sh", tree / "scripts" / "run.sh");
    NotingTool(tree / "scripts" / "install-deps.sh", calls);
    // The first build fails when the case says so; any later one succeeds.
    const std::string failOnce = "[ -e '" + (folder.path() / "failed").string() + "' ] && exit 0; touch '" +
                                 (folder.path() / "failed").string() + "'; exit " + (c.buildSucceeds ? "0" : "1");
    NotingTool(folder.path() / "bin" / "cmake", calls, "case \"$1\" in --build) " + failOnce + ";; esac");
    NotingTool(tree / "build" / "tools" / "zo-demo" / "zo-demo", calls);
    NotingTool(tree / "build" / "ui" / "zo-configurator", calls);
    if (c.configured) std::ofstream(tree / "build" / "build.ninja");

    const std::string command = "env PATH='" + (folder.path() / "bin").string() + ":/usr/bin:/bin' XDG_DATA_HOME='" +
                                (folder.path() / "data").string() + "' HOME='" + folder.path().string() + "' bash '" +
                                (tree / "scripts" / "run.sh").string() + "' wall.qxc";
    ASSERT_EQ(std::system(command.c_str()), 0);

    const std::vector<std::string> lines = Lines(calls);
    const auto count = [&](const std::string& start) {
      return std::count_if(lines.begin(), lines.end(), [&](const std::string& line) { return line.starts_with(start); });
    };
    std::ostringstream all;
    for (const std::string& line : lines) all << line << "\n";
    EXPECT_EQ(count("install-deps.sh"), c.fullStart ? 1 : 0) << all.str();
    EXPECT_EQ(count("cmake -S . -B build"), c.fullStart ? 1 : 0) << all.str();
    EXPECT_EQ(count("cmake --build build"), c.builds) << all.str();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "zo-configurator wall.qxc");
  }
}

}  // namespace
}  // namespace zo
