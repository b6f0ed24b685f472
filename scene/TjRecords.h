#pragma once
// The records a scene is made of: placed drawings with their loaded elements
// and layers, layer textures, placed elements, nodes, markers and point marks.
// Colours are red, green, blue, alpha bytes; points are world coordinates.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/geometry/Matrix4.h"
#include "app/geometry/Point3D.h"
#include "drawing/CxfRecord.h"
#include "drawing/DxfColourToRgb.h"
#include "scene/TextureBitmap.h"

namespace zo {

inline constexpr int kSceneLayerCount = 101;  // layer numbers 0..100
inline constexpr TRgbaColour kDefaultSceneColour{0, 80, 255, 255};
inline constexpr TRgbaColour kNoColour{0, 0, 0, 0};

// Whether a layer number names one of a drawing's layer records.
inline bool IsSceneLayer(std::int32_t layer) { return layer >= 0 && layer < kSceneLayerCount; }

// What the caller that placed a drawing wants to hear about it. The main
// window passes none; a host that keeps its own record per drawing derives.
class TDrawingOwner {
 public:
  virtual ~TDrawingOwner() = default;
  // The index the new drawing got in the scene.
  virtual void DrawingAdded(std::int32_t /*drawingIndex*/) {}
  // Two hook numbers hidden at every full render, or none.
  virtual std::optional<std::pair<std::int32_t, std::int32_t>> HiddenHooks() const { return std::nullopt; }
};

// Environment 0 decal, 1 modulate, 2 blend, 3 replace; wrap 0 repeat, 1 clamp,
// 2 clamp S repeat T, 3 repeat S clamp T; minifying 0 nearest, 1 linear,
// 2..5 the four mipmap filters; magnifying 0 nearest, 1 linear.
struct tj_texture {
  std::uint8_t EnvironmentMode = 0;
  std::uint8_t WrapMode = 0;
  std::uint8_t MinFilter = 0;
  std::uint8_t MagFilter = 0;
  std::unique_ptr<TTextureBitmap> Bitmap;
};

struct tj_layer {
  std::int32_t ColourNumber = 0;
  std::int32_t LineType = 0;
  std::uint8_t Flags = 0;  // 1 hides the layer
  std::string Name;        // at most 35 characters
  std::string TextureFile;      // at most 20 characters
  std::string AcadColourName;   // at most 32 characters
  double TextureSizeX = 0;
  double TextureSizeY = 0;
  tj_texture Texture;
  std::int32_t TextureNumber = 0;  // drawing index * 100 + layer number
  std::string FinishCode;  // at most 4 characters
  std::string ColourCode;  // at most 4 characters
  TRgbaColour FinishColour = kNoColour;
};

struct tj_drawing;

struct tj_element {
  static constexpr std::int32_t kPlaneValid = 1;
  static constexpr std::int32_t kSelected = 2;

  std::int32_t Flags = 0;
  std::int32_t FilePosition = -1;
  TRgbaColour Colour = kNoColour;
  tj_drawing* Drawing = nullptr;
  TCxfRecord Record;  // coordinates already placed
  std::array<float, 4> Plane{};
  // Corner 1-2, 2-3, 2-4 (the diagonal), 3-4, 4-1.
  std::array<float, 5> EdgeLengths{};

  std::int32_t Type() const { return Record.Type(); }
  std::int32_t Layer() const { return Record.Layer(); }
};

bool ElementHasPlane(const tj_element& element);
void SetElementHasPlane(tj_element& element, bool on);
bool ElementIsSelected(const tj_element& element);
void SetElementSelected(tj_element& element, bool on);

struct tj_drawing {
  std::uint8_t Kind = 0;  // 2 the views' part drawings, 3 shown in textured mode only
  std::string Name;       // base name, at most 80 characters
  std::string DxfFolder;
  std::string CxfFolder;
  bool Highlighted = false;
  TMatrix4 Placement = IdentityMatrix4;
  std::int32_t Tag = 0;
  TDrawingOwner* Owner = nullptr;
  std::int32_t CallerValue1 = 0;
  std::int32_t CallerValue2 = 0;
  std::string Label;
  TRgbaColour Colour = kDefaultSceneColour;
  TRgbaColour SecondColour = kNoColour;
  std::int32_t ElementCapacity = 0;
  std::int32_t NodeElementCount = 0;
  std::vector<tj_element> Elements;
  TPoint3D Min;  // placed extents; zero while nothing was measured
  TPoint3D Max;
  bool UseColour = false;
  bool ForceElementColour = false;
  bool BackPlanes = false;
  bool HasFaces = false;
  std::array<tj_layer, kSceneLayerCount> Layers;
  bool SkipFaces = false;
  std::uint8_t ChangeState = 0;  // 0 loaded, 1 drawn, 2 highlight changed
  const void* CallerLink = nullptr;

  std::int32_t ElementCount() const { return static_cast<std::int32_t>(Elements.size()); }
};

struct tj_placed {
  std::int32_t Type = 0;  // 10 drawn as points, 20 never hidden, 40 searched into the box
  std::int32_t Id = 0;
  TPoint3D First;
  TPoint3D Second;
  TPoint3D Direction;  // unit, first to second
  double Length = 0;
  TPoint3D Axis2;
  TPoint3D Axis3;  // Axis1 x Axis2, unit
  TPoint3D Axis1;
  double Spacing = 0;
  double SecondDistance = 0;
  std::int32_t Face = 0;  // -1 not yet examined, 0 on no face
  std::int32_t CallerValue1 = 0;
  std::int32_t Count = 0;
  std::int32_t Hook = 0;  // 1..500 when used
  std::int32_t CallerValue2 = 0;
  tj_drawing* Drawing = nullptr;
  bool Hidden = false;
  bool Shown = true;
  std::uint8_t CallerFlag = 0;
  const void* CallerRecord = nullptr;
};

struct tj_node {
  TPoint3D Position;
  std::uint8_t Flag = 0;
  std::int32_t Kind = 0;
  tj_drawing* Drawing = nullptr;
  std::int32_t CallerValue = 0;
  const void* Owner = nullptr;
};

struct tj_marker {
  TPoint3D Position;
  TPoint3D Axis1;
  TPoint3D Axis2;
};

// One pick-table entry: what a name of the pick pass stands for.
struct tj_pick {
  std::uint8_t Kind = 0;
  const tj_drawing* Drawing = nullptr;  // kinds 9 and 13
  std::int32_t Index = 0;     // node, marker or placed element; face number (from 1) for kind 13; -1 kind 9
  std::int32_t SubIndex = 0;  // point number (from 1) for kind 3; -1 kind 9
  float X = 0, Y = 0, Z = 0;  // the grid point of kind 6
};

struct tj_point_mark {
  bool Visible = false;
  std::uint8_t Kind = 0;  // 0..12
  TPoint3D Position;
};

}  // namespace zo
