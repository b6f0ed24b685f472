/*
 * Gives a placed light source its photometric data: curve figures, lamp figures and flux factor.
 * InstCalcoloFotometricaIST picks the curve and the lamp for source k and hands them to
 * InstCalcoloFoto, which reuses a matching lamp data entry of the project store or fills a new
 * one. A new entry gets its curve figures from the extension table or else from a cache file,
 * which is built when none is found. The source keeps only the entry's index, so several sources
 * can share one entry and a change to it reaches all of them.
 */
#include "config/InstancePhotometry.h"

#include <cmath>
#include <filesystem>
#include <optional>

#include "app/EngineLog.h"
#include "app/FileUtilities.h"
#include "app/data/R8Table.h"
#include "app/data/TableAccess.h"
#include "app/modules/Texts.h"
#include "config/InstanceAngles.h"
#include "config/LdsLookups.h"
#include "config/NumberPattern.h"
#include "photometry/CurveCacheFile.h"
#include "photometry/ReadCurveRecords.h"
#include "photometry/data/BuildCurveCacheFile.h"
#include "photometry/data/DMFoto.h"
#include "platform/Field.h"
#include "platform/NumberFormat.h"

namespace zo {
namespace {

namespace fs = std::filesystem;

constexpr double kSameFactor = 1e-6;
constexpr int kCurveWithoutFiguresBefore = 3692;
constexpr int kCurveWithoutFiguresAfter = 3693;

std::string PadLeft(std::string text, std::size_t width) {
  if (text.size() < width) text.insert(0, width - text.size(), ' ');
  return text;
}

std::string Fixed7(double value) { return PadLeft(FormatFixed(value, 2), 7); }
std::string Int7(std::int64_t value) { return PadLeft(std::to_string(value), 7); }
std::string Index10(int index) { return PadLeft(std::to_string(index), 10); }

// Names and codes must match exactly, but the factors are results of divisions and products, so a
// difference below kSameFactor still counts as equal.
bool SameKey(const TLampDataEntry& entry, const std::string& curveName, const std::string& lampCode,
             double fluxFactor, double factor2, double factor3) {
  return entry.CurveName == curveName && std::fabs(entry.FluxFactor - fluxFactor) < kSameFactor &&
         std::fabs(entry.Factor2 - factor2) < kSameFactor && std::fabs(entry.Factor3 - factor3) < kSameFactor &&
         entry.LampCode == lampCode;
}

// The cache file name of a code in the folder, when the code can name one.
std::optional<fs::path> CacheFile(const std::string& folder, const std::string& code) {
  return CurveCacheFileName(fs::path(folder), code);
}

bool CacheFileExists(const std::string& folder, const std::string& code) {
  const std::optional<fs::path> file = CacheFile(folder, code);
  // With the error code given, a folder that cannot be read does not throw; it counts as no file.
  std::error_code error;
  return file && fs::is_regular_file(*file, error);
}

void LogNewEntry(int index, const TLampDataEntry& entry) {
  LogProc({"InstCalcoloFoto: nuova  " + Index10(index) + " " + entry.CurveName + " " + Fixed7(entry.FluxFactor) +
               Fixed7(entry.Factor2) + Fixed7(entry.Factor3),
           "   Codice  " + entry.LampCode, "   Pot.n   " + Int7(entry.NominalPower),
           "   Pot.e   " + Int7(entry.EffectivePower), "   Effic   " + Fixed7(entry.Efficacy),
           "   Flusso  " + Int7(entry.LampFlux), "   \xC2\xB0K      " + Fixed7(entry.ColourTemperature),
           "   IRC     " + Fixed7(entry.Cri), "   Dur s   " + Int7(entry.LifeS),
           "   Dur ns  " + Int7(entry.LifeNs)});
}

std::string Ratio(double value) { return FormatNumberPattern("###0.0###", value, '.', ','); }

}  // namespace

bool LocateInTable(TDMFoto& foto, const std::string& curveCode) {
  TR8Table* table = GetCurveExtensionTable(foto);
  // A hit leaves the table on the found row, and ReadCurveExtension reads its fields from there.
  return table != nullptr && Cmdb_FindKey(*table, {TVariant(curveCode)});
}

// Looks for a cache file under three names, first among the existing files and then by building
// one from the curve tables. On a hit curveCode is replaced by the name that worked.
bool ResolveCurveCacheFile(const TInstancePhotometry& context, std::string& curveCode, std::string& folder,
                           std::int32_t& curveKind) {
  folder = context.Engine.TempFolder;
  // A kind below 1 leaves the choice to the descriptor: aggregate type 1 gives kind 2, others kind
  // 1. The kind decides which suffix goes first: for code X, kind 2 tries X, X_E, X_I and kind 1
  // tries X, X_I, X_E.
  if (curveKind < 1) curveKind = context.Engine.Tables().Header.AggregateType == 1 ? 2 : 1;
  const bool exterior = curveKind == 2;
  const std::string first = exterior ? "_E" : "_I";
  const std::string second = exterior ? "_I" : "_E";
  // Having no folder counts as success with nothing found, so a caller must test folder as well as
  // the result.
  if (folder.empty()) {
    curveKind = 1;
    return true;
  }
  const std::string candidates[] = {curveCode, curveCode + first, curveCode + second};
  for (const std::string& candidate : candidates) {
    if (CacheFileExists(folder, candidate)) {
      curveCode = candidate;
      return true;
    }
  }
  std::error_code error;
  // A folder that does not exist ends the search in the same way, except that folder keeps its
  // name; nothing is built.
  if (!fs::is_directory(folder, error)) {
    curveKind = 1;
    return true;
  }
  // All three names are tried in the user database before the network one, so a user's curve wins
  // even under a suffixed name.
  for (const int database : {kUserDatabase, kNetworkDatabase}) {
    const std::optional<TCurveTables> tables = OpenCurveTables(context.Foto, database == kNetworkDatabase);
    for (const std::string& candidate : candidates) {
      const int result = BuildCurveCacheFile(context.Layer, tables, candidate, fs::path(folder), false);
      if (result == 1) {
        curveCode = candidate;
        return true;
      }
      // Only "not found" moves on to the next name; another failure gives up this database and
      // goes to the next.
      if (result != kCurveNotFound) break;
    }
  }
  return false;
}

bool ReadCurveExtension(const TInstancePhotometry& context, const std::string& curveCode, TCurveFigures& figures,
                        std::int32_t& curveKind) {
  figures = TCurveFigures{};
  // The extension table comes before any cache file. Its rows supply emittance and form factor
  // only; the other figures keep their initial values.
  if (LocateInTable(context.Foto, curveCode)) {
    const TR8Table& table = *GetCurveExtensionTable(context.Foto);
    curveKind = 1;
    figures.FromExtensionTable = true;
    figures.Emittance = table.FieldByName("EST_Emettenza").AsFloat();
    figures.FormFactor = static_cast<std::int32_t>(table.FieldByName("EST_FattoreForma").AsInteger());
    return true;
  }
  // A copy, because the search replaces the code with the suffixed name, and the second attempt
  // below must start from the name asked for.
  std::string code = curveCode;
  std::string folder;
  if (!ResolveCurveCacheFile(context, code, folder, curveKind) || folder.empty()) return false;
  std::optional<fs::path> file = CacheFile(folder, code);
  std::optional<TCurveCacheHeader> header = file ? ReadCurveCacheHeader(*file) : std::nullopt;
  if (file && !header) {
    // A cache file cut short or damaged is built again from the curve tables.
    EraseFile(file->string());
    code = curveCode;
    // With the file erased, the search passes on to another name or builds the file anew. There is
    // just this one retry: a second unreadable header ends in false.
    if (!ResolveCurveCacheFile(context, code, folder, curveKind) || folder.empty()) return false;
    file = CacheFile(folder, code);
    header = file ? ReadCurveCacheHeader(*file) : std::nullopt;
  }
  if (!header) return false;
  figures.Sections = header->PlaneCount;
  figures.CatalogueFlux = header->CatalogueFlux;
  figures.DownwardPercent = header->UpwardFlux;
  figures.EfficiencyPercent = header->LuminaireFlux;
  figures.EfficiencyPercent2 = header->LuminaireFlux;
  return true;
}

// Takes the lamp from the values frozen in the instance, not from the live ones. The preferred
// attribute is tried first, then all in ascending order, and the first of kind kAttribSorgente
// with a value number of at least 1 that can be looked up wins. A preferred number of 0 fails the
// range test and so means no preference.
bool FindInstanceLampCode(const TLdsTables& tables, const TInstanceRecord& instance, int preferredAttribute,
                          int& attribute, std::string& lampCode) {
  const auto names = [&](int a) {
    if (a < 1 || a >= tables.Counts.NextAttrib || a > kLdsMaxAttribs) return false;
    if (tables.Attrib(a).Kind != kAttribSorgente) return false;
    std::int32_t valueIndex = 0;
    std::string text;
    InstGetAngleName(tables, a, instance, valueIndex, text);
    std::uint8_t flag = 0;
    if (valueIndex < 1 || !GetAttribValue(tables, a, valueIndex, lampCode, flag)) return false;
    attribute = a;
    return true;
  };
  if (names(preferredAttribute)) return true;
  for (int a = 1; a < tables.Counts.NextAttrib && a <= kLdsMaxAttribs; ++a)
    if (names(a)) return true;
  return false;
}

int InstCalcoloFoto(const TInstancePhotometry& context, bool useSnapshot, TInstanceRecord& instance, int k,
                    int preferredAttribute, const std::string& curveName, const std::string& lampCode,
                    double fluxFactor, double factor2, double factor3) {
  TProjectStore& store = context.Store;
  TInstanceSource& source = instance.Sources[static_cast<std::size_t>(k - 1)];
  // The entry is keyed by the lamp it records, so that a later export with
  // the same configuration finds it again.
  std::string code = lampCode;
  int attribute = 0;
  if (useSnapshot) {
    std::string fromSnapshot;
    // When the snapshot names no lamp, the code passed in stays.
    if (FindInstanceLampCode(context.Engine.Tables(), instance, preferredAttribute, attribute, fromSnapshot))
      code = fromSnapshot;
  }
  for (int index = 0; index < store.LampDataCount(); ++index) {
    const TLampDataEntry* entry = store.GetLampDataEntry(index);
    if (!entry || !SameKey(*entry, curveName, code, fluxFactor, factor2, factor3)) continue;
    // An entry without sections is reused all the same; the user only gets a message.
    if (entry->Sections == 0)
      ShowStatusOrPrompt(TextById(kCurveWithoutFiguresBefore) + curveName + TextById(kCurveWithoutFiguresAfter));
    source.LampDataIndex = index;
    return index;
  }

  const int index = store.NewLampDataEntry();
  if (index < 0) return -1;
  TLampDataEntry& entry = *store.GetLampDataEntry(index);
  entry.CurveName = curveName;
  entry.LampCode = code;
  entry.FluxFactor = fluxFactor;
  entry.Factor2 = factor2;
  entry.Factor3 = factor3;
  TCurveFigures figures;
  std::int32_t curveKind = 0;
  if (!ReadCurveExtension(context, curveName, figures, curveKind)) {
    LogProc("InstCalcoloFoto: nuova non corretta " + Index10(index) + " " + curveName);
    // The entry stays in the store under its key and the source keeps its earlier LampDataIndex. A
    // later call with the same key is answered by the search above.
    return -1;
  }
  entry.CatalogueFlux = figures.CatalogueFlux;
  entry.DownwardPercent = figures.DownwardPercent;
  entry.EfficiencyPercent = figures.EfficiencyPercent;
  entry.EfficiencyPercent2 = figures.EfficiencyPercent2;
  entry.Sections = figures.Sections;
  entry.CurveKind = curveKind;
  entry.FromExtensionTable = figures.FromExtensionTable ? 1 : 0;
  entry.Emittance = figures.Emittance;
  entry.FormFactor = figures.FormFactor;

  TLampFigures lamp;
  // A lamp not found here is no failure: the entry is still used, with its lamp figures left at
  // their initial values.
  if (context.Records.ReadLamp(kNetworkDatabase, code, lamp)) {
    entry.NominalPower = entry.EffectivePower = static_cast<std::int32_t>(RoundHalfEven(lamp.Power));
    entry.LampFlux = static_cast<std::int32_t>(RoundHalfEven(lamp.Flux));
    entry.Efficacy = lamp.Efficacy;
    entry.ColourTemperature = lamp.ColourTemperature;
    entry.Cri = lamp.Cri;
    entry.LifeS = entry.LifeNs = lamp.Life;
  }
  LogNewEntry(index, entry);
  source.LampDataIndex = index;
  return index;
}

bool InstCalcoloFotometricaIST(const TInstancePhotometry& context, int instanceNo, TInstanceRecord& instance, int k) {
  TConfigEngine& engine = context.Engine;
  TLdsTables& tables = engine.Tables();
  std::string curveName = "XXXXXXXXX";
  double fluxFactor = 1.0;
  double factor2 = 0.0;
  double factor3 = 0.0;
  const int s = instance.Sources[static_cast<std::size_t>(k - 1)].SourceIndex;
  TLdsSource& source = tables.Source(s);
  const int f = source.FotomIndex;
  // Cleared before the rules run, so that a number from an earlier run is not taken for a new
  // choice; 0 fails the range test below.
  source.TupleNumber = 0;
  if (f < 1 || f >= tables.Counts.NextFotom || f > kLdsMaxFotoms) {
    LogProc("ATTENZIONE: sorgente dell'istanza " + std::to_string(instanceNo) + " senza fotometrica");
    // A source without a photometry is logged but is no failure, and its LampDataIndex is not
    // touched.
    return true;
  }

  int n = 0;
  ResolveFotomTuples(engine, f, n, context.Active);
  if (n >= 1) {
    const TLdsFotom& fotom = tables.Fotom(f);
    // A hook-bound photometry has its choice in the source's own TupleNumber, so that is read back
    // after ResolveFotomTuples. Otherwise the first active entry counts, and its number is noted
    // on the source.
    if (fotom.HookBound == 1) {
      // A source for which the rule chose no tuple keeps the defaults.
      const std::int32_t t = source.TupleNumber;
      if (t >= 1 && t <= kLdsMaxTuples) {
        const TLdsTuple& tuple = fotom.Tuples[static_cast<std::size_t>(t - 1)];
        curveName = tuple.FileName;
        fluxFactor = tuple.Factor1;
        factor2 = tuple.Factor2;
        factor3 = tuple.Factor3;
      }
    } else {
      const TFotomActive& entry = context.Active[0];
      curveName = entry.File;
      fluxFactor = entry.Factor1;
      factor2 = entry.Factor2;
      factor3 = entry.Factor3;
      source.TupleNumber = entry.Tuple;
    }
  }

  TSourceProductResult network;
  TSourceProductResult user;
  FTM_TrovaProdottiELampadeCoeff(engine, context.Records, context.Foto, s, kNetworkDatabase, network);
  FTM_TrovaProdottiELampadeCoeff(engine, context.Records, context.Foto, s, kUserDatabase, user);
  const auto both = [](const TSourceProductResult& run) { return run.LampFound && run.ProductFound; };
  const TSourceProductResult* lampRun = nullptr;
  const TSourceProductResult* productRun = nullptr;
  // Lamp and product should come from the same database, so one holding both is preferred, the
  // network first. Only when neither holds both are they chosen singly, and then the user's goes
  // first: with the lamp only in the user database and the product only in the network one, one is
  // taken from each.
  if (both(network)) {
    lampRun = productRun = &network;
  } else if (both(user)) {
    lampRun = productRun = &user;
  } else {
    lampRun = user.LampFound ? &user : network.LampFound ? &network : nullptr;
    productRun = user.ProductFound ? &user : network.ProductFound ? &network : nullptr;
  }
  double flux = lampRun ? lampRun->Flux : 0.0;
  const double coefficient = productRun ? productRun->Coefficient : 1.0;
  const TLampFigures lamp = lampRun ? lampRun->Lamp : TLampFigures{};
  if (lampRun && productRun) {
    // A missing flux counts as 1000, which leaves the coefficient alone as the factor. Flux 3200
    // with coefficient 0.9 gives 3.2 * 0.9 = 2.88, and this replaces the tuple's first factor
    // while the other two stay.
    if (flux < 1e-8) flux = 1000.0;
    fluxFactor = flux / 1000.0 * coefficient;
    LogProc("InstCalcoloFotometricaIST: " + curveName + "    " + "CoeffFlusso= " + Ratio(flux / 1000.0) + "    " +
            "CoeffColore= " + Ratio(coefficient) + "    " + "Lampada= " + lamp.Code + "Prodotto= " +
            productRun->Product.Code + "Accessorio= " + productRun->AccessoryText + "Colore=" +
            productRun->ColourText);
    ProgramLog().Flush();
  } else {
    LogProc("InstCalcoloFotometricaIST: errore nella FTM_TrovaProdottiELampadeCoeff " + curveName);
    // Here no product was found, so the coefficient is 1.0 and the factor is flux / 1000. Without
    // a lamp the tuple's factor stands.
    if (lampRun) {
      if (flux < 1e-8) flux = 1000.0;
      fluxFactor = flux / 1000.0 * coefficient;
    }
  }

  // A lamp named by the instance's snapshot takes the place of lamp.Code, in the key as well as in
  // the entry.
  const int index =
      InstCalcoloFoto(context, true, instance, k, 0, curveName, lamp.Code, fluxFactor, factor2, factor3);
  if (index < 0) return false;
  // The lamp's flux, or the 1000 standing in for it, replaces the catalogue flux read from the
  // curve. Without a lamp flux is 0 and the curve's figure remains.
  if (flux > 1e-8) context.Store.GetLampDataEntry(index)->CatalogueFlux = flux;
  return true;
}

}  // namespace zo
