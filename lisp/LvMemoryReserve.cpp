#include "lisp/LvMemoryReserve.h"

#include "lisp/LvStackGuard.h"

#include <cstddef>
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

void TLvMemoryReserve::Exhaust() {
  if (scopes == 0) return;
  exhausted = true;
  stack_guard::floor = stack_guard::kUnknownFloor;
}

bool TLvMemoryReserve::Ready() { return reserve != nullptr; }

}  // namespace zo
