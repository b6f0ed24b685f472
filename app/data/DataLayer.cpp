#include "app/data/DataLayer.h"

#include <algorithm>
#include <stdexcept>

#include "app/data/TextCase.h"
#include "platform/ExclusiveTemporaryFile.h"

namespace zo {
namespace {

// A writer at work holds a lock on its temporary, and writes to it far more
// often than this; should a lock not reach it (a file system without locks),
// removing its temporary only fails its write, which keeps the old file.
constexpr std::chrono::minutes kStaleTemporaryAge{1};

}  // namespace

TDataLayer::TDataLayer()
    : workstation(GetUserAndComputerName()), cacheMonitor_(workstation.computer, workstation.user) {}

TDataLayer::~TDataLayer() = default;

void TDataLayer::BindAlias(std::string_view alias, TOdbcConnection* connection) {
  const std::string key = UpperCase(alias);
  if (key != kAliasNetwork && key != kAliasLocal && key != kAliasUser && key != kAliasExport)
    throw std::invalid_argument("Unknown database alias " + std::string(alias));
  aliases_[key] = connection;
}

TOdbcConnection* TDataLayer::ConnectionOf(std::string_view alias) const {
  const auto found = aliases_.find(UpperCase(alias));
  return found == aliases_.end() ? nullptr : found->second;
}

void TDataLayer::SetCacheFolder(std::filesystem::path folder) {
  cacheFolder_ = std::move(folder);
  if (!cacheFolder_.empty()) RemoveStaleCacheTemporaries(cacheFolder_);
}

void TDataLayer::RemoveStaleCacheTemporaries(const std::filesystem::path& folder) {
  RemoveStaleTemporaries(folder, ".mec", kStaleTemporaryAge);
}

void TDataLayer::RegisterTable(TR8Table* table) {
  if (std::find(tables_.begin(), tables_.end(), table) == tables_.end()) tables_.push_back(table);
}

void TDataLayer::UnregisterTable(TR8Table* table) {
  std::erase(tables_, table);
  if (catalogTable_ == table) catalogTable_ = nullptr;
  RemoveTableInfosOf(table);
}

Cmdb_TableInfo& TDataLayer::AddTableInfo() {
  tableInfos_.push_back(std::make_unique<Cmdb_TableInfo>());
  tableInfos_.back()->ListIndex = static_cast<int>(tableInfos_.size()) - 1;
  return *tableInfos_.back();
}

void TDataLayer::RemoveTableInfosOf(const TR8Table* table) {
  std::erase_if(tableInfos_, [table](const auto& info) { return info->Table == table; });
}

}  // namespace zo
