#pragma once
// Field definitions and the field objects of an open data set. A field reads
// and writes the value of the data set's current record; writing is allowed
// only while the data set edits or inserts a record.

#include <functional>
#include <optional>
#include <string>

#include "platform/FieldType.h"
#include "platform/TextCompare.h"
#include "platform/Variant.h"

namespace zo {

class TMemTable;

// A data field holds a value of the stored row; a calculated one holds what
// the data set's calculation handler works out for the current row.
enum class TFieldKind { Data, Calculated };

struct TFieldDef {
  std::string name;
  TFieldType type = TFieldType::String;
  int size = 0;  // characters of a string field
  TFieldKind kind = TFieldKind::Data;
  // How texts of the field compare, whatever the data set's rule: as the
  // server column they come from compares them. Unset: by the data set's rule.
  std::optional<TTextRule> textRule = std::nullopt;
};

enum class TAutoGenerateValue { None, AutoInc, Default };

class TField {
 public:
  TField(TMemTable& table, int index, const TFieldDef& definition);
  TField(const TField&) = delete;
  TField& operator=(const TField&) = delete;

  const std::string& FieldName() const { return name_; }
  TFieldType DataType() const { return type_; }
  int Size() const { return size_; }
  TFieldKind FieldKind() const { return kind_; }
  bool Calculated() const { return kind_ == TFieldKind::Calculated; }
  const std::optional<TTextRule>& TextRule() const { return textRule_; }
  int Index() const { return index_; }
  TMemTable& DataSet() const { return table_; }

  const TVariant& Value() const;
  bool IsNull() const { return Value().IsNull(); }
  // Null reads as "", 0, False and 0 respectively.
  std::string AsString() const;
  std::int64_t AsInteger() const;
  double AsFloat() const;
  bool AsBoolean() const;
  TDateTime AsDateTime() const;
  // Bytes of a blob or text value (0 for Null).
  std::size_t DataSize() const;

  // The value converted to the field's kind; a failed conversion throws
  // EVariantError and leaves the field unchanged.
  void SetValue(TVariant value);
  // An empty text clears a field that does not hold texts.
  void SetAsString(const std::string& text);
  void Clear() { SetValue(TVariant()); }

  bool readOnly = false;
  std::string defaultExpression;
  TAutoGenerateValue autoGenerateValue = TAutoGenerateValue::None;
  std::function<void(TField&)> onChange;

 private:
  friend class TMemTable;  // redefines an open field (RedefineField)

  TMemTable& table_;
  int index_;
  std::string name_;
  TFieldType type_;
  int size_;
  TFieldKind kind_;
  std::optional<TTextRule> textRule_;
};

}  // namespace zo
