/*
 * Passes positions, turns and files to the component inside Guarded, which turns a thrown
 * std::exception into a log line and a false answer. Checked throws for a null pointer, so that
 * case takes the same path as a failing component. Positions of data items are also written to the
 * level table, and turns of light objects to their entry in the TLeoList, in both cases after the
 * component took them. AccumulateLeoRotation builds up the entry's matrix, which the
 * DLX_SetRotationLEO that takes an entry turns back into angles for the object.
 */
#include "export/DlxWrappers.h"

#include <algorithm>
#include <exception>

#include "export/ExportLog.h"

namespace zo {

namespace {

// Runs the call; a failure goes to the export log as the prefix, the reason
// and the suffix.
template <typename Call>
bool Guarded(const char* prefix, Call call, const std::string& suffix = {}, std::string* reason = nullptr) {
  // Anything thrown that does not derive from std::exception passes on to the caller. What the
  // call did before it threw stays done.
  try {
    call();
    return true;
  } catch (const std::exception& e) {
    AddExportLogLine(prefix + std::string(e.what()) + suffix);
    // On success the caller's string keeps what it held, so it tells something only after a false
    // answer.
    if (reason) *reason = e.what();
    return false;
  }
}

// To be used inside the guarded lambda: outside it, a null pointer would leave the wrapper as an
// exception instead of a false answer.
template <typename T>
T& Checked(const std::shared_ptr<T>& object) {
  if (!object) throw TUldError("no object");
  return *object;
}

// The factors bring the caller's units to metres: (1500, 0, 200) with factors of 0.001 gives (1.5,
// 0, 0.2).
TUldVector Scaled(double x, double y, double z, double fx, double fy, double fz) { return {x * fx, y * fy, z * fz}; }

TUldVector Sum(const TUldVector& a, const TUldVector& b) { return {a[0] + b[0], a[1] + b[1], a[2] + b[2]}; }

}  // namespace

// The item comes first: if it throws, the levels keep their old position and still agree with it.
bool DLX_SetPositionDataItem(const std::shared_ptr<IUldDataItem>& item, double x, double y, double z, double fx,
                             double fy, double fz, TDlxLevels& levels) {
  return Guarded("DLX_SetPositionDataItem: ", [&] {
    const TUldVector position = Scaled(x, y, z, fx, fy, fz);
    Checked(item).SetItemPosition(position);
    levels.SetItemPosition(item.get(), position);
  });
}

// The outputs are assigned after the read succeeded, so a failure leaves the caller's values as
// they were.
bool DLX_GetPositionDataItem(const std::shared_ptr<IUldDataItem>& item, double& x, double& y, double& z) {
  return Guarded("DLX_GetPositionDataItem: ", [&] {
    const TUldVector position = Checked(item).GetItemPosition();
    x = position[0];
    y = position[1];
    z = position[2];
  });
}

// The levels receive the new total, not the increment: an item at x = 2 moved by 0.5 puts 2.5 in
// both places.
bool DLX_AddPositionDataItem(const std::shared_ptr<IUldDataItem>& item, double x, double y, double z, double fx,
                             double fy, double fz, TDlxLevels& levels) {
  return Guarded("DLX_AddPositionDataItem: ", [&] {
    IUldDataItem& target = Checked(item);
    const TUldVector position = Sum(target.GetItemPosition(), Scaled(x, y, z, fx, fy, fz));
    target.SetItemPosition(position);
    levels.SetItemPosition(item.get(), position);
  });
}

bool DLX_SetRotationDataItem(const std::shared_ptr<IUldDataItem>& item, double x, double y, double z) {
  return Guarded("DLX_SetRotationDataItem: ", [&] { Checked(item).SetItemRotation({x, y, z}); });
}

// Adds angle by angle and does not compose the turns: (30, 0, 0) plus (0, 0, 45) becomes (30, 0,
// 45).
bool DLX_AddRotationDataItem(const std::shared_ptr<IUldDataItem>& item, double x, double y, double z) {
  return Guarded("DLX_AddRotationDataItem: ", [&] {
    IUldDataItem& target = Checked(item);
    target.SetItemRotation(Sum(target.GetItemRotation(), {x, y, z}));
  });
}

bool DLX_AddPositionLEO(const std::shared_ptr<IUldLightEmittingObject>& object, double x, double y, double z,
                        double fx, double fy, double fz) {
  return Guarded("DLX_AddPositionLEO: ", [&] {
    IUldLightEmittingObject& target = Checked(object);
    target.SetObjectPosition(Sum(target.GetObjectPosition(), Scaled(x, y, z, fx, fy, fz)));
  });
}

// The object takes the angles as its whole rotation, while the entry adds them to its earlier
// turns. Setting z = 30 twice leaves the object at 30, but an entry that began unturned at 60.
bool DLX_SetRotationLEO(const std::shared_ptr<IUldLightEmittingObject>& object, double x, double y, double z,
                        TLeoList& leos) {
  // The entry takes the turn only once the object has it.
  return Guarded("DLX_SetRotationLEO: ", [&] {
    IUldLightEmittingObject& target = Checked(object);
    target.SetObjectRotation({x, y, z});
    if (TLeoEntry* entry = FindLeoEntry(leos, object.get())) AccumulateLeoRotation(*entry, x, y, z);
  });
}

bool DLX_SetRotationLEO(const TLeoEntry& entry) {
  return Guarded("DLX_SetRotationLEO: ", [&] {
    TUldVector angles{};
    MatrixToEuler(entry.Transform, angles[0], angles[1], angles[2]);
    Checked(entry.Object).SetObjectRotation(angles);
  });
}

// The object's angles are summed, the entry's turns multiplied as matrices. With turns about
// several axes the two can describe different orientations.
bool DLX_AddRotationLEO(const std::shared_ptr<IUldLightEmittingObject>& object, double x, double y, double z,
                        TLeoList& leos) {
  return Guarded("DLX_AddRotationLEO: ", [&] {
    IUldLightEmittingObject& target = Checked(object);
    target.SetObjectRotation(Sum(target.GetObjectRotation(), {x, y, z}));
    if (TLeoEntry* entry = FindLeoEntry(leos, object.get())) AccumulateLeoRotation(*entry, x, y, z);
  });
}

bool DLX_ParametriRotazioneDataItem(const std::shared_ptr<IUldDataItem>& item, int axis, double value,
                                    double limit1, double limit2) {
  return Guarded("DLX_ParametriRotazioneDataItem: ", [&] {
    IUldDataItem& target = Checked(item);
    // Checked before the first call that changes the item, so a wrong axis leaves it untouched.
    if (axis < 0 || axis > 2) throw TUldError("axis " + std::to_string(axis) + " outside 0..2");
    // Limits 270 and -90 give lower -90 and upper 270, cut to -90..180 below; a value of 200 then
    // starts at -90.
    const double lower = std::min(limit1, limit2);
    const double upper = std::max(limit1, limit2);
    TUldRotationParameters parameters;
    parameters.Enabled = true;
    parameters.Minimum = std::max(lower, -180.0);
    parameters.Maximum = std::min(upper, 180.0);
    parameters.Step = 1.0;
    // A start value outside the range sent would leave DIALux with a setting
    // the user cannot reach again: such a value starts at the minimum.
    const bool inRange = value >= parameters.Minimum && value <= parameters.Maximum;
    parameters.Value = inRange ? value : parameters.Minimum;
    target.EnableItemRotation(1);
    if (axis == 0) target.SetRotationRangeX(parameters);
    if (axis == 1) target.SetRotationRangeY(parameters);
    if (axis == 2) target.SetRotationRangeZ(parameters);
  });
}

bool DLX_LoadModel3D(const std::shared_ptr<IUldDataItem>& item, const std::string& file) {
  return Guarded("DLX_LoadModel3D: ", [&] { Checked(item).LoadModel(file); }, " " + file);
}

bool DLX_LoadFileLEO(const std::shared_ptr<IUldLightEmittingObject>& object, const std::string& file,
                     std::string* reason) {
  return Guarded("DLX_LoadFileLEO: ", [&] { Checked(object).LoadPhotometry(file); }, " " + file, reason);
}

// Turns about different axes do not commute, so the order z, y, x is part of the result. (10, 0,
// 30) multiplies in the 30 about z first, then the 10 about x, and makes no product for y.
void AccumulateLeoRotation(TLeoEntry& entry, double x, double y, double z) {
  TMatrix4 turn;
  if (z != 0) {
    RotationMatrixZ(turn, z);
    MatrixMultiply(entry.Transform, turn, entry.Transform);
  }
  if (y != 0) {
    RotationMatrixY(turn, y);
    MatrixMultiply(entry.Transform, turn, entry.Transform);
  }
  if (x != 0) {
    RotationMatrixX(turn, x);
    MatrixMultiply(entry.Transform, turn, entry.Transform);
  }
}

}  // namespace zo
