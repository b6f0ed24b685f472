#pragma once
// Matrix routines of the DXF reader: the arbitrary-axis algorithm, the object
// coordinate system (OCS) of an extrusion direction and the transform of a
// block insertion, with the point and matrix routines it uses. Conventions
// are those of Matrix4.h; extrusion directions are TPoint3D, default (0, 0, 1).

#include "app/geometry/Matrix4.h"
#include "app/geometry/Point3D.h"

#include <array>

namespace zo {

void DxfTransformPointXYZ(const TMatrix4& m, double x, double y, double z, double& rx, double& ry, double& rz);
void DxfTransformPoint(const TPoint3D& p, const TMatrix4& m, std::array<double, 3>& result);
void DxfMatrixMultiply(const TMatrix4& a, const TMatrix4& b, TMatrix4& c);

// The affine product of MatrixMultiplyAffine without its identity short cut.
void DxfMatrixMultiplyAffine(const TMatrix4& a, const TMatrix4& b, TMatrix4& c);

// Scales v to length 1; a vector of length 1e-5 or less is left as it is.
void DxfNormalizeVector(TPoint3D& v);

// w := u x v, normalised with DxfNormalizeVector.
void DxfCrossProductUnit(const TPoint3D& u, const TPoint3D& v, TPoint3D& w);

void DxfRotationMatrixX(TMatrix4& m, double degrees);
void DxfRotationMatrixY(TMatrix4& m, double degrees);
void DxfRotationMatrixZ(TMatrix4& m, double degrees);
void DxfScaleMatrix(TMatrix4& m, double sx, double sy, double sz);
void DxfTranslationMatrix(const TPoint3D& t, TMatrix4& m);
void DxfInverseTranslationMatrix(const TPoint3D& t, TMatrix4& m);

// Distance; 0 when the squared distance is below 1e-7.
double DxfDistance3D(double x1, double y1, double z1, double x2, double y2, double z2);

// UnitExtrusion(extrusion) is (0, 0, 1) within 1e-5 on each component.
bool IsDefaultExtrusion(const TPoint3D& extrusion);

// The extrusion scaled to length 1. A zero or non-finite vector gives no
// plane and stands for the default (0, 0, 1).
TPoint3D UnitExtrusion(const TPoint3D& extrusion);

// The OCS axes of an extrusion N, taken as UnitExtrusion(N): Ax = W x N with
// W = (0, 0, 1) when |Nx| or |Ny| reaches 1/64, else (0, 1, 0); Ay = N x Ax.
void ArbitraryAxis(const TPoint3D& extrusion, TPoint3D& ax, TPoint3D& ay);

// Rows 0, 1, 2 are the three axes, row 3 is (0, 0, 0, 1).
void AxesToMatrix(const TPoint3D& ax, const TPoint3D& ay, const TPoint3D& az, TMatrix4& m);

// The matrix that maps object coordinates to world coordinates: rows Ax, Ay
// and UnitExtrusion(extrusion). Its transpose maps world to object coordinates.
void OcsMatrix(const TPoint3D& extrusion, TMatrix4& m);

// The transform of a block insertion: a block point p becomes
// ((p - base) scaled, turned by `rotation` degrees about the OCS Z axis,
// mapped to world axes) + the insertion point taken through the OCS.
void InsertTransformMatrix(const TPoint3D& base, const TPoint3D& insertion, const TPoint3D& extrusion, double sx,
                           double sy, double sz, double rotation, TMatrix4& m);

}  // namespace zo
