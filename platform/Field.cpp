/*
 * Gives typed access to one column of a table's current record. The field object keeps no value of
 * its own: reads ask the table by the field's index and writes go back through it the same way.
 */
#include "platform/Field.h"

#include "platform/MemTable.h"

namespace zo {

TField::TField(TMemTable& table, int index, const TFieldDef& definition)
    : table_(table), index_(index), name_(definition.name), type_(definition.type),
      size_(definition.size), kind_(definition.kind),
      textRule_(definition.textRule) {}

const TVariant& TField::Value() const { return table_.CurrentValue(index_); }

std::string TField::AsString() const { return Value().AsString(); }

std::int64_t TField::AsInteger() const { return IsNull() ? 0 : Value().AsInteger(); }

double TField::AsFloat() const { return IsNull() ? 0 : Value().AsFloat(); }

bool TField::AsBoolean() const { return !IsNull() && Value().AsBoolean(); }

TDateTime TField::AsDateTime() const { return IsNull() ? TDateTime{} : Value().AsDateTime(); }

std::size_t TField::DataSize() const {
  const TVariant& value = Value();
  switch (value.Type()) {
    case TVarType::String: return value.String().size();
    case TVarType::Blob: return value.Blob().size();
    default: return 0;
  }
}

void TField::SetValue(TVariant value) { table_.SetCurrentValue(index_, std::move(value)); }

void TField::SetAsString(const std::string& text) {
  // The any-kind types need their own test because StorageTypeOf gives Null for them. For those,
  // as for text and blob fields, "" is passed on as a value, while an Integer or Date field
  // becomes Null.
  if (text.empty() && StorageTypeOf(type_) != TVarType::String && StorageTypeOf(type_) != TVarType::Blob &&
      !HoldsValuesOfAnyKind(type_))
    Clear();
  else
    SetValue(text);
}

}  // namespace zo
