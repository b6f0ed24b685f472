#pragma once
// Which inserts make up the configured luminaire, which light sources they
// carry, and where each insert is placed: its scale, its own rotations, the
// global angles that turn it and its position. Matrices follow the geometry
// library: row vectors, translation in row 3, products apply left to right.
// Angles are degrees.

#include <cstdint>
#include <string>
#include <string_view>

#include "app/geometry/Matrix4.h"
#include "config/ConfigEngine.h"

namespace zo {

// Condition k (1..5) of insert i's condition set. Raises ELdsRangeError for
// an insert or condition number outside its capacity or a set number outside
// 1..600.
bool GetInsertCondition(const TLdsTables& tables, int i, int k, std::int32_t& attrib, std::string& values);

// Whether insert i applies now (its rules, else its ONLYIF conditions);
// stored in its Active. False, nothing stored, for an insert not in use.
bool IsInsertActive(TConfigEngine& engine, int i);

// Whether source s is carried by insert i in the current configuration.
bool SourceBelongsToInsert(TConfigEngine& engine, int s, int i);

// Moves source s to the insert of that name; false when there is none.
[[nodiscard]] bool ConnectSourceToInsert(TLdsTables& tables, int s, std::string_view insertName);

// Rotation by the entry's angle times `factor` about its axis; with `pivot`
// and a point away from the origin, about that point taken through `frame`.
void BuildAxisRotation(const TLdsRotation& entry, const TMatrix4& frame, TMatrix4& m, bool pivot, double factor);

// Scale, own rotations, global angles and position of insert i; m is left
// as it was for an insert not in use.
void BuildInsertMatrix(const TLdsTables& tables, int i, TMatrix4& m);
// The rotations alone, without scale and position.
void BuildInsertRotationMatrix(const TLdsTables& tables, int i, TMatrix4& m);

bool AngleActsOnInsert(const TLdsTables& tables, int a, int i);
// The first ACTON entry of angle a that targets insert i; -1 and false when none.
[[nodiscard]] bool FindAngleActon(const TLdsTables& tables, int a, int i, int& position);

// Every ACTON entry of angle a takes the value; nothing for an angle not in use.
void SetAngleValue(TLdsTables& tables, int a, double value);
// Every angle takes its default.
void ResetAngleValues(TLdsTables& tables);

// The value wrapped into the angle's range and mapped onto its second range;
// a range of no width maps everything to the second range's minimum. The
// value comes back unchanged for an angle not in use.
double MapAngleValue(const TLdsTables& tables, int a, double x);

}  // namespace zo
