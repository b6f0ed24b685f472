/*
 * Runs one DIALux export from the setup to the delivered luminaire. ExportLuminaireToDialux owns
 * the context, lets RunSteps work on it and turns exceptions into log lines and a false result.
 * RunSteps makes the luminaire, resets the shared state, gathers names and data, builds the object
 * tree, applies the global placement and delivers. The steps pass their results through the
 * context, so their order matters: BuildObjects copies gathered figures into a build state and
 * copies the outcome back, and DeliveryOf takes its snapshot last. Failures that do not stop the
 * run collect in ExportFailed.
 */
#include "export/ExportLuminaireToDialux.h"

#include <exception>
#include <filesystem>
#include <system_error>

#include "app/TokenCutters.h"
#include "app/UserInterface.h"
#include "app/data/TextCase.h"
#include "app/modules/Texts.h"
#include "config/CatalogueDescriptions.h"
#include "config/ConfigEngine.h"
#include "config/InstanceGeometry.h"
#include "config/LdsInserts.h"
#include "config/TextColumn.h"
#include "export/ApplyGlobalPlacement.h"
#include "export/BuildDialuxObjects.h"
#include "export/DeliverUldLuminaire.h"
#include "export/ExportLog.h"
#include "export/ExportMainForm.h"
#include "export/InsertCompositionFactor.h"
#include "export/InsertPlacement.h"
#include "export/InsertPlacementTransform.h"
#include "export/LuminaireDescriptions.h"
#include "export/LuminaireNames.h"
#include "export/PrepareLuminaireData.h"
#include "export/UldRecorder.h"
#include "export/WriteSourceEulumdatFiles.h"
#include "photometry/data/LampSpectra.h"

namespace zo {

namespace {

// A step that cannot go on; its message is the whole log line.
class TExportStepError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

bool IsAllZero(const TMatrix4& m) {
  for (const auto& row : m)
    for (double v : row)
      if (v != 0) return false;
  return true;
}

// The placement of an insert in the luminaire. With its own turns and scale
// it is the export's placement transform; without one of them the same
// chain is made from the insert's own transform.
TInsertPlacementFn PlacementOf(const TLdsTables& tables) {
  // The function keeps a reference to the tables, not a copy, so the engine that owns them must
  // outlive each call.
  return [&tables](int insert, bool, bool withRotations, bool withScale) {
    TMatrix4 m;
    if (withRotations && withScale) {
      InsertPlacementTransform(tables, insert, m);
      return m;
    }
    // The insert's own transform comes first, then the inverse translation of the luminaire's
    // centre, then the view matrix. Matrix products do not commute, so these steps cannot change
    // places.
    InsertRotationTransform(tables, insert, withRotations, withScale, m);
    TMatrix4 centre;
    InverseTranslationMatrix(tables.Header.Center, centre);
    MatrixMultiply(m, centre, m);
    // An all-zero view matrix counts as not set; multiplying by it would wipe out the whole
    // placement.
    if (!IsAllZero(tables.Header.ViewMatrix)) MatrixMultiply(m, tables.Header.ViewMatrix, m);
    return m;
  };
}

TDialuxSpectrum SpectrumOf(const TSpectrumData& data) {
  TDialuxSpectrum spectrum;
  spectrum.Name = data.Description;
  spectrum.PowerShare = data.PowerFactor;
  spectrum.FluxShare = data.ColourFactor;
  spectrum.ColourTemperature = data.ColourTemperature;
  for (std::size_t k = 0; k < data.Wavelengths.size() && k < data.Intensities.size(); ++k) {
    // A point needs both its wavelength and its intensity, so a null on either side drops the pair
    // and the two output lists stay equally long. With wavelengths 400, null, 420 and intensities
    // 1, 2, 3 the result is 400, 420 and 1, 3.
    if (data.Wavelengths[k].IsNull() || data.Intensities[k].IsNull()) continue;
    spectrum.Wavelengths.push_back(data.Wavelengths[k].AsFloat());
    spectrum.Values.push_back(data.Intensities[k].AsFloat());
  }
  return spectrum;
}

// What the lights of each exported source need: file, lamp, figures, the
// spectra of a LED lamp with one to four of them, the emergency coefficient.
std::vector<TDialuxExportSource> ExportSources(TExportContext& context) {
  std::vector<TDialuxExportSource> sources;
  // Sources count from 1 but the result from 0, so source n becomes entry n - 1. The early
  // continues below keep this match, because the entry is already in the list when they run.
  for (int n = 1; n <= context.SourceCount; ++n) {
    const TExportSource& source = context.Source(n);
    TDialuxExportSource& out = sources.emplace_back();
    out.FilePath = context.Env.Folders.Temp + source.FileName;
    out.PhotometryName = source.Photometry.LuminaireName;
    out.Lamp = context.Lamp(n);
    out.LampCount = source.LampCount;
    out.Watts = source.Watts;
    out.Coefficient = source.Coefficient;
    double factor = 1.0;
    // The emergency factor is assigned only when the call reports one; otherwise the entry keeps
    // its initial state, and the 1.0 is not passed on.
    if (InsertCompositionFactor(context, n, source.LampCode, factor)) out.EmergencyFactor = factor;
    // Without a data layer the source stays in the list, only without spectra. The same happens
    // below for a lamp with no spectrum key or more than four.
    if (!context.Env.Layer) continue;
    std::vector<std::string> keys;
    ListLampSpectra(*context.Env.Layer, "", source.LampCode, keys);
    if (keys.empty() || keys.size() > 4) continue;
    // This is the flux of the whole lamp set: two lamps of 1000 give 2000, and that total goes to
    // the reading of each spectrum.
    const double flux = source.LampCount * static_cast<double>(out.Lamp.Flux);
    for (const std::string& key : keys) {
      TSpectrumData data;
      ReadSpectrumData(*context.Env.Layer, key, flux, data);
      out.Spectra.push_back(SpectrumOf(data));
    }
  }
  return sources;
}

void BuildObjects(TExportContext& context, const TDialuxExportSetup& setup) {
  TConfigEngine& engine = *context.Env.Engine;
  const TLdsTables& tables = engine.Tables();
  const TExportMainForm* form = InstalledExportMainForm();
  // The levels, data items and lights come straight from the context, while flags, base level and
  // sources are set on the state one by one. Results kept on the state therefore have to be copied
  // back after the build.
  TDialuxBuildState state{.Tables = tables,
                          .Levels = context.Levels,
                          .DataItems = context.DataItems,
                          .Leos = context.Leos,
                          .PlacementTransform = PlacementOf(tables),
                          .WorkInstance = setup.Store ? setup.Store->GetInstance(kWorkInstance) : nullptr,
                          .Store = setup.Store};
  state.BaseLevel = context.BaseLevel;
  state.Creator = context.UldCreator.get();
  state.Luminaire = context.LuminaireObject;
  state.Sources = ExportSources(context);
  state.SymbolsFolder = context.Env.Folders.Symbols;
  state.MainBodyCode = form ? form->MainBodyCode : std::string();
  for (int k = 1; k <= 5; ++k) state.SourceCaptions[static_cast<std::size_t>(k - 1)] = TextByIdInLanguage(k, 70353);
  state.BodyCoefficient = context.BodyCoefficient;
  state.ExportFailed = context.ExportFailed;

  TDialuxTreeInputs inputs{engine, form ? form->AngleActive : std::vector<bool>{}, context.KeywordsA,
                           context.KeywordsB, [&context](int descriptorSource) {
                             // This callback runs on the context during the build. The flag is set
                             // before the call, so the files written again are written with the
                             // quarter turn already marked.
                             context.QuarterTurned = true;
                             WriteSourceEulumdatFiles(context, descriptorSource);
                           }};
  const TDialuxTreeResult result = BuildDialuxObjects(state, inputs);
  // The files written again for turned lights report on the context itself.
  context.ExportFailed = context.ExportFailed || state.ExportFailed;
  context.BaseLevel = state.BaseLevel;
  context.ModelName = state.ModelName;
  context.LastDataItem = state.LastDataItem;
  context.LastLightObject = state.LastLightObject;
  context.LastEmergencyObject = state.LastEmergencyObject;
  context.SecondPlacement = result.SecondPlacement;
  // PlacedAs counts from 0 and sources from 1, so entry 0 goes to Source(1). Source throws if
  // there are more entries than source records.
  for (std::size_t k = 0; k < result.PlacedAs.size(); ++k)
    context.Source(static_cast<int>(k) + 1).PlacedAs = result.PlacedAs[k];
}

TUldDelivery DeliveryOf(const TExportContext& context, const TDialuxExportSetup& setup) {
  TUldDelivery delivery;
  delivery.Creator = context.UldCreator.get();
  delivery.Luminaire = context.LuminaireObject;
  delivery.ExportFailed = context.ExportFailed;
  delivery.ModelCopied = context.ModelCopied;
  delivery.Descriptions = LuminaireDescriptionTexts(context);
  // Entry 0 of the context's summary texts is the language-neutral one and is left out; entries
  // 1..5 move to 0..4.
  for (std::size_t k = 0; k < 5; ++k) delivery.SummaryTexts[k] = context.SummaryTexts[k + 1];
  delivery.LuminaireBaseName = context.LuminaireBaseName;
  delivery.LuminaireCategory = context.LuminaireCategory;
  delivery.PrintPicturePath = context.PrintPicturePath;
  delivery.UldFilePath = context.Env.UldFilePath;
  delivery.TempFolder = context.Env.Folders.Temp;
  delivery.LuminaireName = context.LuminaireName;
  // The setup counts interface languages 0..4, the text lookup 1..5: column 2 asks for language 3.
  // The lambda copies the number, so it does not depend on the setup later.
  const std::int32_t language = setup.LanguageColumn + 1;
  delivery.UserText = [language](int id) { return UserTextByIdInLanguage(language, id); };
  delivery.ShowModelCopied = setup.ShowModelCopied ? setup.ShowModelCopied : [] {
    UserInterface().ShowMessage(TextById(204406), TMessageKind::Plain);
  };
  return delivery;
}

// Runs the steps of the export on the context; a step that raises ends them
// with its log line and a failed export.
void RunSteps(TExportContext& context, const TDialuxExportSetup& setup) {
  TConfigEngine& engine = *context.Env.Engine;
  const TLdsTables& tables = engine.Tables();
  const std::string prefix = IdentityPrefix(setup.ConfigurationCode);
  // The identity sources hold only the address of this local object, so it has to stay alive until
  // CreateUldLuminaire has returned.
  TConfigurationIdentities identities(prefix == "PROD_LOC_" ? setup.LocalIdentities : setup.NetworkIdentities);
  context.UldCreator = setup.Creator ? setup.Creator : std::make_shared<TUldRecorder>();
  TLuminaireIdentitySources sources{prefix, &tables, &identities,
                                    setup.MachineHex.empty() ? MachineHexPart() : setup.MachineHex,
                                    setup.Clock ? setup.Clock : TExportClock(std::chrono::system_clock::now)};
  // InitExportContext sets ExportFailed back to false, so a failure at this point must leave as an
  // exception; a flag set here would be lost.
  if (!CreateUldLuminaire(*context.UldCreator, context.LuminaireObject, sources) || !context.LuminaireObject)
    throw TExportStepError("CreateUldLuminaire: the luminaire could not be made");
  // This keeps the creator and the luminaire made above but clears lists, sources and flags, so it
  // has to precede the steps that fill them.
  InitExportContext(context);
  CollectRuleDescriptions(context);
  GatherLuminaireNames(context);
  FindProductPictures(context);
  PrepareLuminaireData(context);
  BuildObjects(context, setup);
  DL_CheckProdottoFittizio(context);
  PrepareExportTempFolder(context);
  // The placement works on the items, lights and levels that BuildObjects has filled, so it cannot
  // come earlier. A false result only marks the export as failed, and the delivery below is still
  // called with that mark.
  if (!ApplyGlobalPlacement(tables.Header.ReluxTransform, context.DataItems, context.Leos, context.Levels))
    context.ExportFailed = true;
  // Such an export fails anyway; DIALux is not offered an empty luminaire,
  // nor is a file named ".uld" left behind.
  if (context.LuminaireName.empty() && !HasExportObjects(context)) {
    AddExportLogLine("ExportLuminaireToDialux: the luminaire has no name and no light source");
    context.ExportFailed = true;
  }
  // A luminaire whose texts could not be set was neither sent nor saved.
  if (!DeliverUldLuminaire(DeliveryOf(context, setup))) context.ExportFailed = true;
}

// The copies of the product's pictures that the export made in the
// temporary folder serve only the luminaire it delivers.
void RemovePictureCopies(const TExportContext& context) {
  const std::string& temp = context.Env.Folders.Temp;
  // Each path starts with an empty prefix, so without this return the product's pictures outside
  // the temporary folder would be deleted too.
  if (temp.empty()) return;
  for (const std::string* picture : {&context.PicturePath, &context.DrawingPicturePath}) {
    std::error_code ignored;
    // Only paths inside the temporary folder are touched. The error code keeps a failed removal
    // from throwing, so the rest of the cleanup still runs.
    if (picture->starts_with(temp)) std::filesystem::remove(*picture, ignored);
  }
}

}  // namespace

std::string IdentityPrefix(const std::string& configurationCode) {
  // " default " is trimmed and raised to "DEFAULT" and gives "PROD_LOC_"; an empty code gives
  // "PROD_".
  return UpperCase(TrimText(configurationCode)) == "DEFAULT" ? "PROD_LOC_" : "PROD_";
}

std::array<std::string, 5> LuminaireDescriptionTexts(const TExportContext& context) {
  std::array<std::string, 5> texts;
  if (!context.Env.Engine) return texts;
  const TConfigEngine& engine = *context.Env.Engine;
  const TLdsTables& tables = engine.Tables();
  const std::string power = PowerText(context.TotalWattsText);
  if (tables.Header.RuleBased) {
    // Attribute 2 is in use only when NextAttrib is at least 3; otherwise an empty value is looked
    // up.
    const std::string value = tables.Counts.NextAttrib > 2 ? tables.Attrib(2).CurrentValue : std::string();
    const TAttribValueDescriptions descriptions = GetAttribValueDescriptions(engine, 2, value);
    for (std::size_t n = 0; n < texts.size(); ++n) texts[n] = descriptions.Texts[n] + power;
    return texts;
  }
  const TExportMainForm* form = InstalledExportMainForm();
  const std::string body = form ? std::string(TrimText(form->MainBodyCode)) : std::string();
  for (std::size_t n = 0; n < texts.size(); ++n) {
    const auto language = static_cast<std::int32_t>(n + 1);
    std::string text;
    GetTextByIdOrDefault(tables.Header.Description, tables.Header.TDescription, language, text);
    // A description already held for the language is appended as it stands, without the power
    // text; only the catalogue's plain description gets the power added.
    if (!context.Descriptions[n].empty()) {
      text += " - " + context.Descriptions[n];
    } else {
      const std::string plain =
          context.Env.Catalogue ? GetBodyDescriptionPlain(*context.Env.Catalogue, body, language) : std::string();
      text += " - " + plain + power;
    }
    texts[n] = text;
  }
  return texts;
}

bool ExportLuminaireToDialux(const TDialuxExportSetup& setup, std::string& luminaireName) {
  TExportContext context;
  context.Env = setup.Env;
  context.BodyCoefficient = 1.0;
  ClearExportLog();
  bool failed = false;
  if (!context.Env.Engine) {
    AddExportLogLine("ExportLuminaireToDialux: no configuration engine");
    failed = true;
  } else {
    // The step error is caught before std::exception, from which it derives, because its message
    // is already the whole log line; the general handler adds a prefix.
    try {
      RunSteps(context, setup);
    } catch (const TExportStepError& e) {
      AddExportLogLine(e.what());
      failed = true;
    } catch (const std::exception& e) {
      // A step that raised, as the mounting flags do when DIALux refuses them.
      AddExportLogLine("ExportLuminaireToDialux: " + std::string(e.what()));
      failed = true;
    }
  }
  // The name is handed out even when the export failed, so callers must go by the return value.
  luminaireName = context.LuminaireName;
  const bool exported = !luminaireName.empty() || HasExportObjects(context);
  // Exceptions set the local flag and steps that carried on set the context's; either one makes
  // the result false and removes the picture copies.
  failed = failed || context.ExportFailed;
  if (failed) RemovePictureCopies(context);
  FreeExportContext(context);
  return exported && !failed;
}

}  // namespace zo
