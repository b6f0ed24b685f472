#pragma once
// The gathering steps of an export around its EULUMDAT files: the product's
// pictures, the luminaire data (mounting flags, summary texts, the files of
// all light sources, extents), the print folder made ready for the pictures,
// and the 3-D model of a placeholder product handed to the lighting
// program's furniture folder.

namespace zo {

struct TExportContext;

// PicturePath and DrawingPicturePath: the family's picture for a
// rule-managed descriptor, else the product's picture and drawing.
void FindProductPictures(TExportContext& context);

// Without a luminaire name nothing; else the mounting flags, the summary
// texts, the EULUMDAT files of every light source and the extents.
void PrepareLuminaireData(TExportContext& context);

// Empties the print folder of earlier photometric files, models and
// pictures and the system's temporary folder of the "Tav*.log" files, then
// sets the print paths of the pictures (copied into the print folder for a
// catalogue product).
void PrepareExportTempFolder(TExportContext& context);

// A placeholder product (a data item but no light) hands its model to the
// furniture folder; a failure fails the export with a log line.
void DL_CheckProdottoFittizio(TExportContext& context);

// Copies the model named ModelName from the symbols folder into the
// furniture folder as product code + "_" + ModelName + ".m3d"; an empty
// ModelName copies nothing. True, and ModelCopied set, on success.
bool CopyModelToDialuxFurniture(TExportContext& context);

}  // namespace zo
