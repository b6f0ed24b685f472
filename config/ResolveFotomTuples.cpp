/*
 * Settles which file a photometry uses, writing it to the photometry's own record and to the
 * caller's results. A photometry that no source of an active insert refers to gets its default
 * file and no result. Otherwise there are three paths: without tuples the default file counts as
 * resolved, with a bound rule the hook is asked source by source, and else the tuples are narrowed
 * down by the current attribute values. Tuple numbers start at 1 and the array at 0, so tuple 3
 * lies in Tuples[2].
 */
#include "config/ResolveFotomTuples.h"

#include <algorithm>
#include <vector>

#include "app/EngineLog.h"
#include "config/LdsInserts.h"
#include "config/LdsLookups.h"

namespace zo {
namespace {

constexpr std::int32_t kAnyValue = 0;
constexpr std::int32_t kNotAvailableCode = -2;

bool IsFotomInUse(TConfigEngine& engine, int fotomIndex) {
  TLdsTables& tables = engine.Tables();
  for (int s = 1; s < tables.Counts.NextSource && s <= kLdsMaxSources; ++s) {
    const TLdsSource& source = tables.Source(s);
    if (source.FotomIndex == fotomIndex && IsInsertActive(engine, source.InsertIndex)) return true;
  }
  return false;
}

TFotomActive FotomEntry(const TLdsTuple& tuple, std::int32_t number) {
  return {tuple.FileName, number, tuple.Factor1, tuple.Factor2, tuple.Factor3};
}

// The text a tuple code stands for in attribute a.
std::string CodeText(const TLdsTables& tables, int a, std::int32_t code) {
  if (code == kAnyValue) return "*";
  if (code == kNotAvailableCode) return "N_A";
  std::string text;
  std::uint8_t flag = 0;
  // A code without a value gives an empty text, which in ByAttributes matches only an attribute
  // whose current value is empty.
  if (!GetAttribValue(tables, a, code, text, flag)) text.clear();
  return text;
}

void ByRule(TConfigEngine& engine, int fotomIndex, int& count, std::span<TFotomActive> results) {
  TLdsTables& tables = engine.Tables();
  bool full = false;
  for (int j = 1; j < tables.Counts.NextSource && j <= kLdsMaxSources; ++j) {
    if (!SourceBelongsToInsert(engine, j, tables.Source(j).InsertIndex)) continue;
    TLdsFotom& fotom = tables.Fotom(fotomIndex);
    // The hook gets a copy of the first tuple; this function writes the table only after the hook
    // succeeds with a tuple number from 1 to kLdsMaxTuples.
    TLdsTuple working = fotom.Tuples[0];
    std::int32_t t = 0;
    if (!engine.Hooks().RunFotomTupleHook(engine, fotomIndex, j, t, working) || t < 1 || t > kLdsMaxTuples)
      continue;
    if (static_cast<std::size_t>(count) >= results.size()) {
      if (!full)
        LogProc("ResolveFotomTuples: tabella fotometrie piena (" + std::to_string(results.size()) +
                "), fotometria " + std::to_string(fotomIndex));
      full = true;
      continue;
    }
    TLdsTuple& chosen = fotom.Tuples[static_cast<std::size_t>(t - 1)];
    chosen = working;
    // Each accepted source overwrites both files, so after several the last one stands.
    fotom.CurrentFile = chosen.FileName;
    fotom.DefaultFile = fotom.CurrentFile;
    fotom.Resolved = 1;
    results[static_cast<std::size_t>(count++)] = FotomEntry(chosen, t);
    // A choice beyond the current count extends it: with TupleCount 2, tuple 5 makes it 5.
    fotom.TupleCount = std::max(fotom.TupleCount, t);
  }
}

void ByAttributes(TConfigEngine& engine, int fotomIndex, int& count, std::span<TFotomActive> results) {
  TLdsTables& tables = engine.Tables();
  TLdsFotom& fotom = tables.Fotom(fotomIndex);
  std::vector<int> candidates;
  for (int k = 1; k <= std::min(fotom.TupleCount, kLdsMaxTuples); ++k) candidates.push_back(k);
  for (int i = 1; i <= std::min(fotom.AttribCount, kLdsMaxFotomAttribs); ++i) {
    const int a = fotom.AttribIndexes[static_cast<std::size_t>(i - 1)];
    if (a < 1 || a > kLdsMaxAttribs) continue;
    const std::string& current = tables.Attrib(a).CurrentValue;
    // Each attribute removes the tuples that contradict it. With the value WW, codes standing for
    // WW, * and OPAL leave tuples 1 and 2; the order is kept, so front() below is the lowest
    // number left.
    std::erase_if(candidates, [&](int k) {
      const std::string text =
          CodeText(tables, a, fotom.Tuples[static_cast<std::size_t>(k - 1)].Codes[static_cast<std::size_t>(i - 1)]);
      return !(text == "*" || text == current || (text == "N_A" && current.empty()));
    });
  }
  count = 1;
  if (candidates.empty()) {
    // No match still counts as one entry, with tuple 0 and no file, while the record falls back to
    // the default file, unresolved.
    fotom.CurrentFile = fotom.DefaultFile;
    fotom.Resolved = 0;
    results[0] = TFotomActive{"", 0, 1.0, 0.0, 0.0};
    return;
  }
  const int k = candidates.front();
  fotom.CurrentFile = fotom.Tuples[static_cast<std::size_t>(k - 1)].FileName;
  fotom.Resolved = 1;
  results[0] = FotomEntry(fotom.Tuples[static_cast<std::size_t>(k - 1)], k);
}

}  // namespace

void ResolveFotomTuples(TConfigEngine& engine, int fotomIndex, int& count, std::span<TFotomActive> results) {
  count = 0;
  std::fill(results.begin(), results.end(), TFotomActive{});
  TLdsTables& tables = engine.Tables();
  // Empty results are refused here because two of the paths below write results[0] without a
  // further test.
  if (fotomIndex < 1 || fotomIndex >= tables.Counts.NextFotom || fotomIndex > kLdsMaxFotoms || results.empty())
    return;
  TLdsFotom& fotom = tables.Fotom(fotomIndex);
  if (!IsFotomInUse(engine, fotomIndex)) {
    fotom.CurrentFile = fotom.DefaultFile;
    fotom.Resolved = 0;
    return;
  }
  if (fotom.TupleCount > 0 && fotom.HookBound == 1) {
    ByRule(engine, fotomIndex, count, results);
  } else if (fotom.TupleCount == 0) {
    fotom.CurrentFile = fotom.DefaultFile;
    fotom.Resolved = 1;
    count = 1;
    results[0] = TFotomActive{fotom.CurrentFile, 0, 1.0, 0.0, 0.0};
  } else {
    ByAttributes(engine, fotomIndex, count, results);
  }
}

}  // namespace zo
