#pragma once
// How the descriptor's inserts are handed to DIALux: the transform of an
// insert's scale, own turns and position, its turns given to a light, the
// quarter-turn test of its light, the names of its drawing and model, and
// the order in which inserts are placed. An insert is addressed by its
// number 1 .. NextInsert-1; any other number is outside the table.
//
// The turn about one axis with an optional pivot is BuildAxisRotation
// (config/LdsInserts.h); the export uses it as it stands.

#include <memory>
#include <string>
#include <vector>

#include "app/geometry/Matrix4.h"
#include "config/LdsTables.h"
#include "export/ExportObjectLists.h"
#include "export/UldComponent.h"

namespace zo {

// Scale (only with `withScale`), the insert's own turns about its axes
// through the origin (only with `withRotations`; turns within 1e-5 of 0 are
// skipped), then the move to its position. The descriptor's angles are not
// part of it: DIALux gets them as adjustable turns. False, and the identity,
// for an insert outside the table.
bool InsertRotationTransform(const TLdsTables& tables, int insert, bool withRotations, bool withScale,
                             TMatrix4& transform);

// Adds each own turn of the insert that is not within 1e-5 of 0 to the
// object about the same axis (DLX_AddRotationLEO). False when one failed.
bool ApplyInsertRotationsToLeo(const TLdsTables& tables, int insert,
                               const std::shared_ptr<IUldLightEmittingObject>& object, TLeoList& leos);

// Whether the light of the source on the insert lies a quarter turn about
// z: an own turn of the insert about z by exactly +90 or -90, or a second
// value of +90 or -90 in the source's photometric tuple. Never for a
// rule-based descriptor or an insert outside the table. `quarterTurned`
// takes the result.
bool TestQuarterTurn(const TLdsTables& tables, int insert, int source, bool& quarterTurned);

// The drawing's base name, "_" and the x, y and z scale times 1,000 as
// "0000", joined by "_"; false and empty for an insert outside the table.
bool InsertModelName(const TLdsTables& tables, int insert, std::string& name);
// The base name (no folder, no extension) of the insert's drawing file.
bool InsertDrawingName(const TLdsTables& tables, int insert, std::string& name);

// Sort comparison of the inserts whose numbers stand at positions i and j of
// the list, by their level byte: negative, 0 or positive. A number that names
// no insert counts as level 0.
int CompareInsertOrder(const TLdsTables& tables, const std::vector<std::string>& list, int i, int j);

}  // namespace zo
