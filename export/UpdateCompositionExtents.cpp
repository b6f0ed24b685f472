/*
 * Turns the two corners stored in the installed main form into three extents in the caller's
 * context.
 */
#include "export/UpdateCompositionExtents.h"

#include <cmath>

#include "export/ExportContext.h"
#include "export/ExportMainForm.h"

namespace zo {

void UpdateCompositionExtents(TExportContext& context) {
  const TExportMainForm* form = InstalledExportMainForm();
  if (!form) return;
  // The absolute value makes swapped corners harmless: Max.x 2 and Min.x 5 give 3.
  context.CompositionExtentX = std::fabs(form->CompositionMax.x - form->CompositionMin.x);
  context.CompositionExtentY = std::fabs(form->CompositionMax.y - form->CompositionMin.y);
  context.CompositionExtentZ = std::fabs(form->CompositionMax.z - form->CompositionMin.z);
}

}  // namespace zo
