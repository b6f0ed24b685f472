/*
 * Copies named fields of the current row into typed targets, with Next as the single gate that
 * finds each field and remembers the first miss. After a miss nothing more is looked up, so
 * callers can list their reads without testing each one and ask Complete at the end.
 */
#include "photometry/data/RecordFieldReader.h"

#include "platform/Cp1252.h"
#include "platform/Field.h"
#include "platform/MemTable.h"

namespace zo {

const TField* TRecordFieldReader::Next(std::string_view name) {
  if (stopped_) return nullptr;
  const TField* field = dataSet_.FindField(name);
  stopped_ = field == nullptr;
  return field;
}

bool TRecordFieldReader::Text(std::string_view name, std::size_t maxLength, std::string& target) {
  const TField* field = Next(name);
  // The conversion comes before the assignment, so a value that raises leaves the target as it was
  // and does not mark the reader as stopped.
  if (field) target = Utf8Substr(field->AsString(), 0, maxLength);
  return field != nullptr;
}

bool TRecordFieldReader::Integer(std::string_view name, std::int32_t& target) {
  const TField* field = Next(name);
  if (field) target = static_cast<std::int32_t>(field->AsInteger());
  return field != nullptr;
}

bool TRecordFieldReader::Real(std::string_view name, double& target) {
  const TField* field = Next(name);
  if (field) target = field->AsFloat();
  return field != nullptr;
}

bool TRecordFieldReader::Single(std::string_view name, float& target) {
  const TField* field = Next(name);
  if (field) target = static_cast<float>(field->AsFloat());
  return field != nullptr;
}

bool TRecordFieldReader::Date(std::string_view name, TDateTime& target) {
  const TField* field = Next(name);
  if (field) target = field->AsDateTime();
  return field != nullptr;
}

}  // namespace zo
