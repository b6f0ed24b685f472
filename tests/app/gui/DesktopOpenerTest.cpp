// The desktop opener judged before the call returns, as the version check's
// offer of a new setup needs it: an xdg-open that finds no program, or none at
// all, is a failure, never a link taken.

#include "app/gui/DesktopOpener.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <filesystem>
#include <fstream>
#include <string>

#include "ScopedEnv.h"
#include "TempFolder.h"
#include "app/gui/OffscreenApplication.h"

namespace zo {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// An xdg-open in a folder of its own that notes its argument, then runs `then`.
void FakeOpener(const fs::path& folder, const std::string& then) {
  fs::create_directories(folder);
  std::ofstream(folder / "xdg-open") << "#!/bin/sh\necho \"$1\" >> '" << (folder / "calls").string() << "'\n"
                                     << then << "\n";
  fs::permissions(folder / "xdg-open", fs::perms::owner_all);
}

std::string Calls(const fs::path& folder) {
  std::ifstream in(folder / "calls");
  std::string line;
  std::getline(in, line);
  return line;
}

TEST(DesktopOpenerAndWait, TheOpenerIsJudgedByItsResult) {
  test::EnsureOffscreenApplication();
  struct TCase {
    const char* name;
    const char* opener;  // nullptr: no xdg-open on the path
    const char* target;
    bool opened;
    const char* called;  // the opener's argument; empty: not called
  };
  const TCase cases[] = {
      {"a program takes it", "exit 0", "https://downloads.example/setup.exe", true,
       "https://downloads.example/setup.exe"},
      {"no program takes it", "exit 3", "https://downloads.example/setup.exe", false,
       "https://downloads.example/setup.exe"},
      {"the opener fails otherwise", "exit 4", "/srv/setup/setup.pdf", false, "/srv/setup/setup.pdf"},
      {"the opener is killed", "kill -9 $$", "https://downloads.example/setup.exe?lang=it", false,
       "https://downloads.example/setup.exe?lang=it"},
      {"a browser runs in the foreground", "/bin/sleep 5", "https://downloads.example/setup.exe", true,
       "https://downloads.example/setup.exe"},
      {"no opener at all", nullptr, "https://downloads.example/setup.exe", false, ""},
      {"not an address", "exit 0", "--help", false, ""},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    const test::TempFolder folder;
    if (c.opener) FakeOpener(folder.path(), c.opener);
    const test::ScopedEnv path("PATH", folder.path().c_str());
    QElapsedTimer waited;
    waited.start();
    EXPECT_EQ(OpenWithDesktopAndWait(c.target, 500ms), c.opened);
    EXPECT_LT(waited.elapsed(), 3000) << "the patience bounds the wait";
    EXPECT_EQ(Calls(folder.path()), c.called);
  }
}

}  // namespace
}  // namespace zo
