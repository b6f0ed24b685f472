#pragma once
// Recursion through rules (a user function calling itself, deeply nested
// lists) must end in a reported error, not in a crashed process. Recursive
// routines of the interpreter call CheckStackDepth, which raises
// ELispStackOverflow while a safe margin of the thread's stack remains.

#include <cstdint>
#include <limits>

namespace zo {

namespace stack_guard {
// The floor of a thread that has not computed it, or that ran out of memory:
// every frame lies below it, so each check takes the slow path.
inline constexpr std::uintptr_t kUnknownFloor = std::numeric_limits<std::uintptr_t>::max();
// The lowest frame address allowed on this thread.
inline thread_local std::uintptr_t floor = kUnknownFloor;
// Computes the floor on first use; raises ELispStackOverflow below it.
void CheckSlowly();
}  // namespace stack_guard

inline void CheckStackDepth() {
  if (reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0)) < stack_guard::floor) stack_guard::CheckSlowly();
}

}  // namespace zo
