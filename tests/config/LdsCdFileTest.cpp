/*
 * Tests the compiled form of an .lds source, the .cd file beside it, by writing one from small
 * in-memory tables and reading it into a second engine. The cases follow the path of a read: the
 * write times of source and compiled file are compared, the bytes are checked, and only then are
 * the tables replaced. Spoiled files must leave the reading engine as it was. Where write times
 * matter, a test sets them after the last write to the file, because each write moves them. The
 * last tests cover the local copy kept next to the temporary folder.
 */
#include "config/LdsCdFile.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <time.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "DescriptorBuilder.h"
#include "RecordingHooks.h"
#include "TempFolder.h"
#include "drawing/LogCapture.h"

namespace zo {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono;
using namespace std::chrono_literals;

// Sets the TZ variable of the whole process for one scope, since the currency check depends on
// local time. Destroying it puts the earlier zone back, so later tests in the same process don't
// run in Rome time.
class ScopedTimeZone {
 public:
  explicit ScopedTimeZone(const char* zone) {
    // The text is copied before setenv, which may invalidate the pointer getenv returned.
    if (const char* old = getenv("TZ")) old_ = old;
    setenv("TZ", zone, 1);
    tzset();
  }
  ~ScopedTimeZone() {
    // An unset TZ and an empty one mean different things to the C library, so a variable that was
    // absent is removed again rather than set to "".
    if (old_) {
      setenv("TZ", old_->c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }

 private:
  std::optional<std::string> old_;
};

// The file clock may count from another epoch than the system clock, so the moment is converted
// and not just cast.
void SetTime(const fs::path& path, sys_time<milliseconds> time) {
  fs::last_write_time(path, file_clock::from_sys(time));
}

// Cuts the file system's finer resolution down to milliseconds, so that a time set by SetTime
// compares equal when it is read back.
sys_time<milliseconds> TimeOf(const fs::path& path) {
  return floor<milliseconds>(file_clock::to_sys(fs::last_write_time(path)));
}

// A UTC moment.
sys_time<milliseconds> Utc(year_month_day day, int h, int m, int s, int ms = 0) {
  return sys_days{day} + hours(h) + minutes(m) + seconds(s) + milliseconds(ms);
}

// A file that can't be opened gives an empty vector, not an error.
std::vector<std::uint8_t> Bytes(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The stream is a temporary and closes at the end of the statement, so a SetTime that follows
// isn't undone by a late flush.
void WriteBytes(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Gives the source a body and a write time of now. These tests look at its presence and time and
// never compile it.
void Touch(const fs::path& path) { std::ofstream(path) << "SYMBOL\nEND\n"; }

// Stores the number with its low byte first: 352 becomes 60 01 00 00 in hexadecimal. The at() call
// throws when an offset lies outside the file, so a wrong offset fails the test instead of writing
// past the buffer.
void PutInt32(std::vector<std::uint8_t>& bytes, std::size_t at, std::int32_t value) {
  for (int i = 0; i < 4; ++i) bytes.at(at + static_cast<std::size_t>(i)) = static_cast<std::uint8_t>(value >> (8 * i));
}

// Holds a descriptor small enough for its file size to be worked out by hand, in a folder that
// starts empty. The functions under test take the name of the .lds, even when only the .cd exists.
class LdsCdFile : public ::testing::Test {
 protected:
  // Two attributes with three values: 40 + 3,599 + 2 x 1,181 + 3 x 513 = 7,540 bytes.
  LdsCdFile() {
    engine_.InstallHooks(&hooks_);
    T().Header.Name = "ZO1";
    build_.Attrib("COLOR", {"004", "005"});
    build_.Attrib("TYPE", {"A"});
  }

  std::string Lds() const { return (folder_.path() / "ZO1.lds").string(); }
  fs::path Cd() const { return folder_.path() / "ZO1.cd"; }
  TLdsTables& T() { return engine_.Tables(); }

  test::TempFolder folder_;
  test::AllocatedEngine engine_;
  test::RecordingHooks hooks_;
  // Declared after engine_ because it is constructed from it.
  test::DescriptorBuilder build_{engine_};
};

TEST_F(LdsCdFile, NamesBesideTheSource) {
  EXPECT_EQ(LdsCdName("/d/ABC.lds"), "/d/ABC.cd");
  EXPECT_EQ(LdsCdName("/d/ABC"), "/d/ABC.cd");
  EXPECT_EQ(LdsSourceName("/d/ABC.cd"), "/d/ABC.lds");
  EXPECT_EQ(LdsSourceName("ABC"), "ABC.lds");
}

TEST_F(LdsCdFile, WrittenAndReadBack) {
  test::LogCapture log;
  ASSERT_TRUE(LdsWriteCd(T(), Lds()));
  EXPECT_EQ(fs::file_size(Cd()), 7540U);
  // The second line lists sizes in bytes: 2362 is 2 attributes of 1,181 and 1539 is 3 values of
  // 513.
  EXPECT_EQ(log.Lines(), (std::vector<std::string>{"Sto compilando l'lds: " + Cd().string(),
                                                   "Dimensioni 3599  0  0  0  2362  1539  77708  0  0  0"}));
  const std::vector<std::uint8_t> first = Bytes(Cd());
  ASSERT_TRUE(LdsWriteCd(T(), Lds()));
  EXPECT_EQ(Bytes(Cd()), first);  // the same tables give the same file

  test::AllocatedEngine other;
  test::RecordingHooks otherHooks;
  other.InstallHooks(&otherHooks);
  ASSERT_TRUE(LdsReadCd(other, Lds()));  // no .lds beside it: the .cd is used as it is
  EXPECT_EQ(otherHooks.CompositionInits, 1);
  // Counts are compared first, then just the records in use: attributes 1 to 2 and values 1 to 3.
  EXPECT_EQ(other.Tables().Counts, T().Counts);
  EXPECT_EQ(other.Tables().Header, T().Header);
  for (int k = 1; k <= 2; ++k) EXPECT_EQ(other.Tables().Attrib(k), T().Attrib(k));
  for (int k = 1; k <= 3; ++k) EXPECT_EQ(other.Tables().Value(k), T().Value(k));
}

TEST_F(LdsCdFile, RunTimeFieldsAreClearedOnRead) {
  T().Header.ViewMatrix[2][1] = 5.0;
  ASSERT_TRUE(LdsWriteCd(T(), Lds()));
  test::AllocatedEngine other;
  ASSERT_TRUE(LdsReadCd(other, Lds()));
  // The matrix comes back as the default one although the tables written held 5.0 at [2][1].
  EXPECT_EQ(other.Tables().Header.ViewMatrix, TMatrix4{});
}

TEST_F(LdsCdFile, DrawingNumbersOfInsertsGoWhenThereAreNoDrawings) {
  const int insert = build_.Insert("BODY");
  T().Insert(insert).DrawingIndex = 3;  // names a drawing the file does not hold
  ASSERT_TRUE(LdsWriteCd(T(), Lds()));
  test::AllocatedEngine other;
  ASSERT_TRUE(LdsReadCd(other, Lds()));
  EXPECT_EQ(other.Tables().Insert(insert).DrawingIndex, 0);
}

// Each case takes the good bytes and spoils one thing, so a refusal can be traced to it. The
// reading engine holds its own attribute KEEP, which would be lost if a read filled the tables
// before finishing its checks.
TEST_F(LdsCdFile, UnsoundFilesAreRefusedBeforeTouchingTheTables) {
  build_.Insert("BODY");
  ASSERT_TRUE(LdsWriteCd(T(), Lds()));
  const std::vector<std::uint8_t> good = Bytes(Cd());
  constexpr std::size_t kHeader = 40;
  constexpr std::size_t kAttrib1 = 40 + 3599;
  // Comes to 7,540, the size of the file without an insert: the insert's record follows the last
  // value.
  constexpr std::size_t kInsert1 = kAttrib1 + 2 * 1181 + 3 * 513;
  struct TCase {
    const char* Name;
    std::function<void(std::vector<std::uint8_t>&)> Spoil;
  };
  // Offsets below 40 fall in the ten four-byte counters; the others are a record's start plus the
  // place of a field in it. The Next... counters are one past the last record in use, so 0 is as
  // impossible as a number beyond the table.
  const std::vector<TCase> cases = {
      {"empty", [](auto& b) { b.clear(); }},
      {"counters only", [](auto& b) { b.resize(40); }},
      {"truncated by one byte", [](auto& b) { b.pop_back(); }},
      {"one byte too many", [](auto& b) { b.push_back(0); }},
      {"negative SymbolSections", [](auto& b) { PutInt32(b, 0, -1); }},
      {"NextAttrib 0", [](auto& b) { PutInt32(b, 16, 0); }},
      {"NextAttrib -5", [](auto& b) { PutInt32(b, 16, -5); }},
      {"NextAttrib 352", [](auto& b) { PutInt32(b, 16, 352); }},
      {"NextValue 5002", [](auto& b) { PutInt32(b, 20, 5002); }},
      {"CondBlocksUsed 351", [](auto& b) { PutInt32(b, 24, 351); }},
      {"CondBlocksUsed -1", [](auto& b) { PutInt32(b, 24, -1); }},
      {"NextAngle 302", [](auto& b) { PutInt32(b, 36, 302); }},
      {"DrawingCount 241", [](auto& b) { PutInt32(b, kHeader + 2596, 241); }},
      {"DrawingCount -1", [](auto& b) { PutInt32(b, kHeader + 2596, -1); }},
      {"values beyond the value table", [](auto& b) { PutInt32(b, kAttrib1 + 730, 5000); }},  // two values from 5000
      {"a value count beyond 1000", [](auto& b) { PutInt32(b, kAttrib1 + 734, 1001); }},
      {"a parent beyond the attributes", [](auto& b) { PutInt32(b, kAttrib1 + 214, 351); }},
      {"a value-condition block beyond the table", [](auto& b) { PutInt32(b, kAttrib1 + 739, 351); }},
      {"insert conditions in a set the file lacks",
       [](auto& b) {
         PutInt32(b, kInsert1 + 308, 1);
         PutInt32(b, kInsert1 + 312, 1);
       }},
      {"five rotations", [](auto& b) { PutInt32(b, kInsert1 + 279, 5); }},
      {"a drawing beyond the table", [](auto& b) { PutInt32(b, kInsert1 + 319, 241); }},
  };
  test::LogCapture log;
  test::AllocatedEngine other;
  other.InstallHooks(&hooks_);
  test::DescriptorBuilder(other).Attrib("KEEP", {"K"});
  other.Tables().Header.Name = "KEEP";
  // Taken after KEEP was added, so it describes the state each refused read has to leave behind.
  const TLdsCounts before = other.Tables().Counts;
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    std::vector<std::uint8_t> bytes = good;
    c.Spoil(bytes);
    WriteBytes(Cd(), bytes);
    EXPECT_FALSE(LdsReadCd(other, Lds()));
    EXPECT_EQ(other.Tables().Counts, before);
    EXPECT_EQ(other.Tables().Header.Name, "KEEP");
    EXPECT_EQ(other.Tables().Attrib(1).Name, "KEEP");
    // The log gathers lines over all cases, so the expected number is the case's index plus one:
    // after the third case there are 3, exactly one per refusal.
    EXPECT_EQ(log.LinesWith("Compilato lds rifiutato").size(), static_cast<std::size_t>(&c - cases.data() + 1));
  }
  EXPECT_EQ(hooks_.CompositionInits, 0);
  // The unspoiled bytes must load in the same engine, which shows that the refusals came from the
  // changes and not from the engine or the folder.
  WriteBytes(Cd(), good);
  EXPECT_TRUE(LdsReadCd(other, Lds()));
}

// The reader refuses NextAttrib 0, and the writer applies the same limit before it creates a file.
TEST_F(LdsCdFile, TablesOutsideTheFormatAreNotWritten) {
  T().Counts.NextAttrib = 0;
  EXPECT_FALSE(LdsWriteCd(T(), Lds()));
  EXPECT_FALSE(fs::exists(Cd()));
}

TEST_F(LdsCdFile, CurrencyByWriteTimes) {
  // With local time equal to UTC, the moments below are also the wall-clock times.
  ScopedTimeZone zone("UTC");
  ASSERT_TRUE(LdsWriteCd(T(), Lds()));
  Touch(Lds());
  const auto day = 2026y / June / 10;
  struct TCase {
    const char* Name;
    sys_time<milliseconds> Cd;
    sys_time<milliseconds> Lds;
    bool Current;
  };
  // Fractions are dropped before comparing, so 0.900 and 1.100 are seconds 0 and 1. The source may
  // be in the same second or one later, but a compiled file newer than its source doesn't count as
  // current. One second apart is still refused when the year changes in between.
  const TCase cases[] = {
      {"same second", Utc(day, 10, 0, 0), Utc(day, 10, 0, 0, 999), true},
      {"source one second newer", Utc(day, 10, 0, 0), Utc(day, 10, 0, 1), true},
      {"whole seconds count", Utc(day, 10, 0, 0, 900), Utc(day, 10, 0, 1, 100), true},
      {"source two seconds newer", Utc(day, 10, 0, 0), Utc(day, 10, 0, 2), false},
      {"compiled file one second newer", Utc(day, 10, 0, 1), Utc(day, 10, 0, 0), false},
      {"across the new year", Utc(2025y / December / 31, 23, 59, 59), Utc(2026y / January / 1, 0, 0, 0), false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    SetTime(Cd(), c.Cd);
    SetTime(Lds(), c.Lds);
    EXPECT_EQ(LdsCdIsCurrent(Lds()), c.Current);
  }
  fs::remove(Lds());
  // Without a source the check says no, yet LdsReadCd accepts a .cd standing alone; the two
  // answers differ on purpose in these tests.
  EXPECT_FALSE(LdsCdIsCurrent(Lds()));
}

TEST_F(LdsCdFile, CurrencyAcrossClockChanges) {
  ScopedTimeZone zone("Europe/Rome");
  ASSERT_TRUE(LdsWriteCd(T(), Lds()));
  Touch(Lds());
  // Autumn: 02:30:00 summer time, then 02:30:01 winter time an hour later.
  SetTime(Cd(), Utc(2026y / October / 25, 0, 30, 0));
  SetTime(Lds(), Utc(2026y / October / 25, 1, 30, 1));
  // The clocks on the wall differ by one second but the moments by 3,601, so comparing local
  // hours, minutes and seconds alone would wrongly accept the file.
  EXPECT_FALSE(LdsCdIsCurrent(Lds()));
  // Spring: 01:59:59 winter time, then 03:00:00 summer time one second later.
  SetTime(Cd(), Utc(2026y / March / 29, 0, 59, 59));
  SetTime(Lds(), Utc(2026y / March / 29, 1, 0, 0));
  // Here the wall clocks differ by an hour and a second, the moments by one second.
  EXPECT_TRUE(LdsCdIsCurrent(Lds()));
  // New year in local time: 23:59:59 on 31 December is 22:59:59 UTC.
  SetTime(Cd(), Utc(2025y / December / 31, 22, 59, 59));
  SetTime(Lds(), Utc(2025y / December / 31, 23, 0, 0));
  // Both moments fall on 31 December in UTC; it is the local year that differs.
  EXPECT_FALSE(LdsCdIsCurrent(Lds()));
}

TEST_F(LdsCdFile, ReaderUsesOnlyACurrentFile) {
  test::LogCapture log;
  test::AllocatedEngine other;
  EXPECT_FALSE(LdsReadCd(other, Lds()));  // neither file
  Touch(Lds());
  EXPECT_FALSE(LdsReadCd(other, Lds()));  // only the source
  ASSERT_TRUE(LdsWriteCd(T(), Lds()));
  SetTime(Cd(), Utc(2026y / June / 10, 10, 0, 0));
  SetTime(Lds(), Utc(2026y / June / 10, 10, 0, 5));
  EXPECT_FALSE(LdsReadCd(other, Lds()));  // stale: quietly
  EXPECT_TRUE(log.LinesWith("rifiutato").empty());
  // The source time 10:00:05 is brought down to the even second 10:00:04. The source is then one
  // second newer, which the check allows.
  LdsStampCdDate(Lds());
  EXPECT_TRUE(LdsReadCd(other, Lds()));
}

// The stamp rounds down to an even second, so it lags the source by less than two seconds. In
// whole seconds that is at most one, as with 1.500 stamped as 0, and the file stays current.
TEST_F(LdsCdFile, StampTakesTheSourceTimeAtTwoSecondResolution) {
  ScopedTimeZone zone("UTC");
  ASSERT_TRUE(LdsWriteCd(T(), Lds()));
  Touch(Lds());
  const auto day = 2026y / June / 10;
  const std::pair<sys_time<milliseconds>, sys_time<milliseconds>> cases[] = {
      {Utc(day, 10, 0, 1, 500), Utc(day, 10, 0, 0)},
      {Utc(day, 10, 0, 2, 300), Utc(day, 10, 0, 2)},
      {Utc(day, 10, 0, 4), Utc(day, 10, 0, 4)},
  };
  for (const auto& [source, stamped] : cases) {
    SetTime(Lds(), source);
    LdsStampCdDate(Lds());
    EXPECT_EQ(TimeOf(Cd()), stamped);
    EXPECT_TRUE(LdsCdIsCurrent(Lds()));
  }
}

// The folder Lds is created beside the temporary folder and returned with a closing slash. An
// empty result means there is no local folder, as when the parent of the temporary folder doesn't
// exist.
TEST_F(LdsCdFile, LocalCopyBesideTheTemporaryFolder) {
  EXPECT_EQ(LdsLocalFolder(""), "");
  const fs::path work = folder_.path() / "station";
  fs::create_directories(work / "tmp");
  const std::string local = LdsLocalFolder((work / "tmp").string() + "/");
  EXPECT_EQ(local, (work / "Lds").string() + "/");
  EXPECT_TRUE(fs::is_directory(work / "Lds"));
  EXPECT_EQ(LdsLocalFolder((folder_.path() / "no" / "such" / "tmp").string() + "/"), "");
}

// The steps build on each other: the first read makes the copy, the second shows it is preferred,
// the third that it is replaced.
TEST_F(LdsCdFile, LocalCopyIsMadeAndPreferredWhileItMatches) {
  const fs::path work = folder_.path() / "station";
  fs::create_directories(work / "tmp");
  test::AllocatedEngine other;
  other.TempFolder = (work / "tmp").string() + "/";
  const fs::path copy = work / "Lds" / "ZO1.cd";

  ASSERT_TRUE(LdsWriteCd(T(), Lds()));
  Touch(Lds());
  SetTime(Lds(), Utc(2026y / June / 10, 10, 0, 2));  // on an even second: the copy can be used
  LdsStampCdDate(Lds());
  ASSERT_TRUE(LdsReadCd(other, Lds()));
  ASSERT_TRUE(fs::exists(copy));
  EXPECT_EQ(Bytes(copy), Bytes(Cd()));
  EXPECT_EQ(TimeOf(copy), TimeOf(Cd()));

  // The shared file changes in place, same size and time: the copy is read.
  std::vector<std::uint8_t> changed = Bytes(Cd());
  changed[40 + 25] = 'X';  // the header name "ZO1" becomes "XO1"
  // Kept before the rewrite, which would set the time to now, and put back afterwards; otherwise
  // the copy would no longer match.
  const auto time = TimeOf(Cd());
  WriteBytes(Cd(), changed);
  SetTime(Cd(), time);
  ASSERT_TRUE(LdsReadCd(other, Lds()));
  EXPECT_EQ(other.Tables().Header.Name, "ZO1");

  // A source with a fraction of a second is newer than the copy: the shared
  // file is read and the copy written again.
  SetTime(Lds(), Utc(2026y / June / 10, 10, 0, 2, 500));
  // The copy is held to a stricter test than the shared file. At 2.500 against 2.000 both are in
  // second 2, so the shared .cd is still current, while the copy is passed over.
  ASSERT_TRUE(LdsReadCd(other, Lds()));
  EXPECT_EQ(other.Tables().Header.Name, "XO1");
  EXPECT_EQ(Bytes(copy), changed);
}

TEST_F(LdsCdFile, NoLocalCopyWithoutATemporaryFolder) {
  ASSERT_TRUE(LdsWriteCd(T(), Lds()));
  test::AllocatedEngine other;
  ASSERT_TRUE(LdsReadCd(other, Lds()));
  // This is where a copy would land if the test's own folder were taken for the temporary folder.
  EXPECT_FALSE(fs::exists(folder_.path().parent_path() / "Lds" / "ZO1.cd"));
}

}  // namespace
}  // namespace zo
