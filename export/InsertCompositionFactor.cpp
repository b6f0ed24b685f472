/*
 * Looks up the emergency coefficient by the three parts of the current article code, the source
 * value and the lamp code. The factor is set to 1 before the first check, so it is usable as a
 * multiplier even when the result is false.
 */
#include "export/InsertCompositionFactor.h"

#include <cmath>

#include "app/data/R8Table.h"
#include "app/data/TableAccess.h"
#include "export/CurrentArticleCode.h"
#include "export/ExportContext.h"
#include "photometry/data/DMFoto.h"
#include "scene/EmergencyCoefficient.h"

namespace zo {

bool InsertCompositionFactor(TExportContext& context, std::int32_t value, const std::string& keyText,
                             double& factor) {
  factor = 1.0;
  TR8Table* table = context.Env.Foto ? context.Env.Foto->A2Emer.get() : nullptr;
  if (!context.Env.Engine || !table || !table->Active()) return false;
  const std::array<std::string, 3> parts = CurrentArticleCodeParts(*context.Env.Engine);
  Cmdb_SetIndex(*table, "EME_Codice;EME_Lampada;EME_Sorgente");
  double coefficient = 0.0;
  // A coefficient of nearly 0 counts as not found.
  if (!LookupEmergencyCoefficient(table, {parts[0], parts[1], parts[2]}, value, keyText, coefficient) ||
      std::fabs(coefficient) < 1e-5)
    return false;
  factor = coefficient;
  return true;
}

}  // namespace zo
