#pragma once
// The intensities of a read EULUMDAT file over every C angle it lists, each
// plane read from the stored plane its symmetry folds it onto: the light a
// consumer of the file sees.

#include <optional>

#include "export/EulumdatReader.h"
#include "photometry/AngleGridFlux.h"

namespace zo {

// nullopt when a C angle folds onto no stored plane of the file.
std::optional<TAngleGrid> EulumdatGrid(const TEulumdatFile& file);

}  // namespace zo
