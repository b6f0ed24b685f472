/*
 * Builds one node of the luminaire tree in two optional steps, the data item and its lights, with
 * TDialuxBuildState as the memory between calls. MakeItem hangs the new item under the one a level
 * higher and stores it in Levels, where later calls find it as parent or as the carrier of lights;
 * a parent must therefore be made before its children. The lights are loaded from the source's
 * photometric file, attached to the item, registered in Leos and, on request, given lamp data.
 * Level errors and exceptions that escape a step end in DoAddDialuxObject, which marks the export
 * as failed.
 */
#include "export/DoAddDialuxObject.h"

#include <cmath>
#include <exception>
#include <string>

#include "app/TokenCutters.h"
#include "export/DlxWrappers.h"
#include "export/ExportLog.h"
#include "export/InsertPlacement.h"

namespace zo {

namespace {

constexpr const char* kLogPrefix = "DoAddDialuxObject: ";

// Thrown for a request the tree cannot take; logged and the export fails.
class TLevelError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Export sources count from 1: number 1 is Sources[0], while 0, -1 and numbers past the end give
// null.
TDialuxExportSource* ExportedSource(TDialuxBuildState& state, int exportSource) {
  if (exportSource < 1 || exportSource > static_cast<int>(state.Sources.size())) return nullptr;
  return &state.Sources[static_cast<std::size_t>(exportSource - 1)];
}

// Level 3 needs items at levels 1 and 2, level 1 needs none. The level's own item is not looked
// at, since it may be about to be made.
void CheckLevel(const TDialuxBuildState& state, int level) {
  if (level <= 0) throw TLevelError("level zero");
  if (level > kDlxLevelCount) throw TLevelError("too many levels");
  for (int k = 1; k < level; ++k)
    if (!state.Levels.At(k).Item) throw TLevelError("parent level not found");
}

// False when the model could not be loaded.
bool MakeItem(TDialuxBuildState& state, const TDialuxObjectRequest& request, const std::string& drawing,
              std::shared_ptr<IUldDataItem>& item) {
  item = state.Creator->NewDataItem();
  std::string model;
  InsertModelName(state.Tables, request.Insert, model);
  item->SetItemName(drawing);
  item->CallSlot(10, 1);
  item->CallSlot(87, std::nullopt);
  // The item starts at the origin and unturned. A failure of these two calls is logged and does
  // not stop the node, unlike a model that does not load.
  DLX_SetPositionDataItem(item, 0, 0, 0, 1, 1, 1, state.Levels);
  DLX_SetRotationDataItem(item, 0, 0, 0);
  if (request.Dummy) {
    item->SetItemName("dm_" + drawing);
    if (!DLX_LoadModel3D(item, state.SymbolsFolder + "DUMMY_1000_1000_1000.m3d")) return false;
  } else {
    if (!DLX_LoadModel3D(item, state.SymbolsFolder + model + ".m3d")) return false;
    state.ModelName = model;
  }
  // Comes before the item is registered or attached, so a wrong level throws with the lists and
  // the tree unchanged. It also guarantees the parent that AddChildItem is called on below.
  CheckLevel(state, request.Level);
  RegisterDataItem(state.DataItems, item, request.Level);
  dlx_livello& entry = state.Levels.At(request.Level);
  if (request.Level == 1) {
    state.Luminaire->AddDataItem(item);
    // A new top item starts a new branch. Without the reset, a request for level 3 would pass
    // CheckLevel and hang its item under the level 2 item of the previous branch.
    state.Levels.At(2).Item.reset();
  } else {
    state.Levels.At(request.Level - 1).Item->AddChildItem(item);
    entry.Angles.clear();
  }
  entry.Item = item;
  entry.Flag = request.Dummy ? 1 : 0;
  entry.Value = request.Insert;
  return true;
}

std::string Trimmed(const std::string& text) { return std::string(TrimText(text)); }

// The lamp set fields both kinds of light share.
void FillLampKind(IUldLampSet& lampSet, TLampRecord& lamp, bool emergency) {
  // Kind 1 is given to a normal light whose first spare code is exactly "LED"; emergency lights
  // get 2 whatever the lamp.
  lampSet.SetLampKind(!emergency && lamp.SpareCodes[0] == "LED" ? 1 : 2);
  // The lamp is a reference into the source, so the "/" for a blank base stays in the source's
  // record.
  if (Trimmed(lamp.Base).empty()) lamp.Base = "/";
  lampSet.SetLampType(lamp.SpareCodes[0]);
  lampSet.SetLampBase(lamp.Base);
}

// Without a spectrum both shares are 1 and the lamp's own values go through, scaled by k alone.
// With one, the lamp set gets that spectrum's part of power and flux and its own colour
// temperature.
void FillLampSet(IUldLampSet& lampSet, TDialuxExportSource& source, const TDialuxSpectrum* spectrum, double k) {
  TLampRecord& lamp = source.Lamp;
  const double powerShare = spectrum ? spectrum->PowerShare : 1.0;
  const double fluxShare = spectrum ? spectrum->FluxShare : 1.0;
  if (spectrum) {
    lampSet.SetLampSetName(0, lamp.Code + "_" + spectrum->Name);
    lampSet.SetLampSetCaption(0, spectrum->Name);
  } else {
    lampSet.SetLampSetName(0, lamp.Code);
  }
  FillLampKind(lampSet, lamp, false);
  lampSet.SetColourTemperature(spectrum ? spectrum->ColourTemperature : lamp.ColourTemperature);
  lampSet.SetColourRendering(lamp.ColourRendering);
  lampSet.SetLampCount(source.LampCount);
  lampSet.SetLampPower(lamp.Power * powerShare * k);
  lampSet.SetSystemPower(source.Watts * powerShare * k);
  // The flux is that of all the lamps together, whereas the powers above are not multiplied by the
  // count. Two lamps of 1000 with a flux share of 0.25 and k = 1 give 500.
  lampSet.SetLampFlux(source.LampCount * static_cast<double>(lamp.Flux) * fluxShare * k);
  lampSet.SetLampFactor(source.Coefficient);
  if (spectrum) lampSet.SetSpectrum(spectrum->Wavelengths, spectrum->Values);
}

void FillEmergencyLampSet(IUldLampSet& lampSet, TDialuxExportSource& source, double factor, double k) {
  TLampRecord& lamp = source.Lamp;
  lampSet.SetLampSetName(0, lamp.Code);
  FillLampKind(lampSet, lamp, true);
  lampSet.SetColourRendering(lamp.ColourRendering);
  lampSet.SetLampCount(source.LampCount);
  lampSet.SetLampPower(lamp.Power * k);
  lampSet.SetSystemPower(source.Watts * k);
  lampSet.SetLampFlux(source.LampCount * static_cast<double>(lamp.Flux) * k);
  lampSet.SetLampFactor(source.Coefficient);
  // The sign only tells whether a normal light is made as well, so the component gets the size:
  // -0.3 is passed as 0.3.
  lampSet.SetEmergencyFactor(std::fabs(factor));
}

// Runs a step whose failure is logged and lets the next step go on.
template <typename Step>
void Logged(Step step) {
  try {
    step();
  } catch (const std::exception& e) {
    AddExportLogLine(kLogPrefix + std::string(e.what()));
  }
}

// A light whose file does not load is lost from the luminaire: the export
// fails, naming the source, the file and the reader's reason.
std::shared_ptr<IUldLightEmittingObject> NewLoadedLight(TDialuxBuildState& state, const TDialuxObjectRequest& request,
                                                        const TDialuxExportSource& source) {
  std::shared_ptr<IUldLightEmittingObject> light = state.Creator->NewLightEmittingObject();
  std::string reason;
  // The reason is filled by a failed load, and goes into a second log line that names the source
  // number.
  if (DLX_LoadFileLEO(light, source.FilePath, &reason)) return light;
  state.ExportFailed = true;
  AddExportLogLine(kLogPrefix + std::string("light source ") + std::to_string(request.ExportSource) + ": " +
                   source.FilePath + " does not load (" + reason + "), the light is lost");
  return nullptr;
}

void MarkLight(IUldLightEmittingObject& light) {
  light.CallSlot(36, 4);
  light.CallSlot(86, 3);
  light.CallSlot(84, 1);
}

// False when a photometric file could not be loaded.
bool MakeLights(TDialuxBuildState& state, const TDialuxObjectRequest& request, const std::string& drawing,
                TDialuxExportSource& source, TDialuxObjects& objects) {
  const auto& spectra = source.Spectra;
  // With no spectra, or more than four, a single light without spectrum data stands for the whole
  // source.
  const bool perSpectrum = !spectra.empty() && spectra.size() <= 4;
  const std::size_t count = perSpectrum ? spectra.size() : 1;
  // The first name that is not empty wins: photometry name, drawing, main body code, then the
  // fixed word.
  std::string name = source.PhotometryName;
  if (name.empty()) name = drawing;
  if (name.empty()) name = state.MainBodyCode;
  if (name.empty()) name = "Source";
  for (std::size_t s = 0; s < count; ++s) {
    const TDialuxSpectrum* spectrum = perSpectrum ? &spectra[s] : nullptr;
    std::shared_ptr<IUldLightEmittingObject> light;
    bool loaded = true;
    Logged([&] {
      light = NewLoadedLight(state, request, source);
      if (!light) {
        // The return below leaves only the lambda; this flag carries the failure out, so that the
        // loop stops before the next spectrum.
        loaded = false;
        return;
      }
      const std::string number = " " + std::to_string(request.ExportSource);
      IUldDataItem& item = *objects.Item;
      item.SetItemCaption(0, state.SourceCaptions[1] + number);
      item.SetItemCaption(1040, state.SourceCaptions[0] + number);
      item.SetItemCaption(2057, state.SourceCaptions[1] + number);
      item.SetItemCaption(1031, state.SourceCaptions[2] + number);
      item.SetItemCaption(1036, state.SourceCaptions[3] + number);
      item.SetItemCaption(1034, state.SourceCaptions[4] + number);
      light->SetObjectName(spectrum ? name + "_" + spectrum->Name : name);
      MarkLight(*light);
      item.AddLightObject(light);
      RegisterLeo(state.Leos, light, request.Level, request.DescriptorSource);
      objects.Lights.push_back(light);
    });
    if (!loaded) return false;
    // A step that threw after the file had loaded still leaves the light set, so it is recorded
    // here and gets its lamp data.
    if (light) state.LastLightObject = light;
    if (request.FillLampData && light) {
      // Guarded on its own: a failure in the lamp data is logged, the light stays on the item and
      // the next spectrum follows.
      Logged([&] { FillLampSet(*light->GetLampSet(0), source, spectrum, state.BodyCoefficient); });
    }
  }
  return true;
}

// False when the photometric file could not be loaded.
bool MakeEmergencyLight(TDialuxBuildState& state, const TDialuxObjectRequest& request, const std::string& drawing,
                        TDialuxExportSource& source, double factor, TDialuxObjects& objects) {
  bool loaded = true;
  Logged([&] {
    std::shared_ptr<IUldLightEmittingObject> light = NewLoadedLight(state, request, source);
    if (!light) {
      loaded = false;
      return;
    }
    std::string name = source.PhotometryName;
    if (name.empty()) name = drawing;
    if (name.empty()) name = "Source_emer";
    light->SetObjectName(name + "_emer");
    MarkLight(*light);
    objects.Item->AddEmergencyObject(light);
    RegisterLeo(state.Leos, light, request.Level, request.DescriptorSource);
    objects.EmergencyLight = light;
    state.LastEmergencyObject = light;
    // Comes last in the step, so if it throws, the light is already attached, registered and
    // recorded, and the answer stays true.
    if (request.FillLampData) FillEmergencyLampSet(*light->GetLampSet(0), source, factor, state.BodyCoefficient);
  });
  return loaded;
}

void SourceNotFound(TDialuxBuildState& state) {
  state.ExportFailed = true;
  AddExportLogLine(std::string(kLogPrefix) + "lamp / source not found");
}

}  // namespace

// Nothing is rolled back on failure: items and lights attached before it remain in the tree and in
// the state's lists.
bool DoAddDialuxObject(TDialuxBuildState& state, const TDialuxObjectRequest& request, TDialuxObjects& objects) {
  objects = {};
  // Stays empty unless this call loads a model that is not the dummy, so a name from an earlier
  // node cannot be taken for this one's.
  state.ModelName.clear();
  try {
    std::string drawing;
    InsertDrawingName(state.Tables, request.Insert, drawing);
    if (request.MakeItem) {
      if (!MakeItem(state, request, drawing, objects.Item)) return false;
      objects.ItemMade = true;
    }
    // Needed for requests that make no item, which reach the level table here for the first time.
    CheckLevel(state, request.Level);
    objects.Item = state.Levels.At(request.Level).Item;
    state.LastDataItem = objects.Item;
    if (!request.MakeLight) return true;
    // A light needs an item to hang from.
    if (!objects.Item) throw TLevelError("no data item at level " + std::to_string(request.Level));

    TDialuxExportSource* source = ExportedSource(state, request.ExportSource);
    const std::optional<double> factor = source ? source->EmergencyFactor : std::nullopt;
    // No factor means a normal light alone, 0.3 a normal and an emergency light, and -0.3 or 0 an
    // emergency light alone.
    const bool normal = !factor || *factor > 0;
    const bool emergency = factor.has_value();
    if (normal) {
      if (!source) {
        // A missing source sets ExportFailed but does not end the call, which still answers true;
        // the caller has to look at both.
        SourceNotFound(state);
      } else if (!MakeLights(state, request, drawing, *source, objects)) {
        return false;
      }
    }
    if (emergency) {
      if (!source) {
        SourceNotFound(state);
      } else if (!MakeEmergencyLight(state, request, drawing, *source, *factor, objects)) {
        return false;
      }
    }
    return true;
  } catch (const TLevelError& e) {
    state.ExportFailed = true;
    AddExportLogLine(kLogPrefix + std::string(e.what()));
    return false;
  } catch (const std::exception& e) {
    // A component call the steps above do not guard: the node is incomplete.
    state.ExportFailed = true;
    AddExportLogLine(kLogPrefix + std::string(e.what()));
    return false;
  }
}

}  // namespace zo
