#pragma once
// Facts about the process that the graphics start-up writes to the engine log.

namespace zo {

// True for a 32-bit process on a 64-bit x86 kernel.
bool IsWow64();

// True when the process runs with the rights of the administrator: an
// effective user id of 0.
bool IsUserAdmin();

}  // namespace zo
