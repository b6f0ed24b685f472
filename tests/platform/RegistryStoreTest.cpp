/*
 * Checks a registry kept as one text file per scope in a given folder. Values are written to one
 * store, saved, and read back through a second store on the same folder, so what is compared has
 * gone through the file. Other tests first put a hand-written file or a directory where the store
 * expects its file, and the last changes environment variables to see which folder is chosen.
 */
#include "platform/RegistryStore.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

#include "ScopedEnv.h"
#include "TempFolder.h"

namespace zo {
namespace {

TEST(RegistryStore, KeepsValuesExactlyUnderKeysComparedWithoutCase) {
  test::TempFolder folder;
  // Quotes, a backslash, a line feed, a tab and outer spaces would break or change a line-based
  // quoted value unless they are escaped.
  const std::string awkward = " spaced \"quoted\" back\\slash\nnew line\ttab ";
  {
    TRegistryStore store(folder.path(), TRegistryScope::User);
    store.WriteString("\\SOFTWARE\\MarbelEngineering\\Qx_Conf", "Working", "/home/zo/work/");
    store.WriteString("\\SOFTWARE\\MarbelEngineering\\R8\\\\Database", "KklxqsAmwQqxqlts", awkward);
    // Same key and name as the first write, in other case and without the leading backslash: it
    // replaces that value, so the lookup below gives "/other/".
    store.WriteString("software\\marbelengineering\\qx_conf", "WORKING", "/other/");
    ASSERT_TRUE(store.Save());
  }
  const TRegistryStore store(folder.path(), TRegistryScope::User);
  EXPECT_EQ(store.ReadString("SOFTWARE\\MarbelEngineering\\Qx_Conf", "working"), "/other/");
  // Written with a leading and a doubled backslash, read with a single and a trailing one: empty
  // path parts do not count.
  EXPECT_EQ(store.ReadString("\\SOFTWARE\\MarbelEngineering\\R8\\Database\\", "KklxqsAmwQqxqlts"), awkward);
  EXPECT_TRUE(store.KeyExists("SOFTWARE\\MARBELENGINEERING\\QX_CONF"));
  // A parent of written keys does not exist by itself; no value was written directly under it.
  EXPECT_FALSE(store.KeyExists("SOFTWARE\\MarbelEngineering"));
  EXPECT_FALSE(store.ReadString("SOFTWARE\\MarbelEngineering\\Qx_Conf", "Version"));

  struct stat info {};
  ASSERT_EQ(stat(store.Path().c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  // The machine scope in the same folder does not see the user's keys.
  EXPECT_FALSE(TRegistryStore(folder.path(), TRegistryScope::Machine).KeyExists("SOFTWARE\\MarbelEngineering\\Qx_Conf"));
}

TEST(RegistryStore, MalformedLinesAreSkipped) {
  test::TempFolder folder;
  // The bad lines stand between two good ones, so skipping one must not end the section. "Last"
  // ends in CR LF and is still read, while the " x" after "Trailing" spoils its line.
  std::ofstream(folder.path() / "machine.reg") << "\"Orphan\"=\"before any key\"\n"
                                                  "[SOFTWARE\\A]\n"
                                                  "\"Good\"=\"1\"\n"
                                                  "\"Unterminated\"=\"2\n"
                                                  "garbage\n"
                                                  "\"BadEscape\"=\"\\q\"\n"
                                                  "\"Trailing\"=\"3\" x\n"
                                                  "\"Last\"=\"4\"\r\n";
  const TRegistryStore store(folder.path(), TRegistryScope::Machine);
  EXPECT_TRUE(store.IsReadable());
  EXPECT_EQ(store.ReadString("SOFTWARE\\A", "Good"), "1");
  EXPECT_EQ(store.ReadString("SOFTWARE\\A", "Last"), "4");
  for (const char* name : {"Orphan", "Unterminated", "BadEscape", "Trailing"})
    EXPECT_FALSE(store.ReadString("SOFTWARE\\A", name)) << name;
}

TEST(RegistryStore, AnUnreadableFileIsNeitherReadNorReplaced) {
  test::TempFolder folder;
  std::filesystem::create_directory(folder.path() / "user.reg");  // in the way of the file
  TRegistryStore store(folder.path(), TRegistryScope::User);
  EXPECT_FALSE(store.IsReadable());
  // Writing gives no sign of trouble; the refusal shows in the result of Save.
  store.WriteString("K", "N", "V");
  EXPECT_FALSE(store.Save());
}

TEST(RegistryStore, TheFolderComesFromTheEnvironment) {
  test::ScopedEnv registry("ZO_REGISTRY_FOLDER", "/tmp/zo-registry");
  test::ScopedEnv config("XDG_CONFIG_HOME", "/tmp/config");
  test::ScopedEnv home("HOME", "/home/zo");
  EXPECT_EQ(TRegistryStore::DefaultFolder(), "/tmp/zo-registry");
  // An empty variable counts as unset, so XDG_CONFIG_HOME is next, with "zo-configurator" appended
  // to it.
  registry.Set("");
  EXPECT_EQ(TRegistryStore::DefaultFolder(), "/tmp/config/zo-configurator");
  registry.Set(nullptr);
  EXPECT_EQ(TRegistryStore::DefaultFolder(), "/tmp/config/zo-configurator");
  config.Set(nullptr);
  EXPECT_EQ(TRegistryStore::DefaultFolder(), "/home/zo/.config/zo-configurator");
  // Without HOME the account's home from the user database, never a folder
  // relative to wherever the program was started.
  home.Set(nullptr);
  const passwd* account = getpwuid(geteuid());
  ASSERT_NE(account, nullptr);
  EXPECT_EQ(TRegistryStore::DefaultFolder(), std::filesystem::path(account->pw_dir) / ".config" / "zo-configurator");
  // Relative paths are passed over as if unset, which leads to the account's home again.
  home.Set("relative");
  config.Set("relative/config");
  EXPECT_EQ(TRegistryStore::DefaultFolder(), std::filesystem::path(account->pw_dir) / ".config" / "zo-configurator");
}

}  // namespace
}  // namespace zo
