#pragma once
// The calls that position, turn and load the data items and light-emitting
// objects of an export. Each one answers true on success; on failure it
// writes its name, ": " and the reason to the export log and answers false,
// so that the export goes on and the user sees every failed step. A null
// object is such a failure. Positions are metres, angles degrees.

#include <cstdint>
#include <memory>
#include <string>

#include "export/DlxLevels.h"
#include "export/ExportObjectLists.h"
#include "export/UldComponent.h"

namespace zo {

// Position := (x fx, y fy, z fz); every level the item heads takes it.
bool DLX_SetPositionDataItem(const std::shared_ptr<IUldDataItem>& item, double x, double y, double z, double fx,
                             double fy, double fz, TDlxLevels& levels);
bool DLX_GetPositionDataItem(const std::shared_ptr<IUldDataItem>& item, double& x, double& y, double& z);
// Position += (x fx, y fy, z fz); the levels as above.
bool DLX_AddPositionDataItem(const std::shared_ptr<IUldDataItem>& item, double x, double y, double z, double fx,
                             double fy, double fz, TDlxLevels& levels);
bool DLX_SetRotationDataItem(const std::shared_ptr<IUldDataItem>& item, double x, double y, double z);
bool DLX_AddRotationDataItem(const std::shared_ptr<IUldDataItem>& item, double x, double y, double z);

bool DLX_AddPositionLEO(const std::shared_ptr<IUldLightEmittingObject>& object, double x, double y, double z,
                        double fx, double fy, double fz);
// The turn is also added to the object's entry in the list, when it has one.
bool DLX_SetRotationLEO(const std::shared_ptr<IUldLightEmittingObject>& object, double x, double y, double z,
                        TLeoList& leos);
// Rotation := the angles of the turns the entry recorded.
bool DLX_SetRotationLEO(const TLeoEntry& entry);
bool DLX_AddRotationLEO(const std::shared_ptr<IUldLightEmittingObject>& object, double x, double y, double z,
                        TLeoList& leos);

// Makes the item turnable about the axis (0 x, 1 y, 2 z) between the two
// limits, taken in either order and kept within -180..180, at the value; a
// value outside the range sent starts at its minimum.
bool DLX_ParametriRotazioneDataItem(const std::shared_ptr<IUldDataItem>& item, int axis, double value,
                                    double limit1, double limit2);

// Loads a 3-D model (.m3d); a failure's log line ends with a blank and the file.
bool DLX_LoadModel3D(const std::shared_ptr<IUldDataItem>& item, const std::string& file);
// Loads a photometric file (EULUMDAT); the log line names the file as above,
// and `reason`, when given, receives the component's reason.
[[nodiscard]] bool DLX_LoadFileLEO(const std::shared_ptr<IUldLightEmittingObject>& object, const std::string& file,
                                   std::string* reason = nullptr);

// The entry's turns followed by turns about z by z, y by y and x by x, each
// only when not 0.
void AccumulateLeoRotation(TLeoEntry& entry, double x, double y, double z);

}  // namespace zo
