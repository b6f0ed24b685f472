#pragma once
// The names of an exported luminaire: from the .uld file the user chose, or
// from the priced values of the configuration in the order of its article
// code, else the product code. A chosen file name that differs from the
// built name becomes the name and gives the main window its product codes.

namespace zo {

struct TExportContext;

// Fills LuminaireName and LuminaireBaseName.
void GatherLuminaireNames(TExportContext& context);

// The names from the configuration's values, joined by "_"; the base name
// keeps only the lamp values the lamp table holds.
void BuildLuminaireNames(TExportContext& context);

}  // namespace zo
