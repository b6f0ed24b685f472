#pragma once
// A descriptor of four attributes made by hand: a list whose values need
// escaping, a module check list, a free text and a measure. Small enough to
// check a document byte by byte, and the engine the reader's fuzzing
// applies documents to.

#include <string>
#include <utility>
#include <vector>

#include "config/ConfigEngine.h"
#include "config/LdsRecords.h"

namespace zo::test {

inline void AddFixtureAttrib(TLdsTables& tables, const std::string& name, TLdsAttribKind kind,
                             const std::vector<std::string>& values, const std::string& current) {
  const int a = tables.Counts.NextAttrib++;
  TLdsAttrib& attrib = tables.Attrib(a);
  attrib.Index = a;
  attrib.Name = name;
  attrib.Kind = kind;
  attrib.CurrentValue = current;
  attrib.FirstValue = tables.Counts.NextValue;
  attrib.ValueCount = static_cast<std::int32_t>(values.size());
  for (const std::string& value : values) tables.Value(tables.Counts.NextValue++).Text = value;
}

// Descriptor "FIX" of line "L1": LINEA (A&B, X<Y, "Q", Città), MODINI,
// NOTA and LUNGHEZZA (100..5600).
inline void LoadFixtureDescriptor(TConfigEngine& engine) {
  TLdsTables& tables = engine.Tables();
  tables = TLdsTables();
  tables.Counts.NextAttrib = 1;
  tables.Counts.NextValue = 1;
  tables.Header.Name = "FIX";
  tables.Header.Description = "Fixture & co";
  tables.Header.TDescription = -1;
  AddFixtureAttrib(tables, "LINEA", kAttribListino, {"A&B", "X<Y", "\"Q\"", "Citt\xC3\xA0"}, "A&B");
  AddFixtureAttrib(tables, "MODINI", kAttribTesto, {}, "10W-a 20W-b");
  AddFixtureAttrib(tables, "NOTA", kAttribTesto, {}, "");
  AddFixtureAttrib(tables, "LUNGHEZZA", kAttribMisura, {}, "1120");
  // A measure takes whole numbers within its limits, as a compiled one has them.
  tables.Attrib(tables.Counts.NextAttrib - 1).MinValue = 100;
  tables.Attrib(tables.Counts.NextAttrib - 1).MaxValue = 5600;
  engine.Composition.Line = "L1";
}

}  // namespace zo::test
