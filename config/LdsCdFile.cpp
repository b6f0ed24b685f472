/*
 * Saves the LDS tables as a compiled .cd file, loads them back, and judges by file dates whether
 * the .cd may stand in for its .lds source. An image is the counters, the header and then blocks
 * of fixed-size records, and encoding and decoding must go through the blocks in the same order.
 * Loading decodes into a separate image and checks counters, exact length and record numbers
 * before the tables change. The reader can also use a copy in a local folder, accepted by equal
 * date and size. Dates are carried over rounded to even seconds, and the currency test allows for
 * that rounding.
 */
#include "config/LdsCdFile.h"

#include <time.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

#include "app/EngineLog.h"
#include "app/FileUtilities.h"
#include "config/CdLayout.h"
#include "platform/FilePath.h"

namespace zo {
namespace {

namespace fs = std::filesystem;
using std::chrono::seconds;

// The path as it is on disk: itself, or the entry equal to it ignoring case.
fs::path OnDisk(std::string_view path) {
  const fs::path given{std::string(path)};
  // A path with no match is returned as given, so it can still name a file about to be created.
  return FindPathIgnoringCase(given).value_or(given);
}

bool IsFile(const fs::path& path) {
  std::error_code error;
  // With the error argument a missing or unreachable path answers false and does not throw.
  return fs::is_regular_file(path, error);
}

std::optional<fs::file_time_type> WriteTime(const fs::path& path) {
  std::error_code error;
  // Missing files and folders give no time, and the date checks below take that as a failed
  // comparison.
  if (!fs::is_regular_file(path, error)) return std::nullopt;
  const fs::file_time_type time = fs::last_write_time(path, error);
  if (error) return std::nullopt;
  return time;
}

std::chrono::sys_seconds WholeSeconds(fs::file_time_type time) {
  // Converted to the system clock first, since the file clock may count from another epoch and
  // local time is needed later.
  return std::chrono::floor<seconds>(std::chrono::file_clock::to_sys(time));
}

struct tm LocalParts(std::chrono::sys_seconds time) {
  const time_t value = time.time_since_epoch().count();
  struct tm parts {};
  // Fills the caller's own struct, so no static buffer is shared between threads.
  localtime_r(&value, &parts);
  return parts;
}

// The time a DOS file date holds for it: whole local seconds, rounded down to even.
fs::file_time_type DosTime(fs::file_time_type time) {
  const std::chrono::sys_seconds whole = WholeSeconds(time);
  // A time of 10:20:31 becomes 10:20:30, and 10:20:30 stays as it is, so rounding twice changes
  // nothing.
  const std::chrono::sys_seconds even = whole - seconds(LocalParts(whole).tm_sec % 2);
  return std::chrono::file_clock::from_sys(even);
}

void SetDosTime(const fs::path& target, fs::file_time_type time) {
  std::error_code ignored;
  // A failure is not reported: the target keeps the date it had, and later checks judge it by
  // that.
  fs::last_write_time(target, DosTime(time), ignored);
}

// The counters and their valid ranges, and the file sizes they give.
struct TBlockSizes {
  std::size_t Sources, Hooks, Fotoms, Attribs, Values, CondBlocks, Inserts, InsertConds, Angles;
};

// The Next counters are one past the last record, so they run from 1 for an empty table to the
// maximum plus 1 for a full one. CondBlocksUsed is a plain count and starts at 0. SymbolSections
// sizes no block here, so just its sign is checked.
bool CountsValid(const TLdsCounts& c) {
  const auto in = [](std::int32_t value, std::int32_t lo, std::int32_t hi) { return value >= lo && value <= hi; };
  return c.SymbolSections >= 0 && in(c.NextSource, 1, kLdsMaxSources + 1) && in(c.NextHook, 1, kLdsMaxHooks + 1) &&
         in(c.NextFotom, 1, kLdsMaxFotoms + 1) && in(c.NextAttrib, 1, kLdsMaxAttribs + 1) &&
         in(c.NextValue, 1, kLdsMaxValues + 1) && in(c.CondBlocksUsed, 0, kLdsMaxCondBlocks) &&
         in(c.NextInsert, 1, kLdsMaxInserts + 1) && in(c.NextInsertCond, 1, kLdsMaxInsertConds + 1) &&
         in(c.NextAngle, 1, kLdsMaxAngles + 1);
}

// A counter of 1 means no records. Anything below 1 would wrap to a huge unsigned size, which is
// why CountsValid has to come first.
std::size_t Used(std::int32_t next) { return static_cast<std::size_t>(next - 1); }

// Only for counters that passed CountsValid.
TBlockSizes BlockSizes(const TLdsCounts& c) {
  // Filled by position, so this order must follow the member order of TBlockSizes.
  return {Used(c.NextSource) * cd::kSourceSize,         Used(c.NextHook) * cd::kHookSize,
          Used(c.NextFotom) * cd::kFotomSize,           Used(c.NextAttrib) * cd::kAttribSize,
          Used(c.NextValue) * cd::kValueSize,           static_cast<std::size_t>(c.CondBlocksUsed) * cd::kCondBlockSize,
          Used(c.NextInsert) * cd::kInsertSize,         Used(c.NextInsertCond) * cd::kInsertCondSize,
          Used(c.NextAngle) * cd::kAngleSize};
}

std::size_t FileSize(const TLdsCounts& c, std::int32_t drawingCount) {
  // The exact length of an image; the writer sizes its buffer by it and the reader accepts no
  // other length.
  const TBlockSizes s = BlockSizes(c);
  return cd::kCountsSize + cd::kHeaderSize + s.Sources + s.Hooks + s.Fotoms + s.Attribs + s.Values + s.CondBlocks +
         s.Inserts + s.InsertConds + s.Angles + static_cast<std::size_t>(drawingCount) * cd::kDrawingSize;
}

// The largest file the tables can give.
constexpr std::size_t kMaxFileSize =
    cd::kCountsSize + cd::kHeaderSize + kLdsMaxSources * cd::kSourceSize + kLdsMaxHooks * cd::kHookSize +
    kLdsMaxFotoms * cd::kFotomSize + kLdsMaxAttribs * cd::kAttribSize + kLdsMaxValues * cd::kValueSize +
    kLdsMaxCondBlocks * cd::kCondBlockSize + kLdsMaxInserts * cd::kInsertSize +
    kLdsMaxInsertConds * cd::kInsertCondSize + kLdsMaxAngles * cd::kAngleSize + kLdsMaxDrawings * cd::kDrawingSize;

// The records of one file, decoded before anything reaches the tables.
struct TCdImage {
  TLdsCounts Counts;
  TLdsHeader Header;
  // The lists count from 0 while record numbers count from 1, so element 0 is record 1.
  std::vector<TLdsSource> Sources;
  std::vector<TLdsHook> Hooks;
  std::vector<TLdsFotom> Fotoms;
  std::vector<TLdsAttrib> Attribs;
  std::vector<TLdsValue> Values;
  std::vector<TLdsValueCondBlock> CondBlocks;
  std::vector<TLdsInsert> Inserts;
  std::vector<TLdsInsertCond> InsertConds;
  std::vector<TLdsAngle> Angles;
  std::vector<TLdsDrawing> Drawings;
};

// Leaves `at` behind the block it has read, so consecutive calls walk through the file. There is
// no bounds check here; the caller must have compared the total length first.
template <typename T, typename Decode>
void DecodeBlock(const std::uint8_t*& at, std::size_t count, std::size_t size, std::vector<T>& records, Decode decode) {
  records.resize(count);
  for (T& record : records) {
    decode(at, record);
    at += size;
  }
}

bool In(std::int32_t value, std::int32_t lo, std::int32_t hi) { return value >= lo && value <= hi; }

// A record number outside its table, named for the log; empty when all are sound.
std::string BadIndex(const TCdImage& image) {
  // Numbers are held to the table sizes, not to the counters in use, which keeps a lookup inside
  // its table. The first bad record is reported, numbered from 1.
  const TLdsHeader& h = image.Header;
  if (!In(h.AzimuthAngle, 0, kLdsMaxAngles) || !In(h.ElevationAngle, 0, kLdsMaxAngles)) return "testata";
  for (std::size_t k = 0; k < image.Sources.size(); ++k) {
    const TLdsSource& s = image.Sources[k];
    if (!In(s.InsertIndex, 0, kLdsMaxInserts) || !In(s.FotomIndex, 0, kLdsMaxFotoms))
      return "sorgente " + std::to_string(k + 1);
  }
  for (std::size_t k = 0; k < image.Hooks.size(); ++k)
    if (!In(image.Hooks[k].InsertIndex, 0, kLdsMaxInserts)) return "gancio " + std::to_string(k + 1);
  for (std::size_t k = 0; k < image.Fotoms.size(); ++k) {
    const TLdsFotom& f = image.Fotoms[k];
    bool sound = In(f.AttribCount, 0, kLdsMaxFotomAttribs) && In(f.TupleCount, 0, kLdsMaxTuples);
    for (std::int32_t index : f.AttribIndexes) sound = sound && In(index, -1, kLdsMaxAttribs);
    if (!sound) return "fotometria " + std::to_string(k + 1);
  }
  for (std::size_t k = 0; k < image.Attribs.size(); ++k) {
    const TLdsAttrib& a = image.Attribs[k];
    // The whole run of values must fit: with a ValueCount of 3 the last permitted FirstValue is
    // the maximum minus 2. It is written as a subtraction because adding the count to a huge
    // FirstValue from the file could overflow.
    const bool values = In(a.ValueCount, 0, kLdsMaxAttribValues) &&
                        (a.ValueCount == 0 ? In(a.FirstValue, -1, kLdsMaxValues)
                                           : a.FirstValue >= 1 && a.FirstValue <= kLdsMaxValues - a.ValueCount + 1);
    if (!values || !In(a.ColorAttrib, -1, kLdsMaxAttribs) || !In(a.ParentAttrib, -1, kLdsMaxAttribs) ||
        !In(a.OnlyIfAttrib, -1, kLdsMaxAttribs) || !In(a.CondBlock, 0, kLdsMaxCondBlocks))
      return "attributo " + std::to_string(k + 1);
  }
  for (std::size_t k = 0; k < image.CondBlocks.size(); ++k) {
    const TLdsValueCondBlock& b = image.CondBlocks[k];
    bool sound = In(b.Attrib, 0, kLdsMaxAttribs) && In(b.EntryCount, 0, kLdsMaxCondEntries);
    // No lower limit, because entries below 1 are legitimate: free slots carry -1.
    for (const TLdsValueCond& entry : b.Entries) sound = sound && entry.CondAttrib <= kLdsMaxAttribs;
    if (!sound) return "condizioni valori " + std::to_string(k + 1);
  }
  for (std::size_t k = 0; k < image.InsertConds.size(); ++k)
    for (const TLdsInsertCondition& c : image.InsertConds[k].Conds)
      if (c.Attrib > kLdsMaxAttribs) return "condins " + std::to_string(k + 1);
  for (std::size_t k = 0; k < image.Inserts.size(); ++k) {
    const TLdsInsert& i = image.Inserts[k];
    bool sound = In(i.RotationCount, 0, kLdsMaxRotations + 1) && In(i.CondSet, 0, kLdsMaxInsertConds) &&
                 In(i.CondCount, 0, kLdsMaxInsertCondCount) && In(i.DrawingIndex, 0, kLdsMaxDrawings) &&
                 In(i.ColorAttrib, -1, kLdsMaxAttribs);
    // The conditions an insert tests name attributes of the table.
    if (sound && i.CondCount > 0) {
      // The set must be a record this image really has, not merely a number within the table size,
      // since the loop below indexes the decoded list with it.
      sound = In(i.CondSet, 1, static_cast<std::int32_t>(image.InsertConds.size()));
      // CondCount was limited above, so c stays within the set's conditions; the test of `sound`
      // stops the loop before a bad CondSet is used.
      for (std::int32_t c = 0; sound && c < i.CondCount; ++c)
        sound = In(image.InsertConds[static_cast<std::size_t>(i.CondSet - 1)].Conds[static_cast<std::size_t>(c)].Attrib,
                   1, kLdsMaxAttribs);
    }
    if (!sound) return "inserimento " + std::to_string(k + 1);
  }
  for (std::size_t k = 0; k < image.Angles.size(); ++k)
    if (!In(image.Angles[k].ActonCount, 0, kLdsMaxActons + 1)) return "angolo " + std::to_string(k + 1);
  for (std::size_t k = 0; k < image.Drawings.size(); ++k)
    if (!In(image.Drawings[k].PrimitiveCount, 0, kLdsMaxPrimitives)) return "disegno " + std::to_string(k + 1);
  return {};
}

template <typename T, typename Slot>
void Install(const std::vector<T>& records, Slot slot) {
  // Element k goes to record k + 1. Table records past the end of the list are not touched.
  for (std::size_t k = 0; k < records.size(); ++k) slot(static_cast<int>(k + 1)) = records[k];
}

std::optional<std::vector<std::uint8_t>> ReadFile(const fs::path& path, std::string& error) {
  std::error_code sizeError;
  const std::uintmax_t size = fs::file_size(path, sizeError);
  if (sizeError) {
    error = "non leggibile";
    return std::nullopt;
  }
  // Tested before the buffer is allocated, so an oversized file costs no memory.
  if (size > kMaxFileSize) {
    error = "file troppo lungo";
    return std::nullopt;
  }
  std::ifstream file(path, std::ios::binary);
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
  // A file that yields fewer bytes than its size announced fails here and is not passed on half
  // filled.
  if (!file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) {
    error = "errore di lettura";
    return std::nullopt;
  }
  return bytes;
}

}  // namespace

std::string LdsCdName(std::string_view path) {
  const TFileNameParts parts = SplitFileName(path);
  // Either name of the pair may be passed: both "x/a.lds" and "x/a.cd" give "x/a.cd".
  return parts.Folder + parts.Name + ".cd";
}

std::string LdsSourceName(std::string_view path) {
  const TFileNameParts parts = SplitFileName(path);
  return parts.Folder + parts.Name + ".lds";
}

std::vector<std::uint8_t> EncodeCdImage(const TLdsTables& tables) {
  const TLdsCounts& c = tables.Counts;
  const std::int32_t drawings = tables.Header.DrawingCount;
  // Sized once for the whole image and filled with zeros. The counters must already be valid, as
  // the size is worked out from them.
  std::vector<std::uint8_t> bytes(FileSize(c, drawings));
  std::uint8_t* at = bytes.data();
  cd::EncodeCounts(c, at);
  at += cd::kCountsSize;
  cd::EncodeHeader(tables.Header, at);
  at += cd::kHeaderSize;
  // The encoders write at the position given and the loop moves it on by the record size. The
  // order of the calls below is the file format, so a change here needs the same change in
  // InstallCdImage.
  const auto block = [&at](int count, std::size_t size, auto encode) {
    for (int k = 1; k <= count; ++k, at += size) encode(k, at);
  };
  block(c.NextSource - 1, cd::kSourceSize, [&](int k, std::uint8_t* out) { cd::EncodeSource(tables.Source(k), out); });
  block(c.NextHook - 1, cd::kHookSize, [&](int k, std::uint8_t* out) { cd::EncodeHook(tables.Hook(k), out); });
  block(c.NextFotom - 1, cd::kFotomSize, [&](int k, std::uint8_t* out) { cd::EncodeFotom(tables.Fotom(k), out); });
  block(c.NextAttrib - 1, cd::kAttribSize, [&](int k, std::uint8_t* out) { cd::EncodeAttrib(tables.Attrib(k), out); });
  block(c.NextValue - 1, cd::kValueSize, [&](int k, std::uint8_t* out) { cd::EncodeValue(tables.Value(k), out); });
  // No minus one here: this counter is the number of blocks, not the next free one.
  block(c.CondBlocksUsed, cd::kCondBlockSize,
        [&](int k, std::uint8_t* out) { cd::EncodeCondBlock(tables.CondBlock(k), out); });
  block(c.NextInsert - 1, cd::kInsertSize, [&](int k, std::uint8_t* out) { cd::EncodeInsert(tables.Insert(k), out); });
  block(c.NextInsertCond - 1, cd::kInsertCondSize,
        [&](int k, std::uint8_t* out) { cd::EncodeInsertCond(tables.InsertCond(k), out); });
  block(c.NextAngle - 1, cd::kAngleSize, [&](int k, std::uint8_t* out) { cd::EncodeAngle(tables.Angle(k), out); });
  block(drawings, cd::kDrawingSize, [&](int k, std::uint8_t* out) { cd::EncodeDrawing(tables.Drawing(k), out); });
  return bytes;
}

bool InstallCdImage(const std::vector<std::uint8_t>& bytes, TLdsTables& tables, std::string& error) {
  // Ensures the fixed part is there before it is decoded; the rest of the length cannot be known
  // until the counters are read.
  if (bytes.size() < cd::kCountsSize + cd::kHeaderSize) {
    error = "file troncato";
    return false;
  }
  TCdImage image;
  image.Counts = cd::DecodeCounts(bytes.data());
  image.Header = cd::DecodeHeader(bytes.data() + cd::kCountsSize);
  const TLdsCounts& c = image.Counts;
  if (!CountsValid(c)) {
    error = "contatori fuori limite";
    return false;
  }
  // The number of drawings comes from the header and not the counters, so CountsValid has not
  // covered it.
  if (!In(image.Header.DrawingCount, 0, kLdsMaxDrawings)) {
    error = "numero di disegni fuori limite";
    return false;
  }
  const std::size_t expected = FileSize(c, image.Header.DrawingCount);
  // Needs exact equality. A shorter file would send the decoders past the buffer, and a longer one
  // does not fit its own counters.
  if (bytes.size() != expected) {
    error = bytes.size() < expected ? "file troncato" : "file troppo lungo";
    return false;
  }
  const std::uint8_t* at = bytes.data() + cd::kCountsSize + cd::kHeaderSize;
  DecodeBlock(at, Used(c.NextSource), cd::kSourceSize, image.Sources, cd::DecodeSource);
  DecodeBlock(at, Used(c.NextHook), cd::kHookSize, image.Hooks, cd::DecodeHook);
  DecodeBlock(at, Used(c.NextFotom), cd::kFotomSize, image.Fotoms, cd::DecodeFotom);
  DecodeBlock(at, Used(c.NextAttrib), cd::kAttribSize, image.Attribs, cd::DecodeAttrib);
  DecodeBlock(at, Used(c.NextValue), cd::kValueSize, image.Values, cd::DecodeValue);
  DecodeBlock(at, static_cast<std::size_t>(c.CondBlocksUsed), cd::kCondBlockSize, image.CondBlocks,
              cd::DecodeCondBlock);
  DecodeBlock(at, Used(c.NextInsert), cd::kInsertSize, image.Inserts, cd::DecodeInsert);
  DecodeBlock(at, Used(c.NextInsertCond), cd::kInsertCondSize, image.InsertConds, cd::DecodeInsertCond);
  DecodeBlock(at, Used(c.NextAngle), cd::kAngleSize, image.Angles, cd::DecodeAngle);
  DecodeBlock(at, static_cast<std::size_t>(image.Header.DrawingCount), cd::kDrawingSize, image.Drawings,
              cd::DecodeDrawing);
  error = BadIndex(image);
  if (!error.empty()) {
    error = "indice fuori limite in " + error;
    return false;
  }
  // The composition matrix is the run's, never the file's.
  image.Header.ViewMatrix = TMatrix4{};
  // Without drawings in the file, no insert may go on referring to one.
  if (image.Header.DrawingCount <= 0)
    for (TLdsInsert& insert : image.Inserts) insert.DrawingIndex = 0;
  // The checks are over at this point; a false return above leaves the tables as they were.
  tables.Counts = image.Counts;
  tables.Header = image.Header;
  Install(image.Sources, [&](int k) -> TLdsSource& { return tables.Source(k); });
  Install(image.Hooks, [&](int k) -> TLdsHook& { return tables.Hook(k); });
  Install(image.Fotoms, [&](int k) -> TLdsFotom& { return tables.Fotom(k); });
  Install(image.Attribs, [&](int k) -> TLdsAttrib& { return tables.Attrib(k); });
  Install(image.Values, [&](int k) -> TLdsValue& { return tables.Value(k); });
  Install(image.CondBlocks, [&](int k) -> TLdsValueCondBlock& { return tables.CondBlock(k); });
  Install(image.Inserts, [&](int k) -> TLdsInsert& { return tables.Insert(k); });
  Install(image.InsertConds, [&](int k) -> TLdsInsertCond& { return tables.InsertCond(k); });
  Install(image.Angles, [&](int k) -> TLdsAngle& { return tables.Angle(k); });
  Install(image.Drawings, [&](int k) -> TLdsDrawing& { return tables.Drawing(k); });
  return true;
}

bool LdsWriteCd(const TLdsTables& tables, std::string_view path) {
  const std::string name = LdsCdName(path);
  LogProc("Sto compilando l'lds: " + name);
  // Must precede the encoding, which takes its buffer size from these numbers.
  if (!CountsValid(tables.Counts) || !In(tables.Header.DrawingCount, 0, kLdsMaxDrawings)) {
    LogProc("Contatori delle tabelle LDS fuori limite: " + name);
    return false;
  }
  const std::vector<std::uint8_t> bytes = EncodeCdImage(tables);
  // Finds an existing file whose name differs in case, so it is overwritten and no second one
  // appears beside it.
  const fs::path target = OnDisk(name);
  std::ofstream file(target, std::ios::binary | std::ios::trunc);
  if (!file.is_open()) return false;
  // The counters go out first and the rest follows below, together giving exactly the encoded
  // image. If writing breaks off, the short file is refused by the length check when it is read.
  file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(cd::kCountsSize));
  if (!file) return false;
  const TBlockSizes s = BlockSizes(tables.Counts);
  LogProc("Dimensioni " + std::to_string(cd::kHeaderSize) + "  " + std::to_string(s.Sources) + "  " +
          std::to_string(s.Hooks) + "  " + std::to_string(s.Fotoms) + "  " + std::to_string(s.Attribs) + "  " +
          std::to_string(s.Values) + "  " + std::to_string(cd::kCondBlockSize) + "  " + std::to_string(s.Inserts) +
          "  " + std::to_string(s.InsertConds) + "  " + std::to_string(s.Angles));
  file.write(reinterpret_cast<const char*>(bytes.data() + cd::kCountsSize),
             static_cast<std::streamsize>(bytes.size() - cd::kCountsSize));
  // Closed before the state is tested, because buffered bytes may fail to reach the disk only at
  // this point.
  file.close();
  return static_cast<bool>(file);
}

bool LdsReadCd(TConfigEngine& engine, std::string_view path) {
  fs::path cdFile = OnDisk(LdsCdName(path));
  const fs::path source = OnDisk(LdsSourceName(path));
  const std::string local = LdsLocalFolder(engine.TempFolder);
  bool useLocal = false;
  bool refreshCopy = false;
  fs::path copy;
  if (!local.empty()) {
    copy = fs::path(local) / (SplitFileName(path).Name + ".cd");
    // When the .cd already lies in the local folder, the copy is the same file and there is
    // nothing to choose or refresh.
    if (!EqualsIgnoringCase(copy.string(), cdFile.string())) {
      // The copy must match the .cd in date and size and, where a source exists, must not be older
      // than it.
      if (IsFile(copy) && LdsCopyMatches(cdFile.string(), copy.string()))
        useLocal = !IsFile(source) || LdsCopyIsNotOlder(copy.string(), source.string());
      if (useLocal) cdFile = copy;
      refreshCopy = !useLocal;
    }
  }
  // A copy accepted above needs no further test, and a .cd without its .lds is taken as it is.
  // With both files present the dates must agree; with neither, the currency test fails and
  // nothing is loaded.
  if (!useLocal && !(IsFile(cdFile) && !IsFile(source)) && !LdsCdIsCurrent(path)) return false;
  std::string error;
  std::optional<std::vector<std::uint8_t>> bytes = ReadFile(cdFile, error);
  if (!bytes || !InstallCdImage(*bytes, engine.Tables(), error)) {
    LogProc("Compilato lds rifiutato (" + error + "): " + cdFile.string());
    return false;
  }
  // Frees the raw file before the composition rules run, as the tables now hold its contents.
  bytes.reset();
  engine.Hooks().RunCompositionInit(engine);
  if (refreshCopy) {
    std::error_code copyError;
    // Failing to refresh the copy does not spoil the load, which has already succeeded. The date
    // is carried over because a new copy would otherwise bear the time of copying and fail
    // LdsCopyMatches next time.
    fs::copy_file(cdFile, copy, fs::copy_options::overwrite_existing, copyError);
    if (!copyError) LdsCopyFileDate(cdFile.string(), copy.string());
  }
  return true;
}

bool LdsCdIsCurrent(std::string_view path) {
  const std::optional<fs::file_time_type> cdTime = WriteTime(OnDisk(LdsCdName(path)));
  const std::optional<fs::file_time_type> sourceTime = WriteTime(OnDisk(LdsSourceName(path)));
  if (!cdTime || !sourceTime) return false;
  const std::chrono::sys_seconds cd = WholeSeconds(*cdTime);
  const std::chrono::sys_seconds lds = WholeSeconds(*sourceTime);
  // Compares the local calendar years, so two files a second apart across New Year do not count as
  // current.
  if (LocalParts(cd).tm_year != LocalParts(lds).tm_year) return false;
  // Elapsed seconds, not local clock readings: across the autumn clock
  // change a .lds edited an hour later must not look current.
  const auto difference = (lds - cd).count();
  // A .lds of 12:00:31 gives a .cd stamped 12:00:30, a difference of 1, and an even source gives
  // 0. A .cd newer than its source gives a negative number and is refused too.
  return difference == 0 || difference == 1;
}

std::string LdsLocalFolder(std::string_view tempFolder) {
  if (tempFolder.empty()) return {};
  // The last character is cut off as the closing separator, so the split yields the parent:
  // "/x/Temp/" leads to "/x/Lds/". A folder passed without that separator would lose a letter of
  // its name, though the parent stays the same.
  const std::string folder = SplitFileName(tempFolder.substr(0, tempFolder.size() - 1)).Folder + "Lds/";
  if (DirectoryExistsEx(folder)) return folder;
  MakeDirectory(folder);
  // Success is judged by looking again. An empty result makes LdsReadCd work without a local copy.
  return DirectoryExistsEx(folder) ? folder : std::string();
}

bool LdsCopyIsNotOlder(std::string_view a, std::string_view b) {
  const std::optional<fs::file_time_type> timeA = WriteTime(OnDisk(a));
  const std::optional<fs::file_time_type> timeB = WriteTime(OnDisk(b));
  if (!timeA || !timeB) return false;
  using std::chrono::milliseconds;
  // Fractions below a millisecond are dropped on both sides, and equal times count as not older.
  return std::chrono::floor<milliseconds>(*timeA) >= std::chrono::floor<milliseconds>(*timeB);
}

bool LdsCopyMatches(std::string_view a, std::string_view b) {
  const fs::path pathA = OnDisk(a);
  const fs::path pathB = OnDisk(b);
  const std::optional<fs::file_time_type> timeA = WriteTime(pathA);
  const std::optional<fs::file_time_type> timeB = WriteTime(pathB);
  // Exact equality, with no allowance for rounding. A date set by LdsCopyFileDate therefore
  // matches when the original already lies on an even whole second, as a stamped .cd does.
  if (!timeA || !timeB || *timeA != *timeB) return false;
  return FileSizeOf(pathA.string()) == FileSizeOf(pathB.string());
}

void LdsCopyFileDate(std::string_view source, std::string_view target) {
  const std::optional<fs::file_time_type> time = WriteTime(OnDisk(source));
  const fs::path targetPath = OnDisk(target);
  // Does nothing when either file is missing.
  if (time && IsFile(targetPath)) SetDosTime(targetPath, *time);
}

// To be called after the .cd has been written, since writing gives it a new date; this brings it
// to within the second that LdsCdIsCurrent accepts.
void LdsStampCdDate(std::string_view path) { LdsCopyFileDate(LdsSourceName(path), LdsCdName(path)); }

}  // namespace zo
