#pragma once
// The DXF export options of the settings file's section "Parametri" and the
// three light intensities of its section "OpenGL". Nothing in this program
// exports DXF results: the options are kept so that a settings file shared
// with the lighting-design program reads and writes back unchanged.

#include <cstdint>
#include <string>

namespace zo {

struct TDxfExportOptions {
  bool Enabled = false;  // "esportadxf": never on after a load
  bool PlanView = false;
  bool SimplifiedSymbols = false;
  bool Furniture = false;
  bool Legend = false;
  bool AccessoryWalls = false;
  bool Perimeter = false;
  bool Isolines = false;
  bool Numbers = false;
  bool ThreeD = false;
  std::int32_t LuceDiffusa = 11;
  std::int32_t Luce1 = 3;
  std::int32_t Luce2 = 3;

  friend bool operator==(const TDxfExportOptions&, const TDxfExportOptions&) = default;
};

// Reads the options of the settings file; a missing key or file gives the
// default.
TDxfExportOptions LoadDxfExportOptions(const std::string& settingsFile);

// Writes every option back as "1" or "0" and the intensities as numbers;
// nothing for an empty file name. False when a value could not be written
// (the engine log tells which).
[[nodiscard]] bool SaveDxfExportOptions(const TDxfExportOptions& options, const std::string& settingsFile);

}  // namespace zo
