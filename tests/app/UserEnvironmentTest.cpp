// The user's folders settled at the start: a home that is unset or relative
// becomes the account's, relative XDG folders and a missing runtime folder go,
// and every sound value stays as it was.

#include "app/UserEnvironment.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <string>

#include "ScopedEnv.h"
#include "TempFolder.h"

namespace zo {
namespace {

namespace fs = std::filesystem;

// The random test walks this list by index and keeps the given values in a parallel array, so a
// variable added here is drawn and checked there too; it also needs a ScopedEnv member in the
// fixture.
constexpr const char* kVariables[] = {"HOME",           "XDG_DATA_HOME",  "XDG_CONFIG_HOME",
                                      "XDG_STATE_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"};

// Keeps an unset variable (nullopt) apart from one set to "", a difference that getenv shows only
// by a null pointer.
std::optional<std::string> Variable(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::optional<std::string>(value) : std::nullopt;
}

// Asks the account database by effective user id and not HOME, so the expected value does not
// depend on the variable under test. An account without an entry gives "".
std::string HomeOfThisAccount() {
  const passwd* entry = getpwuid(geteuid());
  return entry && entry->pw_dir ? entry->pw_dir : "";
}

// Gives the tests one real folder and one plain file to point variables at, and guards the six
// variables, because the environment belongs to the whole process and would carry changes into
// later tests.
class UserEnvironmentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(existing_);
    std::ofstream(file_) << "not a folder";
  }

  // Sets the variable (nullopt unsets it).
  static void Put(const char* name, const std::optional<std::string>& value) {
    // The last argument 1 makes setenv replace a value that is already there; with 0 the value of
    // an earlier case would stay.
    if (value) setenv(name, value->c_str(), 1);
    else unsetenv(name);
  }

  // Must stay the first member: existing_ and file_ are built from its path, and members are
  // initialised in the order of declaration.
  test::TempFolder folder_;
  const fs::path existing_ = folder_.path() / "run";
  const fs::path file_ = folder_.path() / "file";
  test::ScopedEnv home_{"HOME", nullptr};
  test::ScopedEnv data_{"XDG_DATA_HOME", nullptr};
  test::ScopedEnv config_{"XDG_CONFIG_HOME", nullptr};
  test::ScopedEnv state_{"XDG_STATE_HOME", nullptr};
  test::ScopedEnv cache_{"XDG_CACHE_HOME", nullptr};
  test::ScopedEnv runtime_{"XDG_RUNTIME_DIR", nullptr};
};

TEST_F(UserEnvironmentTest, UnsoundFoldersAreSettledAndSoundOnesKept) {
  const std::string account = HomeOfThisAccount();
  ASSERT_FALSE(account.empty());
  struct TCase {
    const char* variable;
    std::optional<std::string> value;
    std::optional<std::string> settled;
  };
  const TCase cases[] = {
      {"HOME", std::nullopt, account},
      {"HOME", "", account},
      {"HOME", ".", account},
      {"HOME", "home/anna", account},
      {"HOME", "/home/anna", "/home/anna"},
      {"HOME", "/nonexistent/anna", "/nonexistent/anna"},  // a home is the user's word, made or not
      {"XDG_DATA_HOME", "data", std::nullopt},
      {"XDG_DATA_HOME", "", std::nullopt},
      {"XDG_DATA_HOME", "/srv/data", "/srv/data"},
      {"XDG_CONFIG_HOME", "./config", std::nullopt},
      {"XDG_STATE_HOME", "state", std::nullopt},
      {"XDG_CACHE_HOME", "~/.cache", std::nullopt},
      {"XDG_CACHE_HOME", "/var/cache/anna", "/var/cache/anna"},
      {"XDG_RUNTIME_DIR", "run", std::nullopt},
      {"XDG_RUNTIME_DIR", (folder_.path() / "missing").string(), std::nullopt},
      {"XDG_RUNTIME_DIR", file_.string(), std::nullopt},
      {"XDG_RUNTIME_DIR", existing_.string(), existing_.string()},
      {"XDG_RUNTIME_DIR", std::nullopt, std::nullopt},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.variable) + "=" + c.value.value_or("(unset)"));
    // A sound home before every row, so that the rows for other variables can check that HOME was
    // left alone. In the HOME rows the next line replaces it.
    setenv("HOME", "/home/anna", 1);
    Put(c.variable, c.value);
    SettleUserEnvironment();
    EXPECT_EQ(Variable(c.variable), c.settled);
    if (std::string(c.variable) != "HOME") {
      EXPECT_EQ(Variable("HOME"), "/home/anna");
    }
  }
}

// Any mix of values: afterwards HOME and every XDG folder is absolute (or
// gone), the runtime folder exists, sound values are untouched, and nothing
// is created anywhere.
TEST_F(UserEnvironmentTest, RandomEnvironmentsLeaveOnlyAbsoluteFolders) {
  const std::string account = HomeOfThisAccount();
  const std::optional<std::string> values[] = {std::nullopt,
                                               "",
                                               ".",
                                               "run",
                                               "./a/b",
                                               "../up",
                                               "~/x",
                                               "/",
                                               "/home/anna",
                                               existing_.string(),
                                               (folder_.path() / "missing" / "deeper").string(),
                                               file_.string(),
                                               existing_.string() + "/",
                                               "/tmp/../tmp"};
  // The fixed seed repeats the same draws on every run with the same standard library, so the
  // round number in a failure's trace can be reached again.
  std::mt19937 random(96);
  std::uniform_int_distribution<std::size_t> pick(0, std::size(values) - 1);
  const fs::path current = fs::current_path();
  // From inside the temporary folder the relative value "run" names a folder that exists. It must
  // still be dropped from XDG_RUNTIME_DIR, and a folder made from a name such as "./a/b" would
  // show up in the count at the end.
  fs::current_path(folder_.path());
  for (int round = 0; round < 3000; ++round) {
    // All six variables are drawn afresh in each round, so nothing settled in one round reaches
    // the next.
    std::optional<std::string> given[std::size(kVariables)];
    for (std::size_t i = 0; i < std::size(kVariables); ++i) {
      given[i] = values[pick(random)];
      Put(kVariables[i], given[i]);
    }
    SettleUserEnvironment();
    for (std::size_t i = 0; i < std::size(kVariables); ++i) {
      const std::string name = kVariables[i];
      const std::optional<std::string> now = Variable(kVariables[i]);
      const bool absolute = given[i] && given[i]->starts_with('/');
      SCOPED_TRACE(name + "=" + given[i].value_or("(unset)") + " round " + std::to_string(round));
      if (name == "HOME") {
        // An unset, empty or relative home turns into the account's; an absolute one comes back
        // character for character, so "/tmp/../tmp" is not normalised.
        ASSERT_EQ(now, absolute ? *given[i] : account);
      } else if (name == "XDG_RUNTIME_DIR") {
        // Being absolute is not enough here: file_ and the missing folder are absolute too, yet
        // both must go, while existing_ with a trailing slash stays as written.
        ASSERT_EQ(now, absolute && fs::is_directory(*given[i]) ? given[i] : std::nullopt);
      } else {
        ASSERT_EQ(now, absolute ? given[i] : std::nullopt);
      }
    }
  }
  fs::current_path(current);
  // The two entries are "run" and "file" from SetUp, so any third one was created by the calls
  // above.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder_.path()), fs::directory_iterator()), 2);
  EXPECT_FALSE(fs::exists(folder_.path() / "missing"));
}

}  // namespace
}  // namespace zo
