#include "app/EngineLog.h"

#include <random>
#include <string>

#include "platform/Cp1252.h"

namespace zo {
namespace {

// The first three characters of the name (not bytes: the name is UTF-8), "RW"
// and four random digits.
std::string FallbackName(std::string_view name) {
  std::string prefix = Utf8Substr(name, 0, 3);
  prefix.append(3 - Utf8Length(prefix), '_');  // a station name shorter than three characters is padded
  std::random_device seed;
  const int number = std::uniform_int_distribution<int>(0, 999)(seed);
  std::string digits = std::to_string(number);
  digits.insert(0, 4 - digits.size(), '0');
  return prefix + "RW" + digits + ".LOG";
}

}  // namespace

TEngineLog::TEngineLog() : stream_(&buffer_) {}

bool TEngineLog::CreateFile(const std::filesystem::path& path) {
  if (!buffer_.Open(path)) return false;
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
  if (!IsOpen()) return;
  // A failed write (a full disk) loses its lines, not the rest of the run: the next line tries again.
  stream_.clear();
  for (std::string_view line : lines) {
    stream_ << line << '\n';
    if (!stream_) {
      stream_.clear();
      return;
    }
  }
}

std::ostream& TEngineLog::Stream() {
  stream_.clear();
  return stream_;
}

void TEngineLog::Flush() {
  stream_.clear();
  stream_.flush();
  stream_.clear();
}

TEngineLog& ProgramLog() {
  static TEngineLog log;
  return log;
}

void LogProc(std::initializer_list<std::string_view> lines) { ProgramLog().WriteLines(lines); }

}  // namespace zo
