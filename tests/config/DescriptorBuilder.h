#pragma once
// Builds small descriptors straight into the tables, as the compiler would
// leave them, for the engine tests.

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>

#include "config/ConfigEngine.h"

namespace zo::test {

// An engine with its tables allocated.
class AllocatedEngine : public TConfigEngine {
 public:
  AllocatedEngine() { EXPECT_TRUE(LdsAllocTables(*this)); }
};

class DescriptorBuilder {
 public:
  explicit DescriptorBuilder(TConfigEngine& engine) : t_(engine.Tables()) {
    t_.Counts = TLdsCounts{1, 1, 1, 1, 1, 1, 0, 1, 1, 1};
    t_.Header = TLdsHeader{};
    t_.Header.Name = "TEST";
  }

  // An attribute with its values; the current value is the first one.
  int Attrib(const std::string& name, std::initializer_list<std::string> values = {},
             std::uint8_t kind = kAttribList) {
    const int k = t_.Counts.NextAttrib++;
    TLdsAttrib& a = t_.Attrib(k);
    a = TLdsAttrib{};
    a.Index = k;
    a.Name = name;
    a.Kind = kind;
    a.ParentAttrib = -1;
    a.Available = 1;
    a.FirstValue = values.size() ? t_.Counts.NextValue : -1;
    a.ValueCount = static_cast<std::int32_t>(values.size());
    for (const std::string& text : values) t_.Value(t_.Counts.NextValue++) = TLdsValue{text, "", 1};
    if (values.size()) a.CurrentValue = *values.begin();
    return k;
  }

  // An insert without conditions at the origin, unscaled.
  int Insert(const std::string& name) {
    const int k = t_.Counts.NextInsert++;
    TLdsInsert& i = t_.Insert(k);
    i = TLdsInsert{};
    i.Index = k;
    i.Name = name;
    i.Scale = {1.0, 1.0, 1.0};
    i.RotationCount = 1;
    i.Qty = 1.0;
    return k;
  }

  // ONLYIF conditions of an insert (attribute, code list), joined by AND or OR.
  void InsertConditions(int insert, bool all, std::initializer_list<std::pair<int, std::string>> conditions) {
    const int set = t_.Counts.NextInsertCond++;
    TLdsInsertCond& c = t_.InsertCond(set);
    c = TLdsInsertCond{};
    for (TLdsInsertCondition& condition : c.Conds) condition.Attrib = -1;
    int n = 0;
    for (const auto& [attrib, values] : conditions) c.Conds[static_cast<std::size_t>(n++)] = {attrib, values};
    TLdsInsert& i = t_.Insert(insert);
    i.CondSet = set;
    i.CondCount = n;
    i.CondLogic = all ? 1 : 0;
  }

  int Angle(const std::string& name, double rangeMin, double rangeMax, double mapMin, double mapMax) {
    const int k = t_.Counts.NextAngle++;
    TLdsAngle& a = t_.Angle(k);
    a = TLdsAngle{};
    a.Index = k;
    a.Name = name;
    a.RangeMin = rangeMin;
    a.RangeMax = rangeMax;
    a.MapMin = mapMin;
    a.MapMax = mapMax;
    a.ActonCount = 1;
    return k;
  }

  // An ACTON entry of an angle turning an insert about an axis through a point.
  void Acton(int angle, int insert, std::uint8_t axis, TPoint3D point, double factor, double value) {
    TLdsAngle& a = t_.Angle(angle);
    const auto at = static_cast<std::size_t>(a.ActonCount++ - 1);
    a.Targets[at] = insert;
    a.Actons[at] = {value, axis, point};
    a.Factors[at] = factor;
  }

 private:
  TLdsTables& t_;
};

}  // namespace zo::test
