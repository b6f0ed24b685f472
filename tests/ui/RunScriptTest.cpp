// scripts/run.sh and scripts/test.sh in a copy of the source tree whose tools
// only note how they were called: a build that is current starts the program
// without the package check and the configure step, which cost a second start
// 9-10 s; the program starts in the caller's folder with the user's folders
// made sound; a clone moved after its builds heals their caches.

#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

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

std::string AccountHome() {
  const passwd* entry = getpwuid(geteuid());
  return entry && entry->pw_dir ? entry->pw_dir : "";
}

// A copy of run.sh in `tree` with stand-ins for cmake, the package check, the
// demo tool and the program; the program notes the folder it runs in and the
// user's folders it was given.
class TRunTree {
 public:
  TRunTree() {
    fs::create_directories(tree_ / "scripts");
    fs::create_directories(caller_);
    for (const char* script : {"run.sh", "test.sh", "build-folder.sh"})
      fs::copy_file(fs::path(ZO_SOURCE_DIR) / "scripts" / script, tree_ / "scripts" / script);
    NotingTool(tree_ / "scripts" / "with-xvfb.sh", calls_);
    NotingTool(tree_ / "scripts" / "with-postgres.sh", calls_);
    NotingTool(folder_.path() / "bin" / "ctest", calls_, "echo 'Total Tests: 0'");
    NotingTool(tree_ / "scripts" / "install-deps.sh", calls_);
    BuildFails(false);
    NotingTool(tree_ / "build" / "tools" / "zo-demo" / "zo-demo", calls_);
    NotingTool(tree_ / "build" / "ui" / "zo-configurator", calls_,
               "echo \"in $(pwd) HOME=${HOME-unset} XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR-unset}\" >> '" +
                   calls_.string() + "'");
  }

  // The first build fails when asked; any later one succeeds.
  void BuildFails(bool fails) const {
    const std::string failOnce = "[ -e '" + (folder_.path() / "failed").string() + "' ] && exit 0; touch '" +
                                 (folder_.path() / "failed").string() + "'; exit " + (fails ? "1" : "0");
    NotingTool(folder_.path() / "bin" / "cmake", calls_, "case \"$1\" in --build) " + failOnce + ";; esac");
  }

  // A build folder as CMake leaves it, configured from `source`.
  void Configure(const fs::path& source, const std::string& folder = "build") const {
    fs::create_directories(tree_ / folder);
    std::ofstream(tree_ / folder / "build.ninja");
    std::ofstream(tree_ / folder / "CMakeCache.txt") << "CMAKE_BUILD_TYPE:STRING=RelWithDebInfo\n"
                                                     << "CMAKE_HOME_DIRECTORY:INTERNAL=" << source.string() << "\n";
  }

  // Runs run.sh from the caller's folder with `environment` (env's own
  // arguments: "-u NAME", "NAME=VALUE") before PATH; the exit status.
  int Run(const std::string& environment, const std::string& arguments) const {
    return RunScript(tree_ / "scripts" / "run.sh", environment, arguments);
  }
  // Runs a script as Run runs run.sh, by the path given (a link, say).
  int RunScript(const fs::path& script, const std::string& environment, const std::string& arguments) const {
    const std::string command = "cd '" + caller_.string() + "' && env " + environment + " PATH='" +
                                (folder_.path() / "bin").string() + ":/usr/bin:/bin' bash '" + script.string() +
                                "' " + arguments;
    return std::system(command.c_str());
  }

  std::vector<std::string> Calls() const { return Lines(calls_); }
  std::string AllCalls() const {
    std::ostringstream all;
    for (const std::string& line : Calls()) all << line << "\n";
    return all.str();
  }
  long Count(const std::string& start) const {
    const std::vector<std::string> lines = Calls();
    return std::count_if(lines.begin(), lines.end(), [&](const std::string& line) { return line.starts_with(start); });
  }

  const fs::path& Tree() const { return tree_; }
  const fs::path& Caller() const { return caller_; }
  const fs::path& Folder() const { return folder_.path(); }

 private:
  test::TempFolder folder_;
  fs::path tree_ = folder_.path() / "tree";
  fs::path caller_ = folder_.path() / "documents";
  fs::path calls_ = folder_.path() / "calls";
};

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
    const TRunTree run;
    run.BuildFails(!c.buildSucceeds);
    if (c.configured) run.Configure(run.Tree());

    ASSERT_EQ(run.Run("XDG_DATA_HOME='" + (run.Folder() / "data").string() + "' HOME='" + run.Folder().string() + "'",
                      "wall.qxc"),
              0);

    const std::string all = run.AllCalls();
    EXPECT_EQ(run.Count("install-deps.sh"), c.fullStart ? 1 : 0) << all;
    EXPECT_EQ(run.Count("cmake -S " + run.Tree().string() + " -B " + (run.Tree() / "build").string()),
              c.fullStart ? 1 : 0)
        << all;
    EXPECT_EQ(run.Count("cmake --build " + (run.Tree() / "build").string()), c.builds) << all;
    const std::vector<std::string> lines = run.Calls();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2], "zo-configurator wall.qxc");
  }
}

// A first build is configured as CI builds it: unity batches and line-number
// debug information.
TEST(RunScript, AFirstBuildIsConfiguredAsCiBuilds) {
  const TRunTree run;
  ASSERT_EQ(run.Run("HOME='" + run.Folder().string() + "'", ""), 0);
  const std::vector<std::string> calls = run.Calls();
  const auto configure = std::find_if(calls.begin(), calls.end(), [](const std::string& line) {
    return line.starts_with("cmake ") && line.find(" -S ") != std::string::npos;
  });
  ASSERT_NE(configure, calls.end()) << run.AllCalls();
  EXPECT_NE(configure->find("-DCMAKE_UNITY_BUILD=ON"), std::string::npos) << *configure;
  EXPECT_NE(configure->find("-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG"), std::string::npos) << *configure;
}

// The program runs in the folder run.sh was started from, with the arguments
// as they were given: a document named relative to that folder is found.
TEST(RunScript, TheProgramStartsInTheCallersFolder) {
  const TRunTree run;
  run.Configure(run.Tree());
  ASSERT_EQ(run.Run("HOME='" + run.Folder().string() + "'", "'wall 3000.qxc' -debug"), 0);
  const std::vector<std::string> lines = run.Calls();
  ASSERT_GE(lines.size(), 2u) << run.AllCalls();
  EXPECT_EQ(lines[lines.size() - 2], "zo-configurator wall 3000.qxc -debug");
  EXPECT_TRUE(lines.back().starts_with("in " + run.Caller().string() + " ")) << lines.back();
}

// A clone renamed, moved or copied after its first build finds in build/ the
// cache of the folder it was configured in: it is configured afresh, never
// built from the old folder's sources nor stopped by CMake's refusal.
TEST(RunScript, ACloneConfiguredElsewhereIsConfiguredAfresh) {
  const fs::path otherFolders[] = {"/nonexistent/zo", "/tmp"};
  for (const fs::path& other : otherFolders) {
    SCOPED_TRACE(other.string());
    const TRunTree run;
    run.Configure(other);
    ASSERT_EQ(run.Run("HOME='" + run.Folder().string() + "'", ""), 0);
    const std::string all = run.AllCalls();
    EXPECT_EQ(run.Count("cmake --fresh -S " + run.Tree().string() + " -B " + (run.Tree() / "build").string()), 1)
        << all;
    EXPECT_EQ(run.Count("cmake --build"), 1) << all << "no build before the configure step";
    EXPECT_EQ(run.Count("zo-configurator"), 1) << all;
  }
}

// HOME and the XDG folders as a newcomer's shell may have them: the demo
// workspace goes to the data home of the account, never into the clone or the
// caller's folder, and the program gets the same home and no relative folder.
TEST(RunScript, TheWorkspaceGoesToTheUsersDataHomeWhateverTheEnvironment) {
  const std::string account = AccountHome();
  ASSERT_FALSE(account.empty());
  struct TCase {
    const char* name;
    std::string environment;  // after "HOME" and the XDG folders are unset
    std::string workspace;    // relative: under the temporary folder
    std::string home;         // the program's HOME; relative: under the temporary folder
  };
  const std::string demo = "zo-configurator/demo";
  const TCase cases[] = {
      {"home unset", "", account + "/.local/share/" + demo, account},
      {"home unset, data home set", "XDG_DATA_HOME=/var/tmp/zo-data", "/var/tmp/zo-data/" + demo, account},
      {"relative home", "HOME=.", account + "/.local/share/" + demo, account},
      {"relative home, relative data home", "HOME=home XDG_DATA_HOME=data", account + "/.local/share/" + demo, account},
      {"relative data home", "HOME=@/home XDG_DATA_HOME=.local", "home/.local/share/" + demo, "home"},
      {"relative runtime folder", "HOME=@/home XDG_RUNTIME_DIR=run", "home/.local/share/" + demo, "home"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    const TRunTree run;
    run.Configure(run.Tree());
    const auto under = [&](const std::string& path) {
      return path.starts_with('/') ? path : (run.Folder() / path).string();
    };
    std::string environment = c.environment;
    if (const std::size_t at = environment.find('@'); at != std::string::npos)
      environment.replace(at, 1, run.Folder().string());
    ASSERT_EQ(run.Run("-u HOME -u XDG_DATA_HOME -u XDG_RUNTIME_DIR " + environment, "wall.qxc"), 0)
        << run.AllCalls();
    const std::string all = run.AllCalls();
    EXPECT_EQ(run.Count("zo-demo --register " + under(c.workspace)), 1) << all;
    EXPECT_EQ(run.Count("in " + run.Caller().string() + " HOME=" + under(c.home) + " XDG_RUNTIME_DIR=unset"), 1)
        << all;
    EXPECT_EQ(std::distance(fs::directory_iterator(run.Caller()), fs::directory_iterator()), 0);
  }
}

// test.sh in a renamed, moved or copied clone: each build folder whose cache
// names another folder is configured afresh, one configured here as it is.
TEST(RunScript, TestScriptHealsTheCachesOfAMovedClone) {
  struct TCase {
    const char* name;
    std::string configuredFrom;  // empty: no build yet
    bool fresh;
  };
  const TCase cases[] = {
      {"configured here", "@", false},
      {"no build yet", "", false},
      {"moved from a folder that is gone", "/nonexistent/zo", true},
      {"copied from a folder still there", "/tmp", true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    const TRunTree run;
    if (!c.configuredFrom.empty()) {
      const fs::path source = c.configuredFrom == "@" ? run.Tree() : fs::path(c.configuredFrom);
      run.Configure(source, "build");
      run.Configure(source, "build-asan");
    }
    ASSERT_EQ(run.RunScript(run.Tree() / "scripts" / "test.sh", "HOME='" + run.Folder().string() + "'", ""), 0)
        << run.AllCalls();
    const std::string all = run.AllCalls();
    for (const std::string folder : {"build-asan", "build"}) {
      EXPECT_EQ(run.Count("cmake --fresh -S . -B " + folder + " "), c.fresh ? 1 : 0) << folder << "\n" << all;
      EXPECT_EQ(run.Count("cmake -S . -B " + folder + " "), c.fresh ? 0 : 1) << folder << "\n" << all;
      EXPECT_EQ(run.Count("cmake --build " + folder + " "), 1) << folder << "\n" << all;
    }
  }
}

// Both scripts called through a symbolic link elsewhere find the clone the
// link points into.
TEST(RunScript, ScriptsCalledThroughALinkFindTheirClone) {
  for (const char* script : {"run.sh", "test.sh"}) {
    SCOPED_TRACE(script);
    const TRunTree run;
    run.Configure(run.Tree());
    const fs::path link = run.Folder() / "links" / "zo";
    fs::create_directories(link.parent_path());
    fs::create_symlink(run.Tree() / "scripts" / script, link);
    ASSERT_EQ(run.RunScript(link, "HOME='" + run.Folder().string() + "'", ""), 0) << run.AllCalls();
    const std::string all = run.AllCalls();
    EXPECT_EQ(run.Count("install-deps.sh"), std::string(script) == "test.sh" ? 1 : 0) << all;
    EXPECT_EQ(run.Count("zo-configurator"), std::string(script) == "run.sh" ? 1 : 0) << all;
  }
}

}  // namespace
}  // namespace zo
