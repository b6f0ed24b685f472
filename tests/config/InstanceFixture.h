#pragma once
// Light sources and photometries added to a descriptor built by
// DescriptorBuilder, for the instance tests.

#include <initializer_list>
#include <string>

#include "config/LdsTables.h"

namespace zo::test {

// A source on an insert at a position (mm) emitting along a direction.
inline int AddSource(TLdsTables& t, int insert, TPoint3D position, TPoint3D direction, int fotom = 0) {
  if (t.Counts.NextSource < 1) t.Counts.NextSource = 1;
  const int k = t.Counts.NextSource++;
  TLdsSource& s = t.Source(k);
  s = TLdsSource{};
  s.Index = k;
  s.InsertIndex = insert;
  s.Position = position;
  s.FluxDirection = direction;
  s.FotomIndex = fotom;
  return k;
}

// A photometry with its default file and influencing attributes.
inline int AddFotom(TLdsTables& t, const std::string& name, const std::string& defaultFile,
                    std::initializer_list<int> attribs = {}) {
  if (t.Counts.NextFotom < 1) t.Counts.NextFotom = 1;
  const int k = t.Counts.NextFotom++;
  TLdsFotom& f = t.Fotom(k);
  f = TLdsFotom{};
  f.Index = k;
  f.Name = name;
  f.DefaultFile = defaultFile;
  for (int a : attribs) f.AttribIndexes[static_cast<std::size_t>(f.AttribCount++)] = a;
  return k;
}

// A tuple: one code per influencing attribute (0 "*", -2 "N_A", else a value number).
inline int AddTuple(TLdsTables& t, int fotom, std::initializer_list<int> codes, const std::string& file,
                    double f1 = 1.0, double f2 = 0.0, double f3 = 0.0) {
  TLdsFotom& f = t.Fotom(fotom);
  TLdsTuple& tuple = f.Tuples[static_cast<std::size_t>(f.TupleCount++)];
  tuple = TLdsTuple{};
  int i = 0;
  for (int code : codes) tuple.Codes[static_cast<std::size_t>(i++)] = code;
  tuple.FileName = file;
  tuple.Factor1 = f1;
  tuple.Factor2 = f2;
  tuple.Factor3 = f3;
  return f.TupleCount;
}

}  // namespace zo::test
