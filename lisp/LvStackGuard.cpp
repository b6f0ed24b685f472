#include "lisp/LvStackGuard.h"

#include "lisp/LispError.h"
#include "lisp/LvMemoryReserve.h"

#include <pthread.h>

#include <algorithm>
#include <cstddef>

namespace zo {
namespace {

// Room kept free below the guard: the frames between two checks, the
// raising of the error and, in sanitizer builds, their larger frames.
constexpr std::size_t kMaxMargin = 1024 * 1024;

// Lowest address the guard lets the current thread's stack reach; 1 when
// the stack bounds are unknown (no guard).
std::uintptr_t ComputeStackFloor() {
  pthread_attr_t attributes;
  if (pthread_getattr_np(pthread_self(), &attributes) != 0) return 1;
  void* low = nullptr;
  std::size_t size = 0;
  const bool known = pthread_attr_getstack(&attributes, &low, &size) == 0;
  pthread_attr_destroy(&attributes);
  if (!known || size == 0) return 1;
  const std::size_t margin = std::min(kMaxMargin, size / 4);
  return reinterpret_cast<std::uintptr_t>(low) + margin;
}

}  // namespace

namespace stack_guard {

void CheckSlowly() {
  if (TLvMemoryReserve::Exhausted()) throw ELispOutOfMemory();
  if (floor == kUnknownFloor) {
    floor = ComputeStackFloor();
    if (reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0)) >= floor) return;
  }
  throw ELispStackOverflow();
}

}  // namespace stack_guard
}  // namespace zo
