#pragma once

namespace zo {

struct TExportContext;

// The extents of the export become the absolute sizes of the global scene's
// box as the main window last stored it; without a main window they stay.
void UpdateCompositionExtents(TExportContext& context);

}  // namespace zo
