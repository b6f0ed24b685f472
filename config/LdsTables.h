#pragma once
// The tables of the one loaded luminaire descriptor: the header, the ten
// counters and the fixed-capacity record tables, addressed from 1. Every
// accessor checks its record number against the table's capacity and raises
// ELdsRangeError outside it; loops over records in use stop at the counters.
// Loading a descriptor overwrites the records in place; records beyond the
// new counters keep stale content that no reader looks at.

#include <stdexcept>
#include <string>
#include <vector>

#include "config/LdsRecords.h"

namespace zo {

class ELdsRangeError : public std::out_of_range {
 public:
  using std::out_of_range::out_of_range;
};

class TLdsTables {
 public:
  // Every table at its capacity, every record and counter zero.
  TLdsTables();

  TLdsCounts Counts;
  TLdsHeader Header;

  TLdsSource& Source(int k) { return At(sources_, k, "source"); }
  const TLdsSource& Source(int k) const { return At(sources_, k, "source"); }
  TLdsHook& Hook(int k) { return At(hooks_, k, "hook"); }
  const TLdsHook& Hook(int k) const { return At(hooks_, k, "hook"); }
  TLdsFotom& Fotom(int k) { return At(fotoms_, k, "photometry"); }
  const TLdsFotom& Fotom(int k) const { return At(fotoms_, k, "photometry"); }
  TLdsAttrib& Attrib(int k) { return At(attribs_, k, "attribute"); }
  const TLdsAttrib& Attrib(int k) const { return At(attribs_, k, "attribute"); }
  TLdsAttribState& AttribState(int k) { return At(states_, k, "attribute state"); }
  const TLdsAttribState& AttribState(int k) const { return At(states_, k, "attribute state"); }
  TLdsValue& Value(int k) { return At(values_, k, "value"); }
  const TLdsValue& Value(int k) const { return At(values_, k, "value"); }
  TLdsValueCondBlock& CondBlock(int k) { return At(condBlocks_, k, "value-condition block"); }
  const TLdsValueCondBlock& CondBlock(int k) const { return At(condBlocks_, k, "value-condition block"); }
  TLdsInsert& Insert(int k) { return At(inserts_, k, "insert"); }
  const TLdsInsert& Insert(int k) const { return At(inserts_, k, "insert"); }
  TLdsInsertCond& InsertCond(int k) { return At(insertConds_, k, "insert-condition set"); }
  const TLdsInsertCond& InsertCond(int k) const { return At(insertConds_, k, "insert-condition set"); }
  TLdsAngle& Angle(int k) { return At(angles_, k, "angle"); }
  const TLdsAngle& Angle(int k) const { return At(angles_, k, "angle"); }
  TLdsDrawing& Drawing(int k) { return At(drawings_, k, "drawing"); }
  const TLdsDrawing& Drawing(int k) const { return At(drawings_, k, "drawing"); }

  // Value j (1-based) of attribute a: record FirstValue + j - 1.
  TLdsValue& AttribValue(int a, int j) { return Value(Attrib(a).FirstValue + j - 1); }
  const TLdsValue& AttribValue(int a, int j) const { return Value(Attrib(a).FirstValue + j - 1); }

 private:
  template <typename T>
  static T& At(std::vector<T>& table, int k, const char* what) {
    CheckIndex(k, table.size(), what);
    return table[static_cast<std::size_t>(k - 1)];
  }
  template <typename T>
  static const T& At(const std::vector<T>& table, int k, const char* what) {
    CheckIndex(k, table.size(), what);
    return table[static_cast<std::size_t>(k - 1)];
  }
  static void CheckIndex(int k, std::size_t capacity, const char* what);

  std::vector<TLdsSource> sources_;
  std::vector<TLdsHook> hooks_;
  std::vector<TLdsFotom> fotoms_;
  std::vector<TLdsAttrib> attribs_;
  std::vector<TLdsAttribState> states_;
  std::vector<TLdsValue> values_;
  std::vector<TLdsValueCondBlock> condBlocks_;
  std::vector<TLdsInsert> inserts_;
  std::vector<TLdsInsertCond> insertConds_;
  std::vector<TLdsAngle> angles_;
  std::vector<TLdsDrawing> drawings_;
};

}  // namespace zo
