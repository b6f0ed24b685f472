#include "platform/TableStream.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <functional>
#include <utility>
#include <vector>

#include "platform/Crc32.h"
#include "platform/DatabaseError.h"
#include "platform/FieldType.h"
#include "platform/FilePath.h"
#include "platform/LargeBlock.h"
#include "platform/MemTable.h"

namespace zo {
namespace {

constexpr char kMagic[8] = {'Z', 'O', 'M', 'E', 'M', 'T', 'B', 'L'};
constexpr std::uint32_t kVersion = 3;

// The tags follow the order of TVarType; a date-time with microseconds after
// its millisecond has a tag of its own, so that streams without any read as before.
// A date-time that names an instant (with its UTC offset) has one too.
enum TTag : std::uint8_t {
  kNull, kBoolean, kInteger, kFloat, kString, kDateTime, kBlob, kMicroDateTime, kZonedDateTime,
  kEndlessDateTime  // a byte: 1 'infinity', 0 '-infinity'
};
constexpr int kMaxUtcOffset = 86400;
static_assert(static_cast<int>(TVarType::Blob) == kBlob && static_cast<int>(TVarType::String) == kString);

// Hands the stream to its sink in pieces of a huge page, each added to the
// checksum as it goes: a stream of a big table is never held whole, and the
// piece's buffer costs one page fault rather than one per 4 kB.
class TWriter {
 public:
  using TSink = std::function<void(std::string_view)>;
  explicit TWriter(const TSink& sink) : sink_(sink), buffer_(AllocateWarmLargeBlock(kPieceBytes)) {}

  void Bytes(const void* data, std::size_t size) {
    const char* bytes = static_cast<const char*>(data);
    while (size > kPieceBytes - used_) {
      const std::size_t taken = kPieceBytes - used_;
      std::memcpy(buffer_.get() + used_, bytes, taken);
      used_ = kPieceBytes;
      bytes += taken;
      size -= taken;
      Flush();
    }
    std::memcpy(buffer_.get() + used_, bytes, size);
    used_ += size;
  }
  void Byte(std::uint8_t value) {
    *Room(1) = static_cast<char>(value);
    used_ += 1;
  }
  // An unsigned value in its `Size` low bytes, least significant first: on a
  // little-endian machine those are the bytes of the value as it is held.
  template <int Size>
  void UInt(std::uint64_t value) {
    char* const at = Room(Size);
    if constexpr (std::endian::native == std::endian::little) {
      std::memcpy(at, &value, Size);
    } else {
      for (int i = 0; i < Size; ++i) at[i] = static_cast<char>(value >> (8 * i));
    }
    used_ += Size;
  }
  void Double(double value) { UInt<8>(std::bit_cast<std::uint64_t>(value)); }
  void Text(std::string_view text) {
    UInt<4>(text.size());
    Bytes(text.data(), text.size());
  }
  // Ends the stream with the checksum of every byte before it.
  void Finish() {
    Flush();
    UInt<4>(checksum_);
    sink_(Piece());
    used_ = 0;
  }

 private:
  static constexpr std::size_t kPieceBytes = kHugePageSize;

  std::string_view Piece() const { return {buffer_.get(), used_}; }
  // Where the next `size` bytes go, the piece handed on first when they do not fit.
  char* Room(std::size_t size) {
    if (kPieceBytes - used_ < size) Flush();
    return buffer_.get() + used_;
  }
  void Flush() {
    checksum_ = Crc32(checksum_, Piece());
    sink_(Piece());
    used_ = 0;
  }

  const TSink& sink_;
  TLargeBlock buffer_;
  std::size_t used_ = 0;
  std::uint32_t checksum_ = 0;
};

class TReader {
 public:
  explicit TReader(std::string_view data) : data_(data) {}
  std::uint64_t UInt(int bytes) {
    Require(bytes);
    std::uint64_t value = 0;
    for (int i = 0; i < bytes; ++i) value |= static_cast<std::uint64_t>(static_cast<std::uint8_t>(data_[pos_ + i])) << (8 * i);
    pos_ += bytes;
    return value;
  }
  double Double() { return std::bit_cast<double>(UInt(8)); }
  std::string_view Bytes(std::size_t size) {
    Require(size);
    const std::string_view bytes = data_.substr(pos_, size);
    pos_ += size;
    return bytes;
  }
  std::string Text() { return std::string(Bytes(UInt(4))); }
  bool AtEnd() const { return pos_ == data_.size(); }

 private:
  void Require(std::size_t size) const {
    if (data_.size() - pos_ < size) throw EDatabaseError("Cache stream is truncated");
  }
  std::string_view data_;
  std::size_t pos_ = 0;
};

std::uint32_t Checksum(std::string_view bytes) { return Crc32(0, bytes); }

void WriteValue(TWriter& writer, const TRowValues& row, std::size_t field) {
  const TValueCell& cell = row.Cell(field);
  if (cell.Type() == TVarType::DateTime) {
    const TDateTime dateTime = row.DateTime(field);
    if (std::isinf(dateTime.days)) {
      writer.Byte(kEndlessDateTime);
      writer.Byte(dateTime.days > 0 ? 1 : 0);
    } else if (dateTime.utcOffset != kNoUtcOffset) {
      writer.Byte(kZonedDateTime);
      writer.Double(dateTime.days);
      writer.UInt<2>(static_cast<std::uint64_t>(dateTime.microsecond));
      writer.UInt<4>(static_cast<std::uint32_t>(dateTime.utcOffset));
    } else if (dateTime.microsecond != 0) {
      writer.Byte(kMicroDateTime);
      writer.Double(dateTime.days);
      writer.UInt<2>(static_cast<std::uint64_t>(dateTime.microsecond));
    } else {
      writer.Byte(kDateTime);
      writer.Double(dateTime.days);
    }
    return;
  }
  writer.Byte(static_cast<std::uint8_t>(cell.Type()));
  switch (cell.Type()) {
    case TVarType::Null: break;
    case TVarType::Boolean: writer.Byte(cell.Boolean() ? 1 : 0); break;
    case TVarType::Integer: writer.UInt<8>(static_cast<std::uint64_t>(cell.Integer())); break;
    case TVarType::Float: writer.Double(cell.Float()); break;
    case TVarType::DateTime: break;  // written above
    case TVarType::String:
    case TVarType::Blob: writer.Text(row.Bytes(field)); break;
  }
}

// Reads one value into the row; the stream was checked before.
void ReadValue(TReader& reader, TRowBuilder& row, std::size_t field) {
  switch (reader.UInt(1)) {
    case kNull: row.SetNull(field); break;
    case kBoolean: row.SetBoolean(field, reader.UInt(1) != 0); break;
    case kInteger: row.SetInteger(field, static_cast<std::int64_t>(reader.UInt(8))); break;
    case kFloat: row.SetFloat(field, reader.Double()); break;
    case kString: row.SetText(field, reader.Bytes(reader.UInt(4))); break;
    case kDateTime: row.SetDateTime(field, TDateTime{reader.Double()}); break;
    case kMicroDateTime: {
      const double days = reader.Double();
      row.SetDateTime(field, {days, static_cast<int>(reader.UInt(2))});
      break;
    }
    case kZonedDateTime: {
      const double days = reader.Double();
      const auto microsecond = static_cast<int>(reader.UInt(2));
      row.SetDateTime(field, {days, microsecond, static_cast<std::int32_t>(reader.UInt(4))});
      break;
    }
    case kEndlessDateTime: row.SetDateTime(field, reader.UInt(1) != 0 ? kEndlessFuture : kEndlessPast); break;
    case kBlob: row.SetBlob(field, reader.Bytes(reader.UInt(4))); break;
    default: throw EDatabaseError("Cache stream holds an unknown value tag");
  }
}

// Steps over one value after checking it is of the field's kind (or Null;
// any kind for a field of no one kind) and, for a date-time, a date.
void SkipValue(TReader& reader, TVarType kind) {
  const auto tag = static_cast<std::uint8_t>(reader.UInt(1));
  if (tag > kEndlessDateTime) throw EDatabaseError("Cache stream holds an unknown value tag");
  const TVarType tagKind = tag == kMicroDateTime || tag == kZonedDateTime || tag == kEndlessDateTime
                               ? TVarType::DateTime
                               : static_cast<TVarType>(tag);
  if (tag != kNull && kind != TVarType::Null && tagKind != kind)
    throw EDatabaseError("Cache stream holds a value of another kind");
  switch (tag) {
    case kNull: break;
    case kBoolean: reader.Bytes(1); break;
    case kInteger:
    case kFloat: reader.Bytes(8); break;
    case kDateTime:
      if (!IsValidDateTime({reader.Double()})) throw EDatabaseError("Cache stream holds a date-time outside the dates");
      break;
    case kMicroDateTime:
      if (!IsValidDateTime({reader.Double()}) || reader.UInt(2) > 999)
        throw EDatabaseError("Cache stream holds a date-time outside the dates");
      break;
    case kZonedDateTime: {
      if (!IsValidDateTime({reader.Double()}) || reader.UInt(2) > 999)
        throw EDatabaseError("Cache stream holds a date-time outside the dates");
      const auto offset = static_cast<std::int32_t>(reader.UInt(4));
      if (offset <= -kMaxUtcOffset || offset >= kMaxUtcOffset)
        throw EDatabaseError("Cache stream holds a date-time outside the dates");
      break;
    }
    case kEndlessDateTime:
      if (reader.UInt(1) > 1) throw EDatabaseError("Cache stream holds a date-time outside the dates");
      break;
    case kString:
    case kBlob: reader.Bytes(reader.UInt(4)); break;
  }
}

// The fields whose values the rows hold: calculated ones are worked out again
// after a load.
std::vector<const TField*> StoredFields(const TMemTable& table) {
  std::vector<const TField*> fields;
  for (int i = 0; i < table.FieldCount(); ++i)
    if (!table.Fields(i).Calculated()) fields.push_back(&table.Fields(i));
  return fields;
}

}  // namespace

TTableStreamSource TableStreamSourceOf(const TMemTable& table) {
  TTableStreamSource source{{}, table.SnapshotRows()};
  for (const TField* field : StoredFields(table))
    source.columns.push_back(
        {field->FieldName(), FieldTypeName(field->DataType()), field->Size(), static_cast<std::size_t>(field->Index())});
  return source;
}

void WriteTableStream(const TTableStreamSource& source, TDateTime sourceStamp, std::uint64_t sourceKey,
                      const std::function<void(std::string_view)>& sink) {
  TWriter writer(sink);
  writer.Bytes(kMagic, sizeof kMagic);
  writer.UInt<4>(kVersion);
  writer.Double(sourceStamp.days);
  writer.UInt<8>(sourceKey);
  writer.UInt<4>(source.columns.size());
  for (const TTableStreamSource::TColumn& column : source.columns) {
    writer.Text(column.name);
    writer.Text(column.typeName);
    writer.UInt<4>(static_cast<std::uint32_t>(column.size));
  }
  const TMemTable::TRowsSnapshot& rows = source.rows;
  writer.UInt<8>(rows.size());
  for (std::size_t r = 0; r < rows.size(); ++r)
    for (const TTableStreamSource::TColumn& column : source.columns) WriteValue(writer, rows[r], column.cell);
  writer.Finish();
}

std::string SaveTableStream(const TTableStreamSource& source, TDateTime sourceStamp, std::uint64_t sourceKey) {
  std::string stream;
  WriteTableStream(source, sourceStamp, sourceKey, [&stream](std::string_view piece) { stream += piece; });
  return stream;
}

std::string SaveTableStream(const TMemTable& table, TDateTime sourceStamp, std::uint64_t sourceKey) {
  return SaveTableStream(TableStreamSourceOf(table), sourceStamp, sourceKey);
}

std::optional<TTableStreamSourceTag> TableStreamSourceTag(std::string_view stream) {
  static_assert(kTableStreamHeaderSize == sizeof kMagic + 4 + 8 + 8);
  if (stream.size() < kTableStreamHeaderSize ||
      stream.substr(0, sizeof kMagic) != std::string_view(kMagic, sizeof kMagic))
    return std::nullopt;
  TReader reader(stream.substr(sizeof kMagic, kTableStreamHeaderSize - sizeof kMagic));
  if (reader.UInt(4) != kVersion) return std::nullopt;
  const TDateTime stamp{reader.Double()};
  return TTableStreamSourceTag{stamp, reader.UInt(8)};
}

void LoadTableStream(TMemTable& table, std::string_view data) {
  if (data.size() < sizeof kMagic + 4 || std::memcmp(data.data(), kMagic, sizeof kMagic) != 0)
    throw EDatabaseError("Not a table cache stream");
  const std::string_view body(data.data(), data.size() - 4);
  if (TReader(data.substr(body.size())).UInt(4) != Checksum(body))
    throw EDatabaseError("Cache stream checksum does not match");
  TReader reader(body);
  reader.Bytes(sizeof kMagic);
  if (reader.UInt(4) != kVersion) throw EDatabaseError("Cache stream version is not supported");
  reader.Double();  // the source stamp and key, which the caller compares
  reader.UInt(8);
  const std::vector<const TField*> fields = StoredFields(table);
  if (reader.UInt(4) != fields.size()) throw EDatabaseError("Cache stream was written for other fields");
  for (const TField* field : fields) {
    const std::string name = reader.Text();
    const std::string type = reader.Text();
    reader.UInt(4);
    if (!EqualsIgnoringCase(name, field->FieldName()) || type != FieldTypeName(field->DataType()))
      throw EDatabaseError("Cache stream was written for other fields");
  }
  const std::uint64_t rowCount = reader.UInt(8);
  // Every value is checked before the first row changes, so that the rows
  // can then be read straight into the table.
  std::vector<TVarType> kinds;
  for (const TField* field : fields) kinds.push_back(StorageTypeOf(field->DataType()));
  TReader check = reader;
  for (std::uint64_t r = 0; r < rowCount; ++r)
    for (const TVarType kind : kinds) SkipValue(check, kind);
  if (!check.AtEnd()) throw EDatabaseError("Cache stream has bytes after its rows");
  table.ReplaceAllRows(static_cast<std::size_t>(rowCount), [&reader, &fields](TRowBuilder& row) {
    for (const TField* field : fields) ReadValue(reader, row, static_cast<std::size_t>(field->Index()));
  });
}

}  // namespace zo
