#pragma once
// The entry the fuzzer and its replay share: reads arbitrary bytes as the
// reply to every operation of the version service. A reply may be refused
// with the service's error; anything else (a crash, another exception, a
// sanitizer report) is a fault.

#include <cstddef>
#include <cstdint>

namespace zo::fuzz {

void ReadVersionReplyBytes(const std::uint8_t* data, std::size_t size);

}  // namespace zo::fuzz
