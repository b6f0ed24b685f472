/*
 * Moves the option record between memory and the settings file. Two small tables pair a key with
 * the member it fills; loading and saving both walk these tables, so a pair added there is read
 * and written without touching either function. An empty file name is nothing to do for both.
 */
#include "config/DxfExportOptions.h"

#include <array>
#include <string>
#include <utility>

#include "app/IniWriting.h"
#include "platform/IniFile.h"

namespace zo {
namespace {

constexpr const char* kOptionsSection = "Parametri";
constexpr const char* kOpenGl = "OpenGL";

// The keys in the order the stored settings files hold them.
template <typename Options>
auto Flags(Options& o) {
  using TFlag = std::pair<const char*, decltype(&o.Enabled)>;
  // The size must match the pairs listed: a larger one would leave pairs of null pointers at the
  // end, and the loops dereference each of them.
  return std::array<TFlag, 10>{{{"esportadxf", &o.Enabled},
                                {"esportadxf_planimetria", &o.PlanView},
                                {"esportadxf_simboli_semplificati", &o.SimplifiedSymbols},
                                {"esportadxf_arredi", &o.Furniture},
                                {"esportadxf_legenda", &o.Legend},
                                {"esportadxf_pareti_accessorie", &o.AccessoryWalls},
                                {"esportadxf_perimetro", &o.Perimeter},
                                {"esportadxf_isolinee", &o.Isolines},
                                {"esportadxf_numeri", &o.Numbers},
                                {"esportadxf_3D", &o.ThreeD}}};
}

template <typename Options>
auto Lights(Options& o) {
  using TLight = std::pair<const char*, decltype(&o.LuceDiffusa)>;
  return std::array<TLight, 3>{{{"LuceDiffusa", &o.LuceDiffusa}, {"Luce1", &o.Luce1}, {"Luce2", &o.Luce2}}};
}

}  // namespace

TDxfExportOptions LoadDxfExportOptions(const std::string& settingsFile) {
  TDxfExportOptions options;
  if (settingsFile.empty()) return options;
  const TIniFile ini(settingsFile);
  for (auto [key, flag] : Flags(options)) *flag = ini.ReadInteger(kOptionsSection, key, 0) != 0;
  // Must stay after the loop, which has just read "esportadxf" too: a stored 1 still loads as
  // false.
  options.Enabled = false;
  // The member's initial value is the fallback, so a file without "Luce1" leaves it at 3.
  for (auto [key, light] : Lights(options)) *light = ini.ReadInteger(kOpenGl, key, *light);
  return options;
}

bool SaveDxfExportOptions(const TDxfExportOptions& options, const std::string& settingsFile) {
  if (settingsFile.empty()) return true;
  TIniFile ini(settingsFile);
  TDxfExportOptions copy = options;
  bool written = true;
  // The write stands left of && so that it runs even after an earlier failure: one refused key
  // does not stop the rest, yet the result stays false.
  for (auto [key, flag] : Flags(copy)) written = WriteIniString(ini, kOptionsSection, key, *flag ? "1" : "0") && written;
  for (auto [key, light] : Lights(copy)) written = WriteIniString(ini, kOpenGl, key, std::to_string(*light)) && written;
  return written;
}

}  // namespace zo
