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

}  // namespace

std::filesystem::path TR8Table::CacheFileName() const {
  return layer_.CacheFolder() / (PhysicalTableName() + ".mec");
}

std::optional<TR8Table::TCacheFile> TR8Table::ReadCacheFile(bool withContent) const {
  layer_.CacheWriter().Wait(CacheFileName());
  // The folder is shared: a link planted at the file's name is not followed,
  // and a FIFO there must not hold the open until a writer comes.
  const TFileDescriptor fd(open(CacheFileName().c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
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

std::optional<TDateTime> TR8Table::CacheFileTime() const {
  const std::optional<TCacheFile> file = ReadCacheFile(false);
  if (!file) return std::nullopt;
  return file->time;
}

std::optional<std::uint64_t> TR8Table::CacheSourceKey() {
  if (cacheSourceKey_) return *cacheSourceKey_;
  // FNV-1a over every text that names the source, each ended by a separator.
  std::uint64_t key = 0xcbf29ce484222325u;
  const auto add = [&key](const std::string& text) {
    for (const char c : text + '\x1f') key = (key ^ static_cast<unsigned char>(c)) * 0x100000001b3u;
  };
  for (const TFieldDef& def : FieldDefs()) {
    add(def.name);
    add(FieldTypeName(def.type));
    add(std::to_string(def.size));
    const auto text = defaultTexts_.find(UpperCase(def.name));
    add(text == defaultTexts_.end() ? "-" : "=" + text->second);
  }
  std::optional<std::uint64_t> result = key;
  const std::string query = connection_ ? Dialect().SourceIdentityQuery(PhysicalTableName()) : std::string();
  try {
    if (!connection_) throw std::runtime_error("no connection");
    if (!query.empty()) {
      TOdbcStatement statement(*connection_);
      statement.Execute(query);
      if (!statement.Fetch()) throw std::runtime_error("no source identity");
      for (std::size_t i = 0; i < statement.Columns().size(); ++i) add(statement.Value(static_cast<int>(i)).AsString());
      result = key;
    }
  } catch (const std::exception&) {
    result.reset();
  }
  cacheSourceKey_ = result;
  return result;
}

void TR8Table::SaveCacheFile(TDateTime catalogStamp) {
  // The rows are taken as they are now; their stream is made and written,
  // piece by piece, on the layer's writer, so the open does not wait for either.
  if (layer_.CacheFolder().empty()) return;
  const std::optional<std::uint64_t> sourceKey = CacheSourceKey();
  if (!sourceKey) return;
  try {
    auto source = std::make_shared<const TTableStreamSource>(TableStreamSourceOf(*this));
    layer_.CacheWriter().ReplaceStreamed(
        CacheFileName(), [source, catalogStamp, key = *sourceKey,
                          folder = layer_.CacheFolder()](const TBackgroundFileWriter::TSink& sink) {
          // On the writer's thread, so the open does not wait for the folder.
          TDataLayer::RemoveStaleCacheTemporaries(folder);
          WriteTableStream(*source, catalogStamp, key, sink);
        });
  } catch (const std::exception&) {
    // A table whose rows cannot be taken is read from the server next time.
  }
}

void TR8Table::RemoveCacheFile() {
  if (layer_.CacheFolder().empty()) return;
  layer_.CacheWriter().Wait(CacheFileName());
  std::error_code error;
  std::filesystem::remove(CacheFileName(), error);
}

bool TR8Table::LoadCacheFileIfFresh(bool load) {
  const std::optional<TDateTime> catalogTime = CatalogLastModified();
  return catalogTime && LoadCacheFileIfFresh(*catalogTime, load);
}

bool TR8Table::LoadCacheFileIfFresh(TDateTime catalogTime, bool load) {
  const std::optional<std::uint64_t> sourceKey = CacheSourceKey();
  if (!sourceKey) return false;
  const std::optional<TCacheFile> file = ReadCacheFile(load);
  if (!file) return false;
  if (file->time.days + kFreshnessMargin < catalogTime.days) return false;
  // The file names the catalogue stamp its rows were read under, and the
  // database and columns they were read from: a change made since, even
  // within the margin, another database sharing the folder, or columns
  // defined anew make it stale.
  if (TableStreamSourceTag(file->Content()) != TTableStreamSourceTag{catalogTime, *sourceKey}) return false;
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
