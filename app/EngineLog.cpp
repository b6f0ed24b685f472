#include "app/EngineLog.h"

#include <cstdio>
#include <random>

namespace zo {
namespace {

std::string FallbackName(std::string_view name) {
  std::string prefix(name.substr(0, 3));
  prefix.resize(3, '_');  // a station name shorter than three characters is padded
  std::random_device seed;
  std::uniform_int_distribution<int> digits(0, 999);
  char number[8];
  std::snprintf(number, sizeof number, "%04d", digits(seed));
  return prefix + "RW" + number + ".LOG";
}

}  // namespace

bool TEngineLog::CreateFile(const std::filesystem::path& path) {
  file_.close();
  file_.clear();
  file_.open(path, std::ios::out | std::ios::trunc | std::ios::binary);
  if (!file_.is_open()) return false;
  path_ = path;
  return true;
}

std::optional<std::filesystem::path> TEngineLog::Open(const std::filesystem::path& folder,
                                                      std::string_view stationName,
                                                      std::filesystem::path* failedPath) {
  const std::string name = stationName.empty() ? std::string("PlugIn") : std::string(stationName);
  const std::filesystem::path first = folder / (name + ".LOG");
  if (CreateFile(first)) return first;
  const std::filesystem::path second = folder / FallbackName(name);
  if (CreateFile(second)) return second;
  path_.clear();
  if (failedPath) *failedPath = second;
  return std::nullopt;
}

void TEngineLog::WriteLines(std::initializer_list<std::string_view> lines) {
  if (!file_.is_open()) return;
  for (std::string_view line : lines) {
    file_ << line << '\n';
    if (!file_) return;
  }
}

std::ostream& TEngineLog::Stream() { return file_; }

void TEngineLog::Flush() {
  if (file_.is_open()) file_.flush();
}

TEngineLog& ProgramLog() {
  static TEngineLog log;
  return log;
}

void LogProc(std::initializer_list<std::string_view> lines) { ProgramLog().WriteLines(lines); }

}  // namespace zo
