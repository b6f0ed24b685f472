// The local cache file of a table and the catalogue time stamp that tells
// whether it is still fresh.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>

#include "app/data/CatalogRegistry.h"
#include "app/data/DataLayer.h"
#include "app/data/R8Table.h"
#include "app/data/TextCase.h"
#include "platform/FieldType.h"
#include "platform/FileDescriptor.h"
#include "platform/SqlDialect.h"
#include "platform/OdbcConnection.h"
#include "platform/OdbcStatement.h"
#include "platform/TableStream.h"

namespace zo {
namespace {

constexpr std::uintmax_t kMinimumCacheFileSize = 100;
constexpr double kFreshnessMargin = 3 * kDateTimeSecond;
constexpr const char* kCatalogTableName = "DB_TABLES";

// FNV-1a over texts, each ended by a separator.
class TSourceHash {
 public:
  void Add(const std::string& text) {
    for (const char c : text + '\x1f') value_ = (value_ ^ static_cast<unsigned char>(c)) * 0x100000001b3u;
  }
  std::uint64_t Value() const { return value_; }

 private:
  std::uint64_t value_ = 0xcbf29ce484222325u;
};

// Sixteen lower-case hex digits.
std::string HexDigits(std::uint64_t value) {
  std::string digits(16, '0');
  for (auto digit = digits.rbegin(); digit != digits.rend(); ++digit, value >>= 4)
    *digit = "0123456789abcdef"[value & 15];
  return digits;
}

}  // namespace

std::optional<std::filesystem::path> TR8Table::CacheFileName() {
  const std::optional<TCacheSource> source = CacheSource();
  if (!source) return std::nullopt;
  return layer_.CacheFolder() / (PhysicalTableName() + "." + HexDigits(source->database) + ".mec");
}

std::optional<TR8Table::TCacheFile> TR8Table::ReadCacheFile(bool withContent) {
  const std::optional<std::filesystem::path> name = CacheFileName();
  if (!name) return std::nullopt;
  layer_.CacheWriter().Wait(*name);
  // The folder is shared: a link planted at the file's name is not followed,
  // and a FIFO there must not hold the open until a writer comes.
  const TFileDescriptor fd(open(name->c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  struct stat status {};
  if (!fd.IsOpen() || fstat(fd.Get(), &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
  if (static_cast<std::uintmax_t>(status.st_size) < kMinimumCacheFileSize) return std::nullopt;
  const auto modified = std::chrono::system_clock::time_point(
      std::chrono::duration_cast<std::chrono::system_clock::duration>(
          std::chrono::seconds(status.st_mtim.tv_sec) + std::chrono::nanoseconds(status.st_mtim.tv_nsec)));
  TCacheFile file{FileTimeToLocal(std::chrono::file_clock::from_sys(modified)), {}, 0};
  file.size = withContent ? static_cast<std::size_t>(status.st_size) : kTableStreamHeaderSize;
  file.bytes = AllocateLargeBlock(file.size);
  std::size_t done = 0;
  while (done < file.size) {
    const ssize_t got = read(fd.Get(), file.bytes.get() + done, file.size - done);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return std::nullopt;
    done += static_cast<std::size_t>(got);
  }
  return file;
}

std::optional<TDateTime> TR8Table::CacheFileTime() {
  const std::optional<TCacheFile> file = ReadCacheFile(false);
  if (!file) return std::nullopt;
  return file->time;
}

std::optional<TR8Table::TCacheSource> TR8Table::CacheSource() {
  if (cacheSource_) return *cacheSource_;
  TSourceHash database;
  TSourceHash key;
  for (const TFieldDef& def : FieldDefs()) {
    key.Add(def.name);
    key.Add(FieldTypeName(def.type));
    key.Add(std::to_string(def.size));
    const auto text = defaultTexts_.find(UpperCase(def.name));
    key.Add(text == defaultTexts_.end() ? "-" : "=" + text->second);
  }
  std::optional<TCacheSource> result;
  const std::string query = connection_ ? Dialect().SourceIdentityQuery(PhysicalTableName()) : std::string();
  try {
    if (!connection_) throw std::runtime_error("no connection");
    if (!query.empty()) {
      TOdbcStatement statement(*connection_);
      statement.Execute(query);
      if (!statement.Fetch()) throw std::runtime_error("no source identity");
      const std::size_t columns = statement.Columns().size();
      for (std::size_t i = 0; i < columns; ++i) {
        const std::string text = statement.Value(static_cast<int>(i)).AsString();
        if (i + 1 < columns) database.Add(text);
        key.Add(text);
      }
    }
    result = TCacheSource{database.Value(), key.Value()};
  } catch (const std::exception&) {
    result.reset();
  }
  cacheSource_ = result;
  return result;
}

std::uint64_t TR8Table::ContentKey(const TCacheSource& source) const {
  // Floating values read as the driver gives them are not those read with
  // every digit: rows of the one kind never stand in for the other.
  std::string floats;
  for (int i = 0; i < FieldCount(); ++i) {
    const TField& field = Fields(i);
    if (connection_ && Dialect().ReadsFloatsRounded() && StorageTypeOf(field.DataType()) == TVarType::Float)
      floats += UpperCase(field.FieldName()) + (ReadsFloatExactly(field) ? " exact;" : " as read;");
  }
  if (floats.empty()) return source.key;
  TSourceHash key;
  key.Add(HexDigits(source.key));
  key.Add(floats);
  return key.Value();
}

void TR8Table::SaveCacheFile(TDateTime catalogStamp) {
  // The rows are taken as they are now; their stream is made and written,
  // piece by piece, on the layer's writer, so the open does not wait for either.
  if (layer_.CacheFolder().empty()) return;
  const std::optional<TCacheSource> source = CacheSource();
  const std::optional<std::filesystem::path> name = CacheFileName();
  if (!source || !name) return;
  try {
    auto rows = std::make_shared<const TTableStreamSource>(TableStreamSourceOf(*this));
    layer_.CacheWriter().ReplaceStreamed(
        *name, [rows, catalogStamp, key = ContentKey(*source),
                folder = layer_.CacheFolder()](const TBackgroundFileWriter::TSink& sink) {
          // On the writer's thread, so the open does not wait for the folder.
          TDataLayer::RemoveStaleCacheTemporaries(folder);
          WriteTableStream(*rows, catalogStamp, key, sink);
        });
  } catch (const std::exception&) {
    // A table whose rows cannot be taken is read from the server next time.
  }
}

void TR8Table::RemoveCacheFile() {
  if (layer_.CacheFolder().empty()) return;
  const std::optional<std::filesystem::path> name = CacheFileName();
  if (!name) return;
  layer_.CacheWriter().Wait(*name);
  std::error_code error;
  std::filesystem::remove(*name, error);
}

bool TR8Table::LoadCacheFileIfFresh(bool load) {
  const std::optional<TDateTime> catalogTime = CatalogLastModified();
  return catalogTime && LoadCacheFileIfFresh(*catalogTime, load);
}

bool TR8Table::LoadCacheFileIfFresh(TDateTime catalogTime, bool load) {
  const std::optional<TCacheSource> source = CacheSource();
  if (!source) return false;
  const std::optional<TCacheFile> file = ReadCacheFile(load);
  if (!file) return false;
  if (file->time.days + kFreshnessMargin < catalogTime.days) return false;
  // The file names the catalogue stamp its rows were read under, and the
  // database and columns they were read from: a change made since, even
  // within the margin, another database sharing the folder, or columns
  // defined anew make it stale.
  if (TableStreamSourceTag(file->Content()) != TTableStreamSourceTag{catalogTime, ContentKey(*source)}) return false;
  if (!load) return true;
  try {
    LoadTableStream(*this, file->Content());
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

std::optional<TDateTime> TR8Table::CatalogLastModified() {
  const TR8Table* catalog = layer_.CatalogTable();
  TOdbcConnection* connection = catalog ? catalog->Connection() : nullptr;
  if (!connection || !connection->Connected()) return std::nullopt;
  try {
    TOdbcStatement statement(*connection);
    statement.Execute(connection->Dialect().Select(kCatalogTableName, "TAB_Tabella = ?"), {BaseTableName()});
    if (!statement.Fetch()) return std::nullopt;
    const int column = statement.FindColumn("TAB_LastModified");
    if (column < 0) return std::nullopt;
    const TVariant stamp = statement.Value(column);
    if (stamp.IsNull() || stamp.AsString().empty()) {
      statement.Close();
      TouchCatalogLastModified(NowLocal());
      return std::nullopt;
    }
    return stamp.AsDateTime();
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

void TR8Table::TouchCatalogLastModified(TDateTime time) {
  if (!layer_.CatalogTable() || !layer_.NetworkConnection() || !layer_.LocalConnection() || writeBackSuppressed_ ||
      !connection_ || !layer_.Catalogs().CatalogIsKind(connection_->Name(), kCatalogShared))
    return;
  try {
    TOdbcStatement statement(*connection_);
    statement.Execute(std::string("UPDATE ") + kCatalogTableName + " SET TAB_LastModified = ? WHERE TAB_Tabella = ?",
                      {time, BaseTableName()});
  } catch (const std::exception&) {
    // A stamp that cannot be written leaves other workstations' caches fresh
    // until the next write.
  }
}

}  // namespace zo
