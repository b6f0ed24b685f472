#pragma once
// The binary form of a memory table's rows, used for the local cache files
// (".mec"). Layout, all numbers little-endian:
//   "ZOMEMTBL", version (uint32, 3), source stamp (IEEE double: the time of
//   the source the rows were read from), source key (uint64: which database
//   and column definitions they were read from), field count (uint32),
//   per stored (not calculated) field: name (uint32 byte count + UTF-8), type
//   name (same form), size (int32),
//   row count (uint64), per row and field: a tag byte (0 Null, 1 Boolean,
//   2 Integer, 3 Float, 4 String, 5 DateTime, 6 Blob) and its value (Boolean
//   one byte; Integer int64; Float and DateTime IEEE double; String and Blob
//   uint32 byte count + bytes),
//   CRC-32 (uint32) of every byte before it.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/DateTime.h"
#include "platform/MemTable.h"

namespace zo {

// Magic, version, source stamp and key: enough to read the stamp and key.
constexpr std::size_t kTableStreamHeaderSize = 28;

// What a stream is made of: the stored fields and every row of the open
// table, regardless of range and filter. Taken from the table at once, it may
// be put into a stream later and on another thread.
struct TTableStreamSource {
  struct TColumn {
    std::string name;
    std::string typeName;
    int size = 0;
    std::size_t cell = 0;  // the field's place in a row
  };
  std::vector<TColumn> columns;
  TMemTable::TRowsSnapshot rows;
};
TTableStreamSource TableStreamSourceOf(const TMemTable& table);

// Hands the stream to the sink in pieces, in order, as it is made.
void WriteTableStream(const TTableStreamSource& source, TDateTime sourceStamp, std::uint64_t sourceKey,
                      const std::function<void(std::string_view)>& sink);
std::string SaveTableStream(const TTableStreamSource& source, TDateTime sourceStamp, std::uint64_t sourceKey = 0);
std::string SaveTableStream(const TMemTable& table, TDateTime sourceStamp, std::uint64_t sourceKey = 0);

// The source stamp and key of a stream of this version; none for anything
// else (streams of version 1 had no stamp, of version 2 no key).
struct TTableStreamSourceTag {
  TDateTime stamp;
  std::uint64_t key = 0;
  bool operator==(const TTableStreamSourceTag&) const = default;
};
std::optional<TTableStreamSourceTag> TableStreamSourceTag(std::string_view stream);
inline std::optional<TDateTime> TableStreamSourceStamp(std::string_view stream) {
  const auto tag = TableStreamSourceTag(stream);
  return tag ? std::optional<TDateTime>(tag->stamp) : std::nullopt;
}

// Replaces the rows of the open table by those of the stream. The stream must
// have been written for fields of the same names and types. A stream that is
// truncated, corrupt (a date-time outside the dates included), of another
// version or for other fields raises EDatabaseError and leaves the table as it
// was.
void LoadTableStream(TMemTable& table, std::string_view stream);

}  // namespace zo
