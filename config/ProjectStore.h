#pragma once
// The records of the run's project: the two working instances that every
// DIALux export recomputes (indexes -1000 and -1001), the product entries,
// the lamp data entries shared between sources, and the room records of the
// lighting-design code base, which nothing in this program creates but whose
// accessors the photometric layer reads. Records are addressed by their slot
// number from 0; a slot may be empty. Nothing here is saved or loaded.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/geometry/Matrix4.h"
#include "app/geometry/Point3D.h"
#include "config/LdsRecords.h"
#include "photometry/data/ProjectSurfaces.h"

namespace zo {

inline constexpr int kWorkInstance = -1000;
inline constexpr int kSideWorkInstance = -1001;
inline constexpr int kMaxInstanceSources = 150;
inline constexpr int kMaxInstanceAngles = 300;

// A list of records owned by slot; a new record is value-initialised (zero).
template <typename T>
class TRecordList {
 public:
  int Count() const { return static_cast<int>(slots_.size()); }

  T* Get(int index) const {
    if (index < 0 || index >= Count()) return nullptr;
    return slots_[static_cast<std::size_t>(index)].get();
  }

  // A filled slot stays as it is; past the end the list grows by empty slots.
  [[nodiscard]] bool Alloc(int index) {
    if (index < 0) return false;
    if (index >= Count()) slots_.resize(static_cast<std::size_t>(index) + 1);
    auto& slot = slots_[static_cast<std::size_t>(index)];
    if (!slot) slot = std::make_unique<T>();
    return true;
  }

  // Past the end nothing changes and the answer is still true.
  [[nodiscard]] bool Free(int index) {
    if (index < 0) return false;
    if (index < Count()) slots_[static_cast<std::size_t>(index)].reset();
    return true;
  }

  int FirstFreeSlot() const {
    for (int k = 0; k < Count(); ++k)
      if (!slots_[static_cast<std::size_t>(k)]) return k;
    return Count();
  }

  void Clear() { slots_.clear(); }

 private:
  std::vector<std::unique_ptr<T>> slots_;
};

struct TInstanceSource {
  TPoint3D Location;                 // metres, instance frame
  std::array<float, 3> Aim{};        // azimuth, elevation, roll: whole degrees
  std::int32_t LampDataIndex = 0;    // its TLampDataEntry
  std::int32_t SourceIndex = 0;      // the descriptor source
  std::uint8_t Computed = 0;
  std::array<float, 3> Direction{};  // unit vector of the emitted flux
  std::array<float, 3> RawDirection{};
};

struct TInstanceRecord {
  std::int32_t ProductIndex = 0;
  TPoint3D InsertionPoint;
  double RotationZ = 0.0;
  double RotationY = 0.0;
  double RotationX = 0.0;
  TMatrix4 Matrix{};
  std::int32_t SourceCount = 0;
  std::array<TInstanceSource, kMaxInstanceSources> Sources;  // entry k - 1 for source k
  std::array<double, kMaxInstanceAngles> AngleValues{};      // entry a - 1 for angle a
  // One slot per attribute of the descriptor, entry a - 1 for attribute a.
  std::array<std::int32_t, kLdsMaxAttribs> ValueIndexes{};
  std::array<std::string, kLdsMaxAttribs> ValueTexts;
};

struct TProductEntry {
  std::string AggregateName;  // 80
  double AggregateDate = 0.0;
  std::int32_t Reserved = 0;
  std::string ArticleCode;  // 80
  std::string Note;
};

// The photometric data of one combination of curve, lamp and factors.
struct TLampDataEntry {
  std::string CurveName;  // 80
  std::string LampCode;   // 80
  double CatalogueFlux = 0.0;
  double DownwardPercent = 0.0;
  double EfficiencyPercent = 0.0;
  double EfficiencyPercent2 = 0.0;
  std::int32_t Sections = 0;
  double FluxFactor = 0.0;
  double Factor2 = 0.0;
  double Factor3 = 0.0;
  std::int32_t NominalPower = 0;
  std::int32_t LampFlux = 0;
  std::int32_t LifeS = 0;
  std::int32_t LifeNs = 0;
  std::int32_t EffectivePower = 0;
  double Efficacy = 0.0;
  double ColourTemperature = 0.0;
  double Cri = 0.0;
  std::int32_t CurveKind = 0;
  std::uint8_t FromExtensionTable = 0;
  double Emittance = 0.0;
  std::int32_t FormFactor = 0;
};

// What the surface labels read of a room and of its walls.
struct TRoomGeometry {
  std::uint8_t Kind = 0;
};

using TRoomWall = TSurfaceWall;

// The calculation area of a room: its user surfaces and walls.
class TRoomRecord : public TSurfaceArea {
 public:
  bool HasUserSurfaces() const override { return UserSurfacesFlag != 0; }
  std::int32_t FirstGroupCount() const override { return FirstGroupSurfaces; }
  std::int32_t UserSurfaceCount() const override { return UserSurfaces; }
  std::optional<TSurfaceWall> Wall(int index) const override;

  std::uint8_t UserSurfacesFlag = 0;
  std::int32_t FirstGroupSurfaces = 0;
  std::int32_t UserSurfaces = 0;
  TRecordList<TRoomWall> Walls;
};

// The photometric layer reads the rooms through TProjectSurfaces, which the
// start-up installs with this store.
class TProjectStore : public TProjectSurfaces {
 public:
  // The run's start: both working instances allocated, -1000 with product index -1.
  TProjectStore();

  // -1000 and -1001 select the working instances; other indexes the instance list.
  TInstanceRecord* GetInstance(int index) const;
  // A working instance is allocated only once: false, unchanged, when it exists.
  [[nodiscard]] bool AllocInstance(int index);
  // False for a working instance that is not there.
  [[nodiscard]] bool FreeInstance(int index);

  TProductEntry* GetProductEntry(int index) const { return products_.Get(index); }
  TLampDataEntry* GetLampDataEntry(int index) const { return lampData_.Get(index); }
  TRoomGeometry* GetRoomGeometry(int index) const { return roomGeometry_.Get(index); }
  TRoomRecord* GetRoom(int index) const { return rooms_.Get(index); }
  // Wall `index` (from 0) of a room or calculation area; null for a null room.
  static TRoomWall* GetRoomWall(const TRoomRecord* room, int index);

  [[nodiscard]] bool AllocProductEntry(int index) { return products_.Alloc(index); }
  [[nodiscard]] bool AllocLampDataEntry(int index) { return lampData_.Alloc(index); }
  // The first empty slot filled; -1, with text 3691 shown, when that fails.
  int NewProductEntry();
  int NewLampDataEntry();
  int LampDataCount() const { return lampData_.Count(); }

  [[nodiscard]] bool FreeProductEntry(int index) { return products_.Free(index); }
  [[nodiscard]] bool FreeLampDataEntry(int index) { return lampData_.Free(index); }

  // The run's end: every list emptied, the working instances released.
  void FreeRunState();

  // The product entry that the export commit filled last.
  std::int32_t CurrentProductIndex = 0;

  // The current room, and the rooms as the photometric layer reads them.
  std::int32_t RoomIndex = 0;
  int CurrentRoomIndex() const override { return RoomIndex; }
  std::optional<std::uint8_t> RoomKind(int roomIndex) const override;
  const TSurfaceArea* Area(int roomIndex) const override { return GetRoom(roomIndex); }
  TRecordList<TRoomRecord>& Rooms() { return rooms_; }
  TRecordList<TRoomGeometry>& RoomGeometries() { return roomGeometry_; }

 private:
  std::unique_ptr<TInstanceRecord> work_;
  std::unique_ptr<TInstanceRecord> sideWork_;
  TRecordList<TInstanceRecord> instances_;
  TRecordList<TProductEntry> products_;
  TRecordList<TLampDataEntry> lampData_;
  TRecordList<TRoomGeometry> roomGeometry_;
  TRecordList<TRoomRecord> rooms_;
};

}  // namespace zo
