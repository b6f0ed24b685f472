/*
 * Turns the active sources of the configuration tables into numbered EULUMDAT files and fills the
 * matching source and lamp records of the export context. WriteSourceEulumdatFiles drives the
 * work: it resolves each photometry once, hands out the number, and lets ExportSource gather
 * product codes, coefficients and a lamp. TakeLamp has to put the lamp into the context before
 * WriteSource runs, because WriteSource reads the lamp code from there. A TSourceRun carries the
 * state of one number through what may be several writes, while the watts and flux of all sources
 * add up in one TTotals that becomes the total texts at the end.
 */
#include "export/WriteSourceEulumdatFiles.h"

#include <algorithm>
#include <cmath>

#include "app/EngineLog.h"
#include "config/ConfigEngine.h"
#include "config/LdsInserts.h"
#include "config/LdsTables.h"
#include "config/MatchCodeList.h"
#include "config/ResolveFotomTuples.h"
#include "export/ExportContext.h"
#include "export/ExportLog.h"
#include "export/ExportMainForm.h"
#include "export/ExportPhotometry.h"
#include "export/UpdateCompositionExtents.h"
#include "export/WriteEulumdatFile.h"
#include "platform/Cp1252.h"
#include "platform/NumberFormat.h"

namespace zo {

namespace {

// Serves two checks: a coefficient below it counts as 1.0, and a total below it gives an empty
// text.
constexpr double kNoValue = 1e-5;
constexpr std::size_t kTextLimit = 50;

// The placeholders count as no choice, just like an empty value, so callers pass over such an
// attribute instead of looking its value up.
bool IsNoSource(const std::string& value) {
  return value.empty() || value == "NESSUNO" || value == "NESSUNA" || value == "N_A";
}

// Changes ASCII letters only, so the result does not depend on the locale and the bytes of other
// characters stay as they are.
std::string UpperCode(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return text;
}

bool EndsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

void AddCodeOnce(std::vector<std::string>& codes, const std::string& code) {
  if (std::find(codes.begin(), codes.end(), code) == codes.end()) codes.push_back(code);
}

// Attribute numbers start at 1 and NextAttrib is one past the last used one. The second bound
// keeps a number inside the table's fixed capacity even when the counter has run beyond it.
bool AttribInTable(const TLdsTables& tables, int a) {
  return a >= 1 && a < tables.Counts.NextAttrib && a <= kLdsMaxAttribs;
}

// At most two decimals, no trailing zeros, "." as separator.
std::string TotalText(double value) {
  // Negative totals end here too. Above the limit the point written by FormatFixed stops the
  // removal of zeros, so 100 goes from "100.00" over "100." to "100", and 12.5 becomes "12.5". A
  // small value such as 0.001 still gives "0".
  if (value < kNoValue) return {};
  std::string text = FormatFixed(value, 2);
  text.erase(text.find_last_not_of('0') + 1);
  if (text.back() == '.') text.pop_back();
  return text;
}

// State of one export number. It outlives a single write because a source with several lamp
// attributes writes the same number repeatedly.
struct TSourceRun {
  TExportContext& Context;
  TLdsTables& Tables;
  int Number = 0;            // the source's export number n
  double Coefficient = 1.0;  // intensity coefficient handed to the writer
  double RotationB = 0.0;
  // Set after every attempt, also one the writer refused. A refused source therefore keeps its
  // number and its record with the failure text, and ExportSource does not go on to its fallback
  // search.
  bool Written = false;
  // What the last file of this number added to the totals, taken back when
  // the number is written again so the totals hold each source once.
  double Watts = 0.0;
  double Flux = 0.0;
};

struct TTotals {
  double Watts = 0.0;
  double Flux = 0.0;
};

// Writes the file of source n with the lamp already in Lamps[n].
void WriteSource(TSourceRun& run, const std::vector<std::string>& codes, const std::string& curveCode,
                 TTotals& totals) {
  TExportContext& context = run.Context;
  const int n = run.Number;
  const std::string fileName = "SOURCE_" + std::to_string(n) + ".LDT";
  const std::string filePath = context.Env.Folders.Temp + fileName;
  const std::string lampCode = context.Lamp(n).Code;
  TExportSource& record = context.Source(n);
  // The lookup gets a copy, so the caller's list is unchanged when the same source is written
  // again; the copy as it stands after the lookup goes into the record.
  std::vector<std::string> searched = codes;
  TProductPhotometryHeader header;
  TEulumdatSources sources = context.Env.Photometry->EulumdatSources(searched, curveCode, lampCode, header);
  UpdateCompositionExtents(context);
  sources.CompositionExtentX = context.CompositionExtentX;
  sources.CompositionExtentY = context.CompositionExtentY;
  sources.QuarterTurned = context.QuarterTurned;
  sources.RuleBased = run.Tables.Header.RuleBased != 0;
  TEulumdatTotals written;
  const int result = WriteEulumdatFile(sources, curveCode, fileName, filePath, run.Coefficient,
                                       context.BodyCoefficient, 0.0, run.RotationB, written);
  // A source without its file has no light: whatever kept the file from
  // being written (a folder that takes no file, a curve that does not load),
  // such a luminaire must not be delivered as if whole.
  record.FileFailure.clear();
  // A failure does not end the function: the record and the totals below are still filled with the
  // figures the writer returned.
  if (result != kLdtWritten) {
    context.ExportFailed = true;
    record.FileFailure = result == kLdtFileError ? "cannot write " + filePath
                                                 : "curve " + curveCode + " refused, result " + std::to_string(result) +
                                                       " (" + written.Failure + "), " + fileName + " not written";
    const std::string line = "WriteEulumdatFile: " + record.FileFailure;
    AddExportLogLine(line);
    LogProc(line);
  }

  record.ProductCodes = searched;
  // The texts are cut for the record only; the writer has already used them at full length.
  record.CurveCode = Utf8Substr(curveCode, 0, kTextLimit);
  record.FileName = Utf8Substr(fileName, 0, kTextLimit);
  record.FilePath = filePath;  // a path cut short names another file
  record.LampCode = Utf8Substr(lampCode, 0, kTextLimit);
  record.Coefficient = run.Coefficient;
  record.RotationA = 0.0;
  record.RotationB = run.RotationB;
  record.Watts = written.Watts;
  record.Flux = written.Flux;
  record.LampCount = written.LampCount;
  record.Photometry = header;
  record.Photometry.LampCount = 1;
  // The header keeps a single lamp entry and the number of lamps goes into that entry: two lamps
  // give LampCount 1 and LampNumber 2.
  record.Photometry.LampEntries[0].LampNumber = written.LampCount;

  // Adds only the difference to the previous write of this number. If a first lamp gave 36 W and a
  // second gives 20 W, the total grows by 36 and then by -16, which leaves 20.
  totals.Watts += written.Watts - run.Watts;
  totals.Flux += written.Flux - run.Flux;
  run.Watts = written.Watts;
  run.Flux = written.Flux;
  run.Written = true;
}

// Reads the lamp into Lamps[n]; false when the lamp tables lack it.
bool TakeLamp(TSourceRun& run, const std::string& lampCode) {
  // Read into a local first, so a lamp that is not found leaves the record in Lamps[n] untouched.
  TLampRecord lamp;
  if (!run.Context.Env.Photometry->ReadLamp(lampCode, lamp)) return false;
  run.Context.Lamp(run.Number) = lamp;
  return true;
}

// matchedTuple: the tuple the attributes chose for a photometry without a
// tuple rule (0 for none).
void ExportSource(TSourceRun& run, int s, std::int32_t matchedTuple, TTotals& totals) {
  TExportContext& context = run.Context;
  TLdsTables& tables = run.Tables;
  const TLdsSource& source = tables.Source(s);
  const int p = source.FotomIndex;
  TLdsFotom& fotom = tables.Fotom(p);
  // Decides the whole path: with a tuple rule the curve comes from the tuple and the lamp from the
  // insert, otherwise the curve is the photometry's current file and the lamps come from its
  // attributes.
  const bool tupleMode = fotom.HookBound == 1;

  // The tuple in force for this source: chosen per source by the rule, else by the attributes.
  const std::int32_t tupleNumber = tupleMode ? source.TupleNumber : matchedTuple;
  // Tuple numbers start at 1 while the array starts at 0. The number 0, or one past the count or
  // the capacity, means no tuple, which leaves the rotation at 0.
  const TLdsTuple* tuple =
      tupleNumber >= 1 && tupleNumber <= std::min(fotom.TupleCount, kLdsMaxTuples)
          ? &fotom.Tuples[static_cast<std::size_t>(tupleNumber - 1)]
          : nullptr;
  run.RotationB = tuple ? tuple->Factor3 : 0.0;

  std::vector<std::string> codes;
  std::vector<int> used;
  CollectInsertCodes(context, s, source.InsertIndex, used, codes);
  const TExportMainForm* form = InstalledExportMainForm();
  // The main body's code stands in only when the insert gave none, so this has to come before the
  // suffix codes below, which would make the list non-empty.
  if (codes.empty() && form) codes.push_back(form->MainBodyCode);

  const std::string name = UpperCode(fotom.Name);
  if (EndsWith(name, "_UP")) AddCodeOnce(codes, "UP");
  // Either spelling adds both codes, so a name ending in "_dw" is searched under "DOWN" as well as
  // "DW".
  if (EndsWith(name, "_DOWN") || EndsWith(name, "_DW")) {
    AddCodeOnce(codes, "DOWN");
    AddCodeOnce(codes, "DW");
  }
  const int influencing = std::min(fotom.AttribCount, kLdsMaxFotomAttribs);
  const auto attribAt = [&](int k) { return fotom.AttribIndexes[static_cast<std::size_t>(k)]; };
  if (!tupleMode) {
    // Shares the used list with CollectInsertCodes, so an attribute whose value came in through an
    // insert condition is not added a second time.
    for (int k = 0; k < influencing; ++k) AddDeviceCode(context, attribAt(k), used, codes);
    for (int k = 0; k < influencing; ++k) {
      const int a = attribAt(k);
      if (!AttribInTable(tables, a)) continue;
      const TLdsAttrib& attrib = tables.Attrib(a);
      const std::string& value = attrib.CurrentValue;
      // The attribute named by OnlyIfAttrib supplies the line, which forms the product code
      // together with the part of the colour value after its first character. If that attribute
      // number is outside the table the line is empty and the code starts with the point.
      if (attrib.Kind == kAttribColore && a > 1 && !IsNoSource(value)) {
        const int e = attrib.OnlyIfAttrib;
        const std::string line = AttribInTable(tables, e) ? tables.Attrib(e).CurrentValue : std::string();
        AddCodeOnce(codes, line + "." + Utf8Substr(value, 1, 2));
        // A pair that is not found leaves the coefficient as it was; one found at practically zero
        // counts as 1.0, so it does not scale the light away.
        if (const auto found = context.Env.Photometry->Coefficient(line, value))
          run.Coefficient = *found < kNoValue ? 1.0 : *found;
      } else if (attrib.Kind == kAttribStruttura) {
        if (const auto found = context.Env.Photometry->Coefficient(value, "000"))
          context.BodyCoefficient = *found < kNoValue ? 1.0 : *found;
      }
    }
    // A separate pass after the one above, because WriteSource reads both coefficients and the
    // code list, which must be complete whatever the order of the attributes. With several lamp
    // attributes each one writes the same file name again, and the last lamp read decides the
    // record.
    for (int k = 0; k < influencing; ++k) {
      const int a = attribAt(k);
      if (!AttribInTable(tables, a) || tables.Attrib(a).Kind != kAttribSorgente) continue;
      const std::string lampCode = tables.Attrib(a).CurrentValue;
      if (!IsNoSource(lampCode) && TakeLamp(run, lampCode)) WriteSource(run, codes, fotom.CurrentFile, totals);
    }
  } else {
    const std::string& lampCode = tables.Insert(source.InsertIndex).Lamp;
    if (tuple && !IsNoSource(lampCode) && TakeLamp(run, lampCode)) WriteSource(run, codes, tuple->FileName, totals);
  }

  // Fallback when no lamp was found on the normal path, including a tuple rule without a tuple in
  // force. It searches all lamp attributes of the table, not just those influencing the
  // photometry, and uses the photometry's current file. The loop does not stop at the first hit,
  // so here too the last lamp found stays.
  if (!run.Written) {
    for (int a = 1; a < tables.Counts.NextAttrib && a <= kLdsMaxAttribs; ++a) {
      const TLdsAttrib& attrib = tables.Attrib(a);
      if (attrib.Kind != kAttribSorgente || IsNoSource(attrib.CurrentValue)) continue;
      if (TakeLamp(run, attrib.CurrentValue)) WriteSource(run, codes, fotom.CurrentFile, totals);
    }
  }
}

}  // namespace

// The used list tracks attribute numbers, not values: two attributes with the same four-character
// value both add it.
void AddDeviceCode(TExportContext& context, int attribute, std::vector<int>& used, std::vector<std::string>& codes) {
  const TLdsTables& tables = context.Env.Engine->Tables();
  if (!AttribInTable(tables, attribute)) return;
  const TLdsAttrib& attrib = tables.Attrib(attribute);
  if (attrib.Kind != kAttribListino || attrib.Name.find("APPARECC") == std::string::npos) return;
  if (std::find(used.begin(), used.end(), attribute) != used.end()) return;
  const std::string& value = attrib.CurrentValue;
  if (Utf8Length(value) != 4 || IsNoSource(value)) return;
  codes.push_back(value);
  used.push_back(attribute);
}

void CollectInsertCodes(TExportContext& context, int source, int insert, std::vector<int>& used,
                        std::vector<std::string>& codes) {
  const TLdsTables& tables = context.Env.Engine->Tables();
  // An insert or photometry number outside its table returns with both lists unchanged.
  if (insert < 1 || insert >= tables.Counts.NextInsert || insert > kLdsMaxInserts) return;
  const int p = tables.Source(source).FotomIndex;
  if (p < 1 || p >= tables.Counts.NextFotom || p > kLdsMaxFotoms) return;
  const TLdsInsert& record = tables.Insert(insert);
  if (tables.Fotom(p).HookBound == 1) {
    // The insert's own code replaces whatever the caller had gathered; with an empty code the list
    // ends up empty, and ExportSource then falls back to the main body's code.
    used.clear();
    codes.clear();
    if (!record.Code.empty()) codes.push_back(record.Code);
    return;
  }
  const bool all = record.CondLogic == 1;
  for (int k = 1; k <= std::min(record.CondCount, kLdsMaxInsertCondCount); ++k) {
    std::int32_t a = 0;
    std::string values;
    GetInsertCondition(tables, insert, k, a, values);
    bool match = false;
    if (AttribInTable(tables, a)) {
      // The shortened copy serves the comparison only; the code added below is taken from the full
      // value.
      std::string current = CutLdsText(tables.Attrib(a).CurrentValue, 20);
      // An attribute without a value matches only a list that names "N_A".
      if (current.empty() && values.find("N_A") != std::string::npos) current = "N_A";
      match = MatchCodeList(current, values);
    }
    if (match) {
      const TLdsAttrib& attrib = tables.Attrib(a);
      const std::string& value = attrib.CurrentValue;
      if (attrib.Kind == kAttribListino && std::find(used.begin(), used.end(), a) == used.end() &&
          Utf8Length(value) == 4 && value != "NESSUNO" && value != "NESSUNA") {
        codes.push_back(value);
        used.push_back(a);
      }
    }
    // When all conditions must hold, the first that fails ends the search, and codes added before
    // it stay. Otherwise the first that holds ends it. For conditions that give no, yes, yes, the
    // first way stops at once with no code, the second stops at the second condition with at most
    // one code.
    if (all ? !match : match) break;
  }
}

namespace {

// The number an earlier export of all sources gave the descriptor source; 0 when none did.
int NumberOf(const TExportContext& context, int source) {
  // Export numbers are the list position plus one, so 0 is free to mean not found.
  for (std::size_t n = 0; n < context.Sources.size(); ++n)
    if (context.Sources[n].DescriptorSource == source) return static_cast<int>(n) + 1;
  return 0;
}

}  // namespace

void WriteSourceEulumdatFiles(TExportContext& context, int only) {
  if (!context.Env.Engine || !context.Env.Photometry) return;
  TConfigEngine& engine = *context.Env.Engine;
  TLdsTables& tables = engine.Tables();
  // A single source is written under the number the export of all sources gave
  // it, so its object loads the file written again; the count stays as it was.
  const int keptCount = context.SourceCount;
  const int keptNumber = only == kAllSources ? 0 : NumberOf(context, only);
  context.SourceCount = 0;
  context.BodyCoefficient = 1.0;
  TTotals totals;
  std::vector<TFotomActive> resolved(kFotomActiveCapacity + 1);
  std::vector<bool> resolvedFotoms(static_cast<std::size_t>(kLdsMaxFotoms) + 1, false);
  // Indexed by photometry number, with slot 0 unused. It keeps the result of the single resolving
  // for every later source that shares the photometry; 0 means no tuple matched.
  std::vector<std::int32_t> matchedTuples(static_cast<std::size_t>(kLdsMaxFotoms) + 1, 0);

  for (int s = 1; s < tables.Counts.NextSource && s <= kLdsMaxSources; ++s) {
    const TLdsSource& source = tables.Source(s);
    if (source.Active == 0) continue;
    const int p = source.FotomIndex;
    const bool hasFotom = p >= 1 && p < tables.Counts.NextFotom && p <= kLdsMaxFotoms;
    if (hasFotom) {
      // Resolving marks the photometry in force (one without a matching tuple
      // is not) and gives every source its tuple, so once per photometry.
      if (!resolvedFotoms[static_cast<std::size_t>(p)]) {
        int count = 0;
        ResolveFotomTuples(engine, p, count, resolved);
        resolvedFotoms[static_cast<std::size_t>(p)] = true;
        if (count >= 1) matchedTuples[static_cast<std::size_t>(p)] = resolved[0].Tuple;
      }
      // Comes before the counter is raised, so a source whose photometry is not in force takes no
      // number at all.
      if (tables.Fotom(p).Resolved == 0) continue;
    }
    int n = ++context.SourceCount;
    if (only != kAllSources && s != only) continue;
    // The running count can differ from the earlier number, since skipped sources are counted here
    // without being written. If source 2 of three got no record in the full export, source 3 had
    // number 2; counting now reaches 3, and the kept number puts it back to 2.
    if (keptNumber > 0) n = keptNumber;
    context.ResetSource(n);
    context.Source(n).DescriptorSource = s;
    TSourceRun run{context, tables, n};
    try {
      // A source without a valid photometry is only reset; it stays unwritten and its number is
      // given back below.
      if (hasFotom) ExportSource(run, s, matchedTuples[static_cast<std::size_t>(p)], totals);
    } catch (...) {
      // Puts the count right as the normal path would before passing the exception on. The total
      // texts are set only after the loop, so they keep their earlier values.
      if (!run.Written) --context.SourceCount;
      if (only != kAllSources) context.SourceCount = keptCount;
      throw;
    }
    // Numbers stay dense: a source without a file gives its number back.
    if (!run.Written) --context.SourceCount;
  }
  // A single-source run leaves here because its totals cover just that source; the texts and the
  // list lengths still belong to the export of all sources.
  if (only != kAllSources) {
    context.SourceCount = keptCount;
    return;
  }
  // Makes both lists exactly as long as the count, so no record of a number that was given back
  // remains at their end.
  context.Sources.resize(static_cast<std::size_t>(context.SourceCount));
  context.Lamps.resize(static_cast<std::size_t>(context.SourceCount));
  context.TotalWattsText = TotalText(totals.Watts);
  context.TotalFluxText = TotalText(totals.Flux);
}

}  // namespace zo
