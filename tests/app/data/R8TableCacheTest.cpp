#include "DataFixture.h"

#include <ctime>

namespace zo {
namespace {

// The catalogue stamp of A2_TRAD is 2024-03-05 10:16:00 local time (the
// fixture sets the time zone).
class CacheTest : public test::DataFixture {
 protected:
  const std::string kWhole = "SELECT * FROM A2_TRAD";
  std::filesystem::path CacheFile() const { return cacheFolder.path() / "A2_TRAD.mec"; }

  void SetFileTime(const std::filesystem::path& path, int hour, int minute, int second) {
    std::tm parts{};
    parts.tm_year = 2024 - 1900;
    parts.tm_mon = 2;
    parts.tm_mday = 5;
    parts.tm_hour = hour;
    parts.tm_min = minute;
    parts.tm_sec = second;
    parts.tm_isdst = -1;
    const auto time = std::chrono::system_clock::from_time_t(std::mktime(&parts));
    std::filesystem::last_write_time(path, std::chrono::file_clock::from_sys(time));
  }

  std::string FileBytes() const {
    std::ifstream in(CacheFile(), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
};

TEST_F(CacheTest, WritesTheCacheAfterAServerLoadAndReadsItWhileFresh) {
  TR8Table* first = Open("ZUZEZOV", "A2_Trad.DB");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->TabPolicy(), TOpenPolicy::toco_memory_local_cached);
  EXPECT_EQ(Count(kWhole), 1);
  ASSERT_TRUE(std::filesystem::exists(CacheFile()));
  SetFileTime(CacheFile(), 10, 15, 58);  // counted as 10:16:01
  TR8Table* second = Open("ZUZEZOV", "A2_TRAD");
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(Count(kWhole), 1);
  EXPECT_EQ(Column(*second, "Testo"), Column(*first, "Testo"));
  EXPECT_EQ(second->RecordCount(), 20);
}

TEST_F(CacheTest, LoadsFromTheServerWhenTheCacheIsMoreThanThreeSecondsOlder) {
  TR8Table* trad = Open("ZUZEZOV", "A2_TRAD");
  ASSERT_NE(trad, nullptr);
  const struct {
    int second;
    bool fresh;
  } cases[] = {{58, true}, {57, true}, {56, false}, {0, false}};
  for (const auto& c : cases) {
    SetFileTime(CacheFile(), 10, 15, c.second);
    EXPECT_EQ(trad->LoadCacheFileIfFresh(false), c.fresh) << c.second;
  }
  SetFileTime(CacheFile(), 10, 15, 56);
  sent.clear();
  ASSERT_NE(Open("ZUZEZOV", "A2_TRAD"), nullptr);
  EXPECT_EQ(Count(kWhole), 1);
}

TEST_F(CacheTest, IgnoresFilesShorterThanAHundredBytes) {
  TR8Table trad(layer);
  trad.SetTableName("A2_TRAD");
  std::ofstream(CacheFile(), std::ios::binary) << std::string(99, 'x');
  EXPECT_FALSE(trad.CacheFileTime());
  std::ofstream(CacheFile(), std::ios::binary) << std::string(100, 'x');
  EXPECT_TRUE(trad.CacheFileTime());
}

TEST_F(CacheTest, AMalformedCacheFallsBackToTheServerAndIsRewritten) {
  ASSERT_NE(Open("ZUZEZOV", "A2_TRAD"), nullptr);
  const std::string good = FileBytes();
  const std::string damaged[] = {good.substr(0, good.size() / 2), good.substr(0, 100) + std::string(good.size(), '\0'),
                                 std::string(good.size(), 'x')};
  for (const std::string& bytes : damaged) {
    std::ofstream(CacheFile(), std::ios::binary | std::ios::trunc) << bytes;
    SetFileTime(CacheFile(), 10, 16, 0);
    sent.clear();
    TR8Table* trad = Open("ZUZEZOV", "A2_TRAD");
    ASSERT_NE(trad, nullptr);
    EXPECT_EQ(Count(kWhole), 1);
    EXPECT_EQ(trad->RecordCount(), 20);
    EXPECT_EQ(FileBytes(), good);
  }
}

TEST_F(CacheTest, AnEmptyStampIsSetAtTheFirstOpenAndTheTableComesFromTheServer) {
  Admin("UPDATE DB_TABLES SET TAB_LastModified = NULL WHERE TAB_Tabella = 'A2_TRAD'");
  std::ofstream(CacheFile(), std::ios::binary) << std::string(200, 'x');
  ASSERT_NE(Open("ZUZEZOV", "A2_TRAD"), nullptr);
  EXPECT_EQ(Count(kWhole), 1);
  EXPECT_GE(Count("UPDATE DB_TABLES SET TAB_LastModified = ? WHERE TAB_Tabella = ?"), 1) << Sent();
  TOdbcStatement stamp(*admin);
  stamp.Execute("SELECT TAB_LastModified FROM DB_TABLES WHERE TAB_Tabella = 'A2_TRAD'");
  ASSERT_TRUE(stamp.Fetch());
  EXPECT_FALSE(stamp.Value(0).IsNull());
}

TEST_F(CacheTest, ADeletedCacheFileIsLoadedAndWrittenAgain) {
  ASSERT_NE(Open("ZUZEZOV", "A2_TRAD"), nullptr);
  std::filesystem::remove(CacheFile());
  ASSERT_NE(Open("ZUZEZOV", "A2_TRAD"), nullptr);
  EXPECT_EQ(Count(kWhole), 2);
  EXPECT_TRUE(std::filesystem::exists(CacheFile()));
}

TEST_F(CacheTest, AFilteredLoadNeitherReadsNorWritesTheCache) {
  TR8Table* whole = Open("ZUZEZOV", "A2_TRAD");
  ASSERT_NE(whole, nullptr);
  SetFileTime(CacheFile(), 10, 16, 0);
  const std::string cached = FileBytes();

  const std::string some = "SELECT * FROM A2_TRAD where (Id < 3)";
  EXPECT_TRUE(whole->LoadRecords(some, {}, {}, false, false));
  TR8Table filtered(layer);
  filtered.SetTableName("A2_TRAD");
  filtered.SetSQL(some);
  ASSERT_TRUE(Cmdb_ReopenTable(filtered));
  EXPECT_EQ(filtered.RecordCount(), 2);
  EXPECT_EQ(FileBytes(), cached);

  sent.clear();
  TR8Table* again = Open("ZUZEZOV", "A2_TRAD");
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->RecordCount(), 20);
  EXPECT_EQ(Count(kWhole), 0);
}

TEST_F(CacheTest, APostOfThisWorkstationMakesItsOwnCacheStale) {
  TR8Table* trad = Open("ZUZEZOV", "A2_TRAD");
  ASSERT_NE(trad, nullptr);
  ASSERT_TRUE(std::filesystem::exists(CacheFile()));
  ASSERT_TRUE(trad->FindKey({1}));
  trad->Edit();
  trad->FieldByName("Testo").SetValue("changed");
  trad->Post();
  sent.clear();
  TR8Table* again = Open("ZUZEZOV", "A2_TRAD");  // within the 3 seconds of margin
  ASSERT_NE(again, nullptr);
  ASSERT_TRUE(again->FindKey({1}));
  EXPECT_EQ(again->FieldByName("Testo").AsString(), "changed");
  EXPECT_EQ(Count(kWhole), 1);
}

TEST_F(CacheTest, ACachedOnceTableReadsAFreshCacheButNeverWritesIt) {
  ASSERT_NE(Open("ZUZEZOV", "A2_TRAD"), nullptr);
  SetFileTime(CacheFile(), 10, 16, 0);
  Admin("UPDATE DB_TABLES SET TAB_Policy = 'toco_memory_local_cached_once' WHERE TAB_Tabella = 'A2_TRAD'");
  ReloadCatalog();
  sent.clear();
  TR8Table* once = Open("ZUZEZOV", "A2_TRAD");
  ASSERT_NE(once, nullptr);
  EXPECT_EQ(Count(kWhole), 0);
  EXPECT_EQ(once->RecordCount(), 20);
  std::filesystem::remove(CacheFile());
  ASSERT_NE(Open("ZUZEZOV", "A2_TRAD"), nullptr);
  EXPECT_EQ(Count(kWhole), 1);
  EXPECT_FALSE(std::filesystem::exists(CacheFile()));
}

}  // namespace
}  // namespace zo
