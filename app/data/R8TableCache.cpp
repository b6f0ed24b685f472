// The local cache file of a table and the catalogue time stamp that tells
// whether it is still fresh.

#include <unistd.h>

#include <fstream>

#include "app/data/CatalogRegistry.h"
#include "app/data/DataLayer.h"
#include "app/data/R8Table.h"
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

std::optional<TDateTime> TR8Table::CacheFileTime() const {
  std::error_code error;
  const std::filesystem::path path = CacheFileName();
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  if (error || size < kMinimumCacheFileSize) return std::nullopt;
  const auto time = std::filesystem::last_write_time(path, error);
  if (error) return std::nullopt;
  return FileTimeToLocal(time);
}

void TR8Table::SaveCacheFile() {
  const std::filesystem::path target = CacheFileName();
  const std::filesystem::path temporary = target.string() + "." + std::to_string(getpid()) + ".tmp";
  std::error_code error;
  try {
    {
      std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
      SaveTableStream(*this, out);
      out.close();
      if (!out) throw std::runtime_error("cache file not written");
    }
    std::filesystem::rename(temporary, target);
  } catch (const std::exception&) {
    std::filesystem::remove(temporary, error);
  }
}

void TR8Table::RemoveCacheFile() {
  if (layer_.CacheFolder().empty()) return;
  std::error_code error;
  std::filesystem::remove(CacheFileName(), error);
}

bool TR8Table::LoadCacheFileIfFresh(bool load) {
  const std::optional<TDateTime> catalogTime = CatalogLastModified();
  if (!catalogTime) return false;
  const std::optional<TDateTime> fileTime = CacheFileTime();
  if (!fileTime) return false;
  if (fileTime->days + kFreshnessMargin < catalogTime->days) return false;
  if (!load) return true;
  try {
    std::ifstream in(CacheFileName(), std::ios::binary);
    if (!in) return false;
    LoadTableStream(*this, in);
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
