/*
 * Builds the monitor's workstation id and records its creation time.
 */
#include "app/data/CacheMonitor.h"

#include "app/data/TextCase.h"
#include "platform/Cp1252.h"

namespace zo {
namespace {

constexpr std::size_t kMaxIdLength = 100;

}  // namespace

// Upper-casing comes before the cut, so the limit holds for the final text.
TCacheMonitor::TCacheMonitor(const std::string& computerName, const std::string& userName)
    : workstationId_(Utf8Substr(UpperCase(computerName + "_" + userName), 0, kMaxIdLength)), created_(NowLocal()) {}

}  // namespace zo
