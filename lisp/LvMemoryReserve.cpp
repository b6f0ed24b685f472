#include "lisp/LvMemoryReserve.h"

#include "lisp/LvStackGuard.h"

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <memory>

namespace zo {
namespace {

// Enough for the unwinding of a rule and its report: closing heap levels,
// the release lists, the warning line.
constexpr std::size_t kReserveSize = 8 * 1024 * 1024;

std::unique_ptr<char[]> reserve;
int scopes = 0;
bool exhausted = false;
std::new_handler previousHandler = nullptr;

// Text made by the outermost scope, and when resident memory is looked at.
constexpr std::size_t kTextBetweenLooks = std::size_t{8} << 20;
constexpr std::size_t kMostResidentGrowth = std::size_t{64} << 20;
std::size_t textMade = 0;
std::size_t nextLook = kTextBetweenLooks;
std::size_t residentAtFirstLook = 0;

std::size_t ResidentBytes() {
  std::ifstream statm("/proc/self/statm");
  std::size_t pages = 0;
  std::size_t resident = 0;
  statm >> pages >> resident;
  return resident * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

void ReleaseReserve() {
  if (!reserve) {
    if (previousHandler == nullptr) throw std::bad_alloc();
    previousHandler();
    return;
  }
  reserve.reset();
  exhausted = true;
  // Every step of the rule now goes through the slow check, which stops it.
  stack_guard::floor = stack_guard::kUnknownFloor;
}

}  // namespace

TLvMemoryReserve::TLvMemoryReserve() {
  if (scopes++ > 0) return;
  exhausted = false;
  textMade = 0;
  nextLook = kTextBetweenLooks;
  residentAtFirstLook = 0;
  if (!reserve) reserve.reset(new (std::nothrow) char[kReserveSize]);
  previousHandler = std::set_new_handler(ReleaseReserve);
}

TLvMemoryReserve::~TLvMemoryReserve() {
  if (--scopes > 0) return;
  std::set_new_handler(previousHandler);
  if (exhausted) stack_guard::floor = stack_guard::kUnknownFloor;
  exhausted = false;
}

bool TLvMemoryReserve::Exhausted() { return exhausted; }

void TLvMemoryReserve::NoteTextMade(std::size_t bytes) {
  if (scopes == 0) return;
  textMade += bytes;
  if (textMade < nextLook) return;
  nextLook = textMade + kTextBetweenLooks;
  const std::size_t resident = ResidentBytes();
  // What the text held before its strings came to this much is left out.
  if (residentAtFirstLook == 0) {
    residentAtFirstLook = resident;
  } else if (resident > residentAtFirstLook + kMostResidentGrowth) {
    Exhaust();
  }
}

void TLvMemoryReserve::Exhaust() {
  if (scopes == 0) return;
  exhausted = true;
  stack_guard::floor = stack_guard::kUnknownFloor;
}

bool TLvMemoryReserve::Ready() { return reserve != nullptr; }

}  // namespace zo
