/*
 * Resets, fills and guards the state that the steps of one DIALux export share. Sources and lamps
 * live in two parallel vectors that ResetSource grows together, and the accessors reach both
 * through one checked lookup. InitExportContext empties the state and derives ValueCodes from the
 * engine's tables, so the environment must be set before it runs; FreeExportContext drops lists
 * and shared objects at the end.
 */
#include "export/ExportContext.h"

#include <algorithm>

#include "config/ConfigEngine.h"
#include "config/LdsTables.h"
#include "config/ProjectStore.h"

namespace zo {

namespace {

bool IsNoValue(const std::string& value) {
  return value.empty() || value == "NESSUNO" || value == "NESSUNA" || value == "N_A";
}

template <typename T>
T& At(std::vector<T>& items, int n, const char* what) {
  // The test for n < 1 comes first, so a negative number is refused before the cast could wrap it
  // to a huge one; number 3 of 3 reads items[2].
  if (n < 1 || static_cast<std::size_t>(n) > items.size())
    throw std::out_of_range(std::string("export ") + what + " " + std::to_string(n));
  return items[static_cast<std::size_t>(n - 1)];
}

}  // namespace

TExportSource& TExportContext::Source(int n) { return At(Sources, n, "source"); }
const TExportSource& TExportContext::Source(int n) const {
  // The cast only lets the const overload share At; the result leaves as a const reference, so
  // callers still cannot write through it.
  return At(const_cast<std::vector<TExportSource>&>(Sources), n, "source");
}
TLampRecord& TExportContext::Lamp(int n) { return At(Lamps, n, "lamp"); }
const TLampRecord& TExportContext::Lamp(int n) const {
  return At(const_cast<std::vector<TLampRecord>&>(Lamps), n, "lamp");
}

void TExportContext::ResetSource(int n) {
  if (n < 1) throw std::out_of_range("export source " + std::to_string(n));
  const auto size = static_cast<std::size_t>(n);
  // The tables only grow here: ResetSource(3) on empty ones also makes blank records 1 and 2, and
  // a repeated number leaves the other records alone.
  if (Sources.size() < size) Sources.resize(size);
  if (Lamps.size() < size) Lamps.resize(size);
  Sources[size - 1] = TExportSource{};
  Lamps[size - 1] = TLampRecord{};
}

void InitExportContext(TExportContext& context) {
  context.ExportFailed = false;
  context.ModelCopied = false;
  context.QuarterTurned = false;
  context.SecondPlacement = false;
  context.BaseLevel = 1;
  context.Sources.clear();
  context.Lamps.clear();
  // HasExportObjects needs at least 1, so -1 reads as no exported source, and loops from 1 to
  // SourceCount do not run.
  context.SourceCount = -1;
  context.ValueCodes.clear();
  context.KeywordsA.clear();
  context.KeywordsB.clear();
  for (auto* list : {&context.ActiveInserts, &context.PendingInserts, &context.LightInserts, &context.SourceInserts,
                     &context.StructureInserts})
    list->clear();
  FreeDataItemList(context.DataItems);
  FreeLeoList(context.Leos);
  context.WorkInstance = context.Env.Store ? context.Env.Store->GetInstance(-1000) : nullptr;
  if (!context.Env.Engine) return;
  const TLdsTables& tables = context.Env.Engine->Tables();
  // NextAttrib is one past the last attribute read: with 4, attributes 1 to 3 are visited.
  for (int a = 1; a < tables.Counts.NextAttrib && a <= kLdsMaxAttribs; ++a) {
    const TLdsAttrib& attrib = tables.Attrib(a);
    if (attrib.Kind != kAttribListino && attrib.Kind != kAttribStruttura) continue;
    const std::string& value = attrib.CurrentValue;
    if (IsNoValue(value) || std::find(context.ValueCodes.begin(), context.ValueCodes.end(), value) !=
                                context.ValueCodes.end())
      continue;
    context.ValueCodes.push_back(value);
  }
}

void FreeExportContext(TExportContext& context) {
  context.ValueCodes.clear();
  FreeDataItemList(context.DataItems);
  FreeLeoList(context.Leos);
  context.Levels.Clear();
  context.Sources.clear();
  context.Lamps.clear();
  context.KeywordsA.clear();
  context.KeywordsB.clear();
  for (auto* list : {&context.ActiveInserts, &context.PendingInserts, &context.LightInserts, &context.SourceInserts,
                     &context.StructureInserts})
    list->clear();
  context.LastDataItem.reset();
  context.LastLightObject.reset();
  context.LastEmergencyObject.reset();
  context.LuminaireObject.reset();
  context.UldCreator.reset();
  context.WorkInstance = nullptr;
}

bool HasExportObjects(const TExportContext& context) { return context.SourceCount >= 1; }

bool IsRuleManagedDescriptor(const TExportContext& context) {
  if (!context.Env.Engine) return false;
  const std::string& name = context.Env.Engine->Tables().Header.Name;
  return name == "_UNDERREGOLE" || name == "_INREGOLE";
}

}  // namespace zo
