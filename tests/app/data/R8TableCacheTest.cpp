#include "DataFixture.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <atomic>
#include <csignal>
#include <ctime>
#include <functional>
#include <future>
#include <thread>

#include "platform/TableStream.h"

namespace zo {
namespace {

// The catalogue stamp of A2_TRAD is 2024-03-05 10:16:00 local time (the
// fixture sets the time zone).
class CacheTest : public test::DataFixture {
 protected:
  const std::string kWhole = "SELECT * FROM A2_TRAD";
  // The file of A2_TRAD once the writes the layer was handed are done.
  std::filesystem::path CacheFile() {
    const std::filesystem::path file = CacheFileOf("A2_TRAD");
    layer.CacheWriter().Wait(file);
    return file;
  }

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

  std::string FileBytes() {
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
  trad.SetConnection(net.get());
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

// The cache folder is shared: links planted there under the names the writer
// uses are replaced, and what they point to stays untouched.
TEST_F(CacheTest, LinksPlantedInTheCacheFolderAreNeverWrittenThrough) {
  test::TempFolder elsewhere;
  const std::filesystem::path victim = elsewhere.path() / "victim";
  const std::string victimText(200, 'v');
  std::ofstream(victim, std::ios::binary) << victimText;
  std::filesystem::create_symlink(victim, CacheFile());
  for (int pid = getpid() - 2; pid <= getpid() + 2; ++pid)
    std::filesystem::create_symlink(victim, CacheFile().string() + "." + std::to_string(pid) + ".tmp");

  TR8Table* trad = Open("ZUZEZOV", "A2_TRAD");
  ASSERT_NE(trad, nullptr);
  EXPECT_EQ(trad->RecordCount(), 20);
  EXPECT_EQ(Count(kWhole), 1);
  std::ifstream in(victim, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()), victimText);
  EXPECT_FALSE(std::filesystem::is_symlink(CacheFile()));
  EXPECT_TRUE(std::filesystem::is_regular_file(CacheFile()));
  sent.clear();
  ASSERT_NE(Open("ZUZEZOV", "A2_TRAD"), nullptr);
  EXPECT_EQ(Count(kWhole), 0);
}

// A FIFO at the cache file's name would hold the open until some writer came:
// it is no cache file, and the table comes from the server at once. (Were the
// open to wait, the guard below writes to the FIFO after two seconds to end
// the wait, and the test fails instead of hanging.)
TEST_F(CacheTest, AFifoAtTheCacheNameIsNoCacheAndNeverHoldsTheOpen) {
  ASSERT_EQ(mkfifo(CacheFile().c_str(), 0600), 0);
  std::atomic<bool> opened = false, waited = false;
  std::thread guard([&] {
    for (int i = 0; i < 200 && !opened; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (opened) return;
    const int fd = open(CacheFile().c_str(), O_WRONLY | O_NONBLOCK);
    if (fd >= 0) {
      waited = true;
      close(fd);
    }
  });
  TR8Table* trad = Open("ZUZEZOV", "A2_TRAD");
  opened = true;
  guard.join();
  EXPECT_FALSE(waited) << "the open waited for a writer of the FIFO";
  ASSERT_NE(trad, nullptr);
  EXPECT_EQ(trad->RecordCount(), 20);
  EXPECT_EQ(Count(kWhole), 1);
}

// A writer killed during its write leaves "<table>.mec.<hex>.tmp" behind; the
// next start of the data layer on the folder removes it once it is older than
// a write takes. A young one may be a write of another workstation going on.
TEST_F(CacheTest, TemporariesLeftByKilledWritersAreRemovedWhenTheFolderIsNextUsed) {
  const std::filesystem::path stale = cacheFolder.path() / "A2_TRAD.mec.9c0ffee1.tmp";
  const std::filesystem::path young = cacheFolder.path() / "A2_TRAD.mec.9c0ffee2.tmp";
  std::ofstream(stale) << std::string(1000, 's');
  std::ofstream(young) << std::string(1000, 'y');
  SetFileTime(stale, 10, 0, 0);
  layer.SetCacheFolder(cacheFolder.path());
  EXPECT_FALSE(std::filesystem::exists(stale));
  EXPECT_TRUE(std::filesystem::exists(young));
}

// A program that runs on removes them too, at every cache rewrite: one its
// writer left unlocked and untouched for minutes, never one a live writer
// holds locked however old, nor one written to a moment ago.
TEST_F(CacheTest, ACacheRewriteRemovesTheTemporariesOfKilledWritersOnly) {
  const std::filesystem::path stale = cacheFolder.path() / "A2_TRAD.mec.9c0ffee1.tmp";
  const std::filesystem::path otherTable = cacheFolder.path() / "A2_SETS.mec.9c0ffee2.tmp";
  const std::filesystem::path young = cacheFolder.path() / "A2_TRAD.mec.9c0ffee3.tmp";
  const std::filesystem::path held = cacheFolder.path() / "A2_TRAD.mec.9c0ffee4.tmp";
  for (const auto& path : {stale, otherTable, young, held}) std::ofstream(path) << std::string(1000, 't');
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t writer = fork();
  ASSERT_GE(writer, 0);
  if (writer == 0) {
    const int fd = open(held.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0 || flock(fd, LOCK_EX) != 0 || write(ready[1], "x", 1) != 1) _exit(1);
    pause();
    _exit(0);
  }
  close(ready[1]);
  char c = 0;
  const bool locked = read(ready[0], &c, 1) == 1;
  close(ready[0]);
  for (const auto& path : {stale, otherTable, held}) SetFileTime(path, 10, 0, 0);
  TR8Table* trad = locked ? Open("ZUZEZOV", "A2_TRAD") : nullptr;
  const bool rewritten = std::filesystem::exists(CacheFile());
  kill(writer, SIGKILL);
  waitpid(writer, nullptr, 0);
  ASSERT_TRUE(locked);
  ASSERT_NE(trad, nullptr);
  ASSERT_TRUE(rewritten);
  EXPECT_FALSE(std::filesystem::exists(stale));
  EXPECT_FALSE(std::filesystem::exists(otherTable));
  EXPECT_TRUE(std::filesystem::exists(young));
  EXPECT_TRUE(std::filesystem::exists(held)) << "removed under a live writer";
}

// The open hands its rows over before the cache file is written; a layer
// that goes right after the open (the program ending) still leaves the whole
// file, which the next open reads instead of the server.
TEST_F(CacheTest, ALayerGoingRightAfterTheOpenLeavesTheWholeCacheFile) {
  std::string fromServer;
  {
    TDataLayer ending;
    ending.BindAlias("ZUZEZOV", net.get());
    ending.BindAlias("FOTOLOC", loc.get());
    ending.SetCacheFolder(cacheFolder.path());
    EXPECT_TRUE(CacheConnectionTables(ending.Catalogs(), *net, kCatalogShared));
    const std::unique_ptr<TR8Table> endingCatalog = OpenCatalogTable(ending);
    std::unique_ptr<TR8Table> trad;
    ASSERT_TRUE(Cmdb_OpenTable(ending, trad, "ZUZEZOV", "A2_TRAD", false, ""));
    EXPECT_EQ(trad->RecordCount(), 20);
    fromServer = Column(*trad, "Testo");
  }
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(cacheFolder.path()))
    names.push_back(entry.path().filename());
  EXPECT_EQ(names, std::vector<std::string>{CacheFile().filename()});
  sent.clear();
  TR8Table* trad = Open("ZUZEZOV", "A2_TRAD");
  ASSERT_NE(trad, nullptr);
  EXPECT_EQ(Count(kWhole), 0);
  EXPECT_EQ(trad->RecordCount(), 20);
  EXPECT_EQ(Column(*trad, "Testo"), fromServer);
}

// Holds the layer's cache writer with a write of its own, so that a cache
// write handed over meanwhile surely waits behind it. The hold ends at Release
// or after a few seconds, so a test that waits for the writer by mistake fails
// rather than hangs.
class THeldCacheWriter {
 public:
  explicit THeldCacheWriter(TDataLayer& layer) {
    layer.CacheWriter().Replace(scratch_.path() / "held", [released = released_.get_future().share()] {
      released.wait_for(std::chrono::seconds(5));
      return std::string();
    });
  }
  void Release() { released_.set_value(); }

 private:
  test::TempFolder scratch_;
  std::promise<void> released_;
};

// While the cache write of a load is pending, the table goes on: it is
// closed, emptied, loaded again or freed. The file written afterwards still
// holds the rows as the load handed them over.
TEST_F(CacheTest, ThePendingCacheWriteKeepsTheRowsAsLoadedWhateverTheTableDoesMeanwhile) {
  const struct {
    const char* name;
    std::function<void(std::unique_ptr<TR8Table>&)> act;
  } cases[] = {
      {"closed", [](auto& table) { table->Close(); }},
      {"emptied", [](auto& table) { table->EmptyTable(); }},
      {"loaded again", [](auto& table) { ASSERT_TRUE(table->LoadSQL("SELECT * FROM A2_TRAD where (Id < 3)")); }},
      {"freed", [](auto& table) { table.reset(); }},
  };
  for (const auto& c : cases) {
    std::filesystem::remove(CacheFile());
    THeldCacheWriter held(layer);
    std::unique_ptr<TR8Table> trad;
    ASSERT_TRUE(Cmdb_OpenTable(layer, trad, "ZUZEZOV", "A2_TRAD", false, "")) << c.name;
    const std::string loaded = Column(*trad, "Id") + Column(*trad, "Testo");
    TMemTable copy;
    for (const TFieldDef& definition : trad->FieldDefs()) copy.AddFieldDef(definition);
    c.act(trad);
    // Rows made after the load must not take the space of the ones pending.
    TMemTable other;
    for (const TFieldDef& definition : copy.FieldDefs()) other.AddFieldDef(definition);
    other.Open();
    other.ReplaceAllRows(std::vector<std::vector<TVariant>>(20, {TVariant(0), TVariant(std::string(40, 'z'))}));
    held.Release();
    copy.Open();
    LoadTableStream(copy, FileBytes());
    EXPECT_EQ(Column(copy, "Id") + Column(copy, "Testo"), loaded) << c.name;
  }
}

// A second open right after the first reads the file the first handed to the
// writer, waiting for it, rather than the server.
TEST_F(CacheTest, AnOpenWhileTheCacheWriteIsPendingWaitsForItAndReadsIt) {
  THeldCacheWriter held(layer);
  TR8Table* first = Open("ZUZEZOV", "A2_TRAD");
  ASSERT_NE(first, nullptr);
  std::thread releaser([&held] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    held.Release();
  });
  TR8Table* second = Open("ZUZEZOV", "A2_TRAD");
  releaser.join();
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(Count(kWhole), 1);
  EXPECT_EQ(Column(*second, "Testo"), Column(*first, "Testo"));
}

// A cache file that cannot be written costs nothing but the next server load.
TEST_F(CacheTest, ACacheWriteThatFailsLeavesTheOpenWholeAndTheNextOneLoadsFromTheServer) {
  layer.SetCacheFolder(cacheFolder.path() / "missing");
  TR8Table* trad = Open("ZUZEZOV", "A2_TRAD");
  ASSERT_NE(trad, nullptr);
  EXPECT_EQ(trad->RecordCount(), 20);
  EXPECT_FALSE(std::filesystem::exists(CacheFile()));
  std::filesystem::create_directory(cacheFolder.path() / "missing");
  ASSERT_NE(Open("ZUZEZOV", "A2_TRAD"), nullptr);
  EXPECT_EQ(Count(kWhole), 2);
  EXPECT_EQ(CacheFile().parent_path(), cacheFolder.path() / "missing");
  EXPECT_TRUE(std::filesystem::exists(CacheFile()));
}

// Another session adds a column to a table this connection has read: the
// first open after that has the new column, and the cache file written for
// the old columns is not read.
TEST_F(CacheTest, AColumnAddedOnTheServerMakesTheCacheStaleAtTheFirstOpen) {
  ASSERT_NE(Open("ZUZEZOV", "A2_TRAD"), nullptr);
  ASSERT_TRUE(std::filesystem::exists(CacheFile()));
  tables.clear();
  Admin("ALTER TABLE A2_TRAD ADD COLUMN Extra VARCHAR(10) DEFAULT 'new'");
  sent.clear();
  TR8Table* trad = Open("ZUZEZOV", "A2_TRAD");
  ASSERT_NE(trad, nullptr);
  ASSERT_NE(trad->FindField("Extra"), nullptr);
  // From the server: a reader of whole tables that still knew the old
  // columns leaves the load to the table's own connection.
  EXPECT_GE(Count(kWhole), 1);
  ASSERT_TRUE(trad->FindKey({1}));
  EXPECT_EQ(trad->FieldByName("Extra").AsString(), "new");
}

// Workstation 2 posts a second after workstation 1 wrote its cache: the file
// is still within the margin of the new stamp, but was made under the old one.
TEST_F(CacheTest, AChangeOfAnotherWorkstationWithinTheMarginMakesTheCacheStale) {
  ASSERT_NE(Open("ZUZEZOV", "A2_TRAD"), nullptr);
  ASSERT_TRUE(std::filesystem::exists(CacheFile()));
  auto other = SecondWorkstation();
  TR8Table* theirs = other->Open("ZUZEZOV", "A2_TRAD");
  ASSERT_NE(theirs, nullptr);
  ASSERT_TRUE(theirs->FindKey({1}));
  theirs->Edit();
  theirs->FieldByName("Testo").SetValue("Testo 1 changed");
  theirs->Post();
  ASSERT_TRUE(std::filesystem::exists(CacheFile()));
  ASSERT_NE(AdminValue("SELECT TAB_LastModified FROM DB_TABLES WHERE TAB_Tabella = 'A2_TRAD'").AsDateTime(),
            *ParseIsoDateTime("2024-03-05 10:16:00"));
  sent.clear();
  TR8Table* mine = Open("ZUZEZOV", "A2_TRAD");
  ASSERT_NE(mine, nullptr);
  ASSERT_TRUE(mine->FindKey({1}));
  EXPECT_EQ(mine->FieldByName("Testo").AsString(), "Testo 1 changed");
  EXPECT_EQ(Count(kWhole), 1);
}

// A cache file of the first format holds no stamp: it is never taken as
// fresh, and the next server load writes it again in the current format.
TEST_F(CacheTest, ACacheFileOfTheFirstFormatIsRebuiltNotRead) {
  ASSERT_NE(Open("ZUZEZOV", "A2_TRAD"), nullptr);
  const std::string current = FileBytes();
  std::string first = current.substr(0, 8) + std::string("\x01\x00\x00\x00", 4) +
                      current.substr(20, current.size() - 24);
  const auto crc = crc32(0L, reinterpret_cast<const Bytef*>(first.data()), static_cast<uInt>(first.size()));
  for (int i = 0; i < 4; ++i) first += static_cast<char>(crc >> (8 * i));
  std::ofstream(CacheFile(), std::ios::binary | std::ios::trunc) << first;
  Admin("UPDATE A2_TRAD SET Testo = 'new text' WHERE Id = 1");
  sent.clear();
  TR8Table* trad = Open("ZUZEZOV", "A2_TRAD");
  ASSERT_NE(trad, nullptr);
  EXPECT_EQ(Count(kWhole), 1);
  ASSERT_TRUE(trad->FindKey({1}));
  EXPECT_EQ(trad->FieldByName("Testo").AsString(), "new text");
  EXPECT_EQ(TableStreamSourceStamp(FileBytes()), TableStreamSourceStamp(current));
}

// Two databases whose tables share one cache folder: each table reads the
// rows of its own database, never the file the other one wrote.
TEST_F(CacheTest, ACacheOfAnotherDatabaseInTheSameFolderIsNotRead) {
  Exec(*loc, "CREATE TABLE A2_TRAD (Id INTEGER PRIMARY KEY, Testo VARCHAR(200))");
  for (int i = 1; i <= 30; ++i) Exec(*loc, "INSERT INTO A2_TRAD VALUES (?, ?)", {i, "Locale " + std::to_string(i)});
  TR8Table* network = Open("ZUZEZOV", "A2_TRAD");
  ASSERT_NE(network, nullptr);
  ASSERT_EQ(network->RecordCount(), 20);
  ASSERT_TRUE(std::filesystem::exists(CacheFile()));
  TR8Table* local = Open("FOTOLOC", "A2_TRAD");
  ASSERT_NE(local, nullptr);
  EXPECT_EQ(local->TabPolicy(), TOpenPolicy::toco_memory_local_cached);
  EXPECT_EQ(local->RecordCount(), 30);
  local->First();
  EXPECT_EQ(local->FieldByName("Testo").AsString(), "Locale 1");
  TR8Table* networkAgain = Open("ZUZEZOV", "A2_TRAD");
  ASSERT_NE(networkAgain, nullptr);
  EXPECT_EQ(networkAgain->RecordCount(), 20);
}

}  // namespace
}  // namespace zo
