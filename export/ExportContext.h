#pragma once
// The working state of one DIALux export: what the gathering steps find
// (texts, names, pictures, the EULUMDAT files of the light sources), the
// lists and levels of the DIALux object tree, and the flags the steps share.
// The export driver owns one for the length of one export; nothing of it
// outlives the export. Tables of sources and lamps grow with the number of
// sources, so no configuration overruns them.

#include <array>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "export/DlxLevels.h"
#include "export/ExportObjectLists.h"
#include "export/UldComponent.h"
#include "photometry/data/LampRecord.h"
#include "photometry/data/ProductPhotometryHeader.h"

namespace zo {

class IExportPhotometry;
class TConfigEngine;
class TDataLayer;
class TDMFoto;
class TProjectStore;
struct TCatalogueTables;
struct TInstanceRecord;
struct TExportMainForm;

// One exported light source.
struct TExportSource {
  std::uint8_t PlacedAs = 0;  // 0 until placed, then the placement step 1..4 that used it
  std::int32_t DescriptorSource = 0;      // the descriptor's source this one exports
  std::vector<std::string> ProductCodes;  // the codes its EULUMDAT file was searched with
  std::string CurveCode;                  // at most 50 characters, as the other texts here
  std::string FileName;                   // "SOURCE_" + number + ".LDT"
  std::string FilePath;                   // temporary folder + FileName
  std::string FileFailure;                // why the file was not written; empty for a written file
  std::string LampCode;
  double Coefficient = 0;
  double RotationA = 0;
  double RotationB = 0;
  double Watts = 0;
  double Flux = 0;
  std::int32_t LampCount = 0;
  TProductPhotometryHeader Photometry;  // one lamp set; its lamp count is LampCount
};

// The folders an export works in; each ends with "/" or is empty.
struct TExportFolders {
  std::string Temp;        // the workstation's "Dir tmp": EULUMDAT files, .uld copy
  std::string Print;       // "Dir stampa": pictures for the report, cleaned per export
  std::string Symbols;     // "Dir simboli DXF": the parts' 3-D models
  std::string Plans;       // "Dir piantine DXF": rule-managed products' pictures
  std::string Furniture;   // the lighting program's furniture folder for a placeholder's model
  std::string SystemTemp;  // the system's temporary folder ("Tav*.log" files)
  std::string Descriptors; // the descriptor folder (catalogue text files)
};

// What the steps read besides the context. The driver fills it before
// InitExportContext; null members leave the steps that need them without
// effect.
struct TExportEnvironment {
  TConfigEngine* Engine = nullptr;
  TDataLayer* Layer = nullptr;
  TDMFoto* Foto = nullptr;
  const TCatalogueTables* Catalogue = nullptr;
  TProjectStore* Store = nullptr;  // the run's project store, with the working instances
  IExportPhotometry* Photometry = nullptr;  // lamps, coefficients and EULUMDAT sources
  TExportFolders Folders;
  std::string UldFilePath;  // the .uld file the user chose; empty when sending
};

struct TExportContext {
  TExportEnvironment Env;

  // Light sources, by number 1 .. SourceCount (Source(n), Lamp(n)).
  std::vector<TExportSource> Sources;
  std::vector<TLampRecord> Lamps;
  std::int32_t SourceCount = 0;  // exported so far; the current source's number while writing
  double BodyCoefficient = 1.0;
  std::string TotalWattsText;  // "#####0.##", empty below 1e-5
  std::string TotalFluxText;

  // Current values of the list-price and structure attributes, in attribute
  // order, without empty, "NESSUNO", "NESSUNA", "N_A" and repeats.
  std::vector<std::string> ValueCodes;
  std::vector<std::string> KeywordsA;  // sorted
  std::vector<std::string> KeywordsB;  // sorted
  // Working lists of the object tree: numbers as texts, each with its object.
  struct TNumberEntry {
    std::string Text;
    std::int32_t Object = 0;
  };
  std::vector<TNumberEntry> ActiveInserts, PendingInserts, LightInserts, SourceInserts, StructureInserts;

  std::string LuminaireName;
  std::string LuminaireBaseName;  // without lamp values
  bool DescriptionsSet = false;
  std::string DescriptionDefault;
  std::array<std::string, 5> Descriptions;  // Italian, English, German, French, Spanish
  std::string CataloguePath;
  std::string LuminaireCategory;
  std::string LuminaireTypeText;
  std::array<std::string, 5> SummaryTitles;
  std::array<std::string, 6> SummaryTexts;  // language-neutral, then languages 1..5
  std::string PicturePath, DrawingPicturePath;
  std::string PrintPicturePath, PrintDrawingPicturePath;
  std::int32_t MountingFlags = 0;  // as sent to the luminaire

  // Shared by the steps of the export.
  double CompositionExtentX = 0, CompositionExtentY = 0, CompositionExtentZ = 0;  // millimetres
  bool ExportFailed = false;
  bool ModelCopied = false;
  std::int32_t BaseLevel = 1;
  bool QuarterTurned = false;
  bool SecondPlacement = false;
  std::string ModelName;
  std::shared_ptr<IUldDataItem> LastDataItem;
  std::shared_ptr<IUldLightEmittingObject> LastLightObject, LastEmergencyObject;
  std::shared_ptr<IUldCreator> UldCreator;
  std::shared_ptr<IUldLuminaire> LuminaireObject;
  TDlxLevels Levels;
  TDataItemList DataItems;
  TLeoList Leos;
  TInstanceRecord* WorkInstance = nullptr;  // the store's working instance -1000, taken at the start

  // 1-based; std::out_of_range outside 1 .. the numbers given so far.
  TExportSource& Source(int n);
  const TExportSource& Source(int n) const;
  TLampRecord& Lamp(int n);
  const TLampRecord& Lamp(int n) const;
  // Makes room for source n (1-based) and gives back its empty records.
  void ResetSource(int n);
};

// Clears the flags, sets the placement counter to 1, empties sources, lamps
// and lists, takes the working instance of the store and gathers ValueCodes
// from the engine of the environment.
void InitExportContext(TExportContext& context);

// Releases lists, objects, levels, the luminaire and its creator.
void FreeExportContext(TExportContext& context);

// Whether at least one light source was exported.
bool HasExportObjects(const TExportContext& context);

// Whether the descriptor is managed by rules ("_UNDERREGOLE", "_INREGOLE").
bool IsRuleManagedDescriptor(const TExportContext& context);

}  // namespace zo
