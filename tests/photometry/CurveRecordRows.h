#pragma once
// A stored curve record held in memory as the loader reads its rows: the
// curve row's fields, the section rows in order, lookups that answer their
// keys.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "photometry/CurveRows.h"

namespace zo::test {

class TRecordRow final : public TCurveRow {
 public:
  explicit TRecordRow(std::map<std::string, TVariant, std::less<>> fields) : fields_(std::move(fields)) {}
  std::optional<TVariant> Field(std::string_view name) const override {
    const auto it = fields_.find(name);
    return it == fields_.end() ? std::nullopt : std::optional<TVariant>(it->second);
  }

 private:
  std::map<std::string, TVariant, std::less<>> fields_;
};

class TRecordSections final : public TCurveSectionRows {
 public:
  explicit TRecordSections(std::vector<TRecordRow> rows) : rows_(std::move(rows)) {}
  std::optional<TVariant> Field(std::string_view name) const override { return rows_.at(at_).Field(name); }
  bool SelectCurve(const TVariant&) override {
    at_ = 0;
    return !rows_.empty();
  }
  bool Next() override { return ++at_ < rows_.size(); }
  void WriteFields(const std::vector<std::pair<std::string, TVariant>>&) override {}

 private:
  std::vector<TRecordRow> rows_;
  std::size_t at_ = 0;
};

// The luminaire type and the symmetry kind are their own keys.
class TKeysAreValues final : public TCurveLookups {
 public:
  std::optional<std::int64_t> LuminaireType(const TVariant& key) override { return key.AsInteger(); }
  std::optional<std::int64_t> SymmetryKind(const TVariant& key) override { return key.AsInteger(); }
};

}  // namespace zo::test
