#pragma once
// Placed instances of the configured luminaire: the aggregate transform, the
// light sources of the active inserts with their positions in metres, their
// directions and the aim angles (azimuth, elevation, roll) that orient each
// photometry. The descriptor works in millimetres; every instance transform
// scales by 0.001. Matrices are for row vectors, angles in degrees.

#include <cstdint>
#include <functional>

#include "app/geometry/Matrix4.h"
#include "config/ConfigEngine.h"
#include "config/ProjectStore.h"

namespace zo {

// The photometry of source k (1-based) of an instance, run for every source placed.
using TSourcePhotometry = std::function<bool(TInstanceRecord& instance, int k)>;

// Working instance -1000 or -1001 for the store's current product entry, with
// photometry; nothing happens unless both exist.
void InitWorkInstance(TConfigEngine& engine, TProjectStore& store, int index, const TSourcePhotometry& photometry);

// A caller's own instance at the angles' defaults, without photometry.
void InitPreviewInstance(TConfigEngine& engine, TInstanceRecord& record);

// Rebuilds SourceCount and Sources; at most 150 sources are placed, the rest logged.
void ComputeInstanceSources(TConfigEngine& engine, TInstanceRecord& instance, const TSourcePhotometry& photometry);

// Matrix * translation by -Center * scale * rotations X, Y, Z * translation
// by the insertion point; an all-zero Matrix counts as the identity.
TMatrix4 BuildInstanceMatrix(const TLdsTables& tables, const TInstanceRecord& instance, double sx, double sy,
                             double sz);
// Insert i placed as BuildInsertMatrix does, with the instance's angle values.
TMatrix4 BuildInstanceInsertMatrix(const TLdsTables& tables, const TInstanceRecord& instance, int i);

// Whole degrees in 0..359; elevation 0 points down, 180 up. False for a
// vertical direction, whose azimuth is undefined (the elevation still holds).
bool AnglesFromDirection(const TPoint3D& direction, int& azimuth, int& elevation);
// Manhattan distance below 0.1.
bool PointsClose(const TPoint3D& a, const TPoint3D& b, double& distance);
// The axis a source's roll is measured against: chosen by the nearest main axis.
TPoint3D ReferenceAxisFor(const TPoint3D& direction);
// The turn about the photometric frame's own axis that brings its reference
// axis onto the source's reference axis taken through m.
void ComputeSourceRoll(double azimuth, double elevation, const TPoint3D& direction, const TPoint3D& reference,
                       std::int32_t& roll, const TMatrix4& m);

}  // namespace zo
