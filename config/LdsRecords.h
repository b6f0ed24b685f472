#pragma once
// The records of a loaded luminaire descriptor and the capacities of its
// tables. Texts are UTF-8 here; the compiled file keeps them as CP1252 short
// strings of the maximum lengths given beside each field, and every writer
// cuts to that length (CutLdsText). Sub-arrays are 0-based in memory: entry k
// of the descriptor's numbering is element k - 1.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "app/geometry/Matrix4.h"
#include "app/geometry/Point3D.h"

namespace zo {

// Table capacities.
inline constexpr int kLdsMaxSources = 300;
inline constexpr int kLdsMaxHooks = 150;
inline constexpr int kLdsMaxFotoms = 100;
inline constexpr int kLdsMaxAttribs = 350;
inline constexpr int kLdsMaxValues = 5000;
inline constexpr int kLdsMaxCondBlocks = 350;
inline constexpr int kLdsMaxInserts = 600;
inline constexpr int kLdsMaxInsertConds = 600;
inline constexpr int kLdsMaxAngles = 300;
inline constexpr int kLdsMaxDrawings = 240;

// Limits inside the records.
inline constexpr int kLdsMaxAttribValues = 1000;
inline constexpr int kLdsMaxCondEntries = 300;
inline constexpr int kLdsMaxFotomAttribs = 10;
inline constexpr int kLdsMaxTuples = 500;
inline constexpr int kLdsMaxRotations = 3;
inline constexpr int kLdsMaxInsertCondCount = 5;
inline constexpr int kLdsMaxActons = 150;
inline constexpr int kLdsMaxPrimitives = 6;

// Attribute kinds.
enum TLdsAttribKind : std::uint8_t {
  kAttribList = 0,
  kAttribListino = 1,
  kAttribSorgente = 2,
  kAttribColore = 3,
  kAttribStruttura = 4,
  kAttribGroupStart = 5,
  kAttribGroupEnd = 6,
  kAttribMisura = 7,
  kAttribTesto = 8,
};

// The text cut to `maxLength` characters.
std::string CutLdsText(std::string_view text, std::size_t maxLength);

// The ten counters, in the order of the compiled file. Every one is the next
// free index of its table except SymbolSections and CondBlocksUsed, which
// count from 0.
struct TLdsCounts {
  std::int32_t SymbolSections = 0;
  std::int32_t NextFotom = 0;
  std::int32_t NextSource = 0;
  std::int32_t NextHook = 0;
  std::int32_t NextAttrib = 0;
  std::int32_t NextValue = 0;
  std::int32_t CondBlocksUsed = 0;
  std::int32_t NextInsert = 0;
  std::int32_t NextInsertCond = 0;
  std::int32_t NextAngle = 0;

  friend bool operator==(const TLdsCounts&, const TLdsCounts&) = default;
};

struct TLdsHeader {
  TPoint3D Center;
  std::string Name;  // 20
  double Date = 0.0;
  std::string Description;  // 80
  std::array<double, 6> Visualize{};
  std::int32_t AzimuthAngle = 0;
  std::int32_t ElevationAngle = 0;
  std::uint8_t AggregateType = 0;  // 0 INTERNI, 1 ESTERNI
  std::int32_t DrawingCount = 0;   // a count, not a next-free index
  TMatrix4 ViewMatrix{};           // run time; zero after every load
  std::uint8_t StockType = 0;
  std::int32_t TDescription = 0;
  std::uint8_t InsPointType = 0;
  std::int32_t CommitValue = 0;
  std::int32_t StateFlags = 0;
  std::string ReluxTransform;  // 200
  std::uint8_t RuleBased = 0;

  friend bool operator==(const TLdsHeader&, const TLdsHeader&) = default;
};

struct TLdsSource {
  std::int32_t Index = 0;
  std::string Symbol;  // 20
  std::int32_t InsertIndex = 0;
  TPoint3D Position;
  std::uint8_t Active = 0;
  TPoint3D WorldPosition;
  TPoint3D FluxDirection;
  double DirectionExtra = 0.0;
  TPoint3D WorldAimPoint;
  std::string FotomName;  // 20
  std::int32_t FotomIndex = 0;
  std::int32_t TupleNumber = 0;
  std::array<float, 3> SecondDirection{};
  std::uint8_t HookBound = 0;

  friend bool operator==(const TLdsSource&, const TLdsSource&) = default;
};

struct TLdsHook {
  std::int32_t HookNumber = 0;
  std::string Name;  // 20
  std::int32_t InsertIndex = 0;
  TPoint3D Point1;
  TPoint3D Point2;
  std::uint8_t Active = 0;
  TPoint3D WorldPoint1;
  TPoint3D WorldPoint2;
  TPoint3D Vector1;
  TPoint3D Vector2;
  std::int32_t HookNumber2 = 0;
  std::int32_t Kind = 0;  // 10 point hook, 20 segment hook
  std::string NodeName;   // 25
  std::int32_t NodeValue = 0;
  double Size = 0.0;
  std::int32_t NodeRef = 0;
  double Length = 0.0;
  std::int32_t SceneRef = 0;

  friend bool operator==(const TLdsHook&, const TLdsHook&) = default;
};

struct TLdsTuple {
  std::array<std::int32_t, kLdsMaxFotomAttribs> Codes{};  // value numbers, 0 for "*"
  std::string FileName;                                    // 12
  double Factor1 = 0.0;
  double Factor2 = 0.0;
  double Factor3 = 0.0;

  friend bool operator==(const TLdsTuple&, const TLdsTuple&) = default;
};

struct TLdsFotom {
  std::int32_t Index = 0;
  std::string Name;         // 20
  std::string DefaultFile;  // 12
  std::string CurrentFile;  // 12
  std::uint8_t Resolved = 0;
  std::string Description;  // 76
  std::int32_t TDescription = 0;
  std::array<std::string, kLdsMaxFotomAttribs> AttribNames;  // 20 each
  std::array<std::int32_t, kLdsMaxFotomAttribs> AttribIndexes{};
  std::int32_t AttribCount = 0;
  std::array<TLdsTuple, kLdsMaxTuples> Tuples;
  std::int32_t TupleCount = 0;
  std::uint8_t HookBound = 0;

  friend bool operator==(const TLdsFotom&, const TLdsFotom&) = default;
};

struct TLdsAttrib {
  std::int32_t Index = 0;
  std::string Name;         // 20
  std::string Description;  // 80
  std::string Query;        // 72
  std::int32_t Priority = 0;
  std::int32_t TDescription = 0;
  std::uint8_t Kind = 0;
  std::uint8_t ListinoKind = 0;
  std::string ColorName;  // 20
  std::int32_t ColorAttrib = 0;
  std::int32_t ParentAttrib = 0;
  std::string Default;       // 255
  std::string CurrentValue;  // 255
  std::int32_t FirstValue = 0;
  std::int32_t ValueCount = 0;
  std::uint8_t HasConstraints = 0;
  std::int32_t CondBlock = 0;
  TPoint3D Position;
  float PositionW = 0.0F;
  std::int32_t Flags = 0;
  std::uint8_t NoQuery = 0;
  std::int32_t ColorValue = 0;
  std::uint8_t PositionGiven = 0;
  std::string OnlyIfName;  // 20
  std::int32_t OnlyIfAttrib = 0;
  std::string OnlyIfValues;  // 250
  std::uint8_t HasOnlyIf = 0;
  std::uint8_t Available = 0;
  double MinValue = 0.0;
  double MaxValue = 0.0;
  std::uint8_t HookBound = 0;
  std::uint8_t HasDisplayTexts = 0;
  std::int32_t CheckResult = 0;

  friend bool operator==(const TLdsAttrib&, const TLdsAttrib&) = default;
};

struct TLdsValue {
  std::string Text;         // 255
  std::string DisplayText;  // 255
  std::uint8_t Flag = 0;

  friend bool operator==(const TLdsValue&, const TLdsValue&) = default;
};

struct TLdsValueCond {
  std::int32_t Value = 0;       // value number within the block's attribute
  std::int32_t CondAttrib = 0;  // below 1 in a free entry
  std::string Values;           // 250

  friend bool operator==(const TLdsValueCond&, const TLdsValueCond&) = default;
};

struct TLdsValueCondBlock {
  std::int32_t Attrib = 0;
  std::int32_t EntryCount = 0;
  std::array<TLdsValueCond, kLdsMaxCondEntries> Entries;

  friend bool operator==(const TLdsValueCondBlock&, const TLdsValueCondBlock&) = default;
};

// An own rotation of an insert, and an ACTON entry of a global angle, which
// holds the angle's current value in Angle.
struct TLdsRotation {
  double Angle = 0.0;
  std::uint8_t Axis = 0;  // 0 X, 1 Y, 2 Z
  TPoint3D Point;

  friend bool operator==(const TLdsRotation&, const TLdsRotation&) = default;
};
using TLdsActon = TLdsRotation;

struct TLdsInsert {
  std::int32_t Index = 0;
  std::string FileName;     // 25
  std::string Name;         // 20
  std::string Description;  // 76
  std::int32_t TDescription = 0;
  TPoint3D Position;
  TPoint3D Scale;
  std::array<TLdsRotation, kLdsMaxRotations> Rotations;
  std::int32_t RotationCount = 0;  // next free rotation entry
  std::string ColorName;           // 20
  std::int32_t ColorAttrib = 0;
  std::int32_t CondSet = 0;
  std::int32_t CondCount = 0;
  std::uint8_t CondLogic = 0;  // 0 OR, 1 AND
  std::uint8_t Listino = 0;
  std::int32_t DrawingIndex = 0;
  std::int32_t Flags = 0;
  std::uint8_t Level = 0;
  std::string Code;     // 20
  std::string Lamp;     // 20
  std::string Color;    // 20
  std::string Holder1;  // 20
  std::int32_t Holder2 = 0;
  std::int32_t Holder3 = 0;
  double Qty = 0.0;
  TPoint3D Dimension;
  TPoint3D Center;
  std::uint8_t HookBound = 0;
  std::uint8_t Active = 0;

  friend bool operator==(const TLdsInsert&, const TLdsInsert&) = default;
};

struct TLdsInsertCondition {
  std::int32_t Attrib = 0;  // -1 when not in use
  std::string Values;       // 250

  friend bool operator==(const TLdsInsertCondition&, const TLdsInsertCondition&) = default;
};

struct TLdsInsertCond {
  std::array<TLdsInsertCondition, kLdsMaxInsertCondCount> Conds;

  friend bool operator==(const TLdsInsertCond&, const TLdsInsertCond&) = default;
};

struct TLdsAngle {
  std::int32_t Index = 0;
  std::string Name;         // 20
  std::string Description;  // 30
  std::string Query;        // 26
  std::int32_t TDescription = 0;
  double Default = 0.0;
  double RangeMin = 0.0;
  double RangeMax = 0.0;
  double MapMin = 0.0;
  double MapMax = 0.0;
  std::uint8_t Kind = 0;  // 1 AZIMUT, 2 ELEVAZIONE, 3 GENERICO
  std::array<std::int32_t, kLdsMaxActons> Targets{};
  std::array<TLdsActon, kLdsMaxActons> Actons;
  std::array<double, kLdsMaxActons> Factors{};
  std::int32_t ActonCount = 0;  // next free ACTON entry

  friend bool operator==(const TLdsAngle&, const TLdsAngle&) = default;
};

struct TLdsPrimitive {
  std::uint8_t Kind = 0;  // 1 PARALL, 2 SPHERE, 3 CYLINDER
  std::int32_t Face = 0;
  std::array<std::int32_t, 3> Params{};
  std::array<std::int32_t, 3> Offset{};
  std::array<std::int32_t, 3> Rotations{};

  friend bool operator==(const TLdsPrimitive&, const TLdsPrimitive&) = default;
};

struct TLdsDrawing {
  std::int32_t PrimitiveCount = 0;
  std::array<TLdsPrimitive, kLdsMaxPrimitives> Primitives;

  friend bool operator==(const TLdsDrawing&, const TLdsDrawing&) = default;
};

// Run-time state of one attribute, never stored: flag j - 1 tells whether
// value j is allowed in the current configuration.
struct TLdsAttribState {
  std::array<bool, kLdsMaxAttribValues> AllowedFlags{};
};

}  // namespace zo
