/*
 * Gathers the pictures, texts and files of an export and keeps the outcome in the shared
 * TExportContext. FindProductPictures has to run before PrepareExportTempFolder, which derives the
 * print paths from the paths it found. The placeholder check reads the light and data item objects
 * recorded in the context, so it belongs after these are made. The product code comes from the
 * installed export form, not from the context.
 */
#include "export/PrepareLuminaireData.h"

#include <exception>
#include <filesystem>
#include <system_error>

#include "app/FileUtilities.h"
#include "app/modules/Texts.h"
#include "config/ConfigEngine.h"
#include "config/LdsLookups.h"
#include "config/LdsTables.h"
#include "export/ExportContext.h"
#include "export/ExportLog.h"
#include "export/ExportMainForm.h"
#include "export/LuminaireDescriptions.h"
#include "export/MountingFlags.h"
#include "export/UpdateCompositionExtents.h"
#include "export/WriteSourceEulumdatFiles.h"
#include "photometry/PictureFiles.h"

namespace zo {

namespace fs = std::filesystem;

namespace {

// Empty without an installed form; FindProductPictures then leaves both paths empty.
std::string PreparedMainBodyCode() {
  const TExportMainForm* form = InstalledExportMainForm();
  return form ? form->MainBodyCode : std::string();
}

// The first existing candidate of the product's described file of that kind
// ("IMAG" picture, "DRAW" drawing), as its copy in the temporary folder.
std::string DescribedPicture(const char* kind, const std::string& productCode) {
  std::string file, folder;
  DescriptionByKey(0, kind, productCode, file, folder);
  // Only two empty parts mean that nothing is described; a file name without a folder is still
  // tried.
  if (file.empty() && folder.empty()) return {};
  std::string found;
  ForEachPictureCandidate(folder + file, [&found](const std::string& candidate) {
    found = candidate;
    return true;
  });
  return found;
}

// The picture's copy in the print folder, taken from the temporary folder.
std::string PrintCopy(const TExportContext& context, const std::string& picture) {
  if (picture.empty()) return {};
  const TFileNameParts parts = SplitFileName(picture);
  const std::string name = parts.Name + parts.Extension;
  // Folder and name are joined as they are, so the folder settings must end in a separator.
  const std::string target = context.Env.Folders.Print + name;
  std::error_code ignored;
  // The error code keeps a failed copy from throwing; the target path is returned either way.
  fs::copy_file(context.Env.Folders.Temp + name, target, fs::copy_options::overwrite_existing, ignored);
  return target;
}

}  // namespace

void FindProductPictures(TExportContext& context) {
  // Cleared first, so a product without a code or picture does not keep the paths of the one
  // before.
  context.PicturePath.clear();
  context.DrawingPicturePath.clear();
  if (IsRuleManagedDescriptor(context)) {
    const TLdsTables& tables = context.Env.Engine->Tables();
    const int a = FindAttrib(tables, "LINEA");
    const std::string line = a > 0 ? tables.Attrib(a).CurrentValue : std::string();
    // A current value of "AB" gives the plans folder + "LINEA/AB.jpg"; whether the file exists is
    // not tested here.
    context.PicturePath = context.Env.Folders.Plans + "LINEA/" + line + ".jpg";
    return;
  }
  const std::string code = PreparedMainBodyCode();
  if (code.empty()) return;
  context.PicturePath = DescribedPicture("IMAG", code);
  context.DrawingPicturePath = DescribedPicture("DRAW", code);
}

void PrepareLuminaireData(TExportContext& context) {
  if (context.LuminaireName.empty()) return;
  SetMountingFlags(context);
  BuildSummaryTexts(context);
  WriteSourceEulumdatFiles(context, kAllSources);
  UpdateCompositionExtents(context);
}

void PrepareExportTempFolder(TExportContext& context) {
  const std::string& print = context.Env.Folders.Print;
  // Has to come before the copies below, since the "*.jpg" mask would delete them too.
  if (!print.empty())
    for (const char* mask : {"*.LDT", "*.m3d", "*.jpg"}) DeleteMatchingFiles(print, mask);
  if (!context.Env.Folders.SystemTemp.empty()) DeleteMatchingFiles(context.Env.Folders.SystemTemp, "Tav*.log");
  if (IsRuleManagedDescriptor(context)) {
    // These pictures are used from where they lie, without a copy in the print folder.
    context.PrintPicturePath = context.PicturePath;
    context.PrintDrawingPicturePath = context.DrawingPicturePath;
    return;
  }
  context.PrintPicturePath = PrintCopy(context, context.PicturePath);
  context.PrintDrawingPicturePath = PrintCopy(context, context.DrawingPicturePath);
}

bool CopyModelToDialuxFurniture(TExportContext& context) {
  // Nothing to copy counts as success, so a placeholder without a model does not fail the export.
  if (context.ModelName.empty()) {
    context.ModelCopied = true;
    return true;
  }
  try {
    const fs::path folder = context.Env.Folders.Furniture;
    if (folder.empty()) return false;
    std::error_code error;
    fs::create_directories(folder, error);
    // This test decides, not the error of the creation before it.
    if (!fs::is_directory(folder)) return false;
    const fs::path model = context.Env.Folders.Symbols + context.ModelName + ".m3d";
    // Product code "123" and model "abc" give "123_abc.m3d".
    const fs::path target = folder / (PreparedMainBodyCode() + "_" + context.ModelName + ".m3d");
    if (!fs::copy_file(model, target, fs::copy_options::overwrite_existing, error) || error) return false;
    context.ModelCopied = true;
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

void DL_CheckProdottoFittizio(TExportContext& context) {
  // A failed export has lost its lights for a reason of its own and is no
  // placeholder: nothing goes into the furniture folder.
  if (context.ExportFailed) return;
  const bool placeholder = !context.LastLightObject && !context.LastEmergencyObject && context.LastDataItem;
  if (!placeholder || CopyModelToDialuxFurniture(context)) return;
  context.ExportFailed = true;
  AddExportLogLine("DL_CheckProdottoFittizio: error");
}

}  // namespace zo
