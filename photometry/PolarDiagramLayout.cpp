/*
 * Works out the curves, circle spacing and legend of a polar diagram from plain numbers.
 * FindGridMaximum yields a value that suits GridStep and a 1-based plane that suits PolarLayout;
 * the three share no state.
 */
#include "photometry/PolarDiagramLayout.h"

#include <cmath>
#include <utility>

namespace zo {

TGridMaximum FindGridMaximum(const TIntensityTable& table) {
  TGridMaximum maximum;
  for (int p = 0; p < table.PlaneCount && p < kMaxTablePlanes; ++p)
    for (const double value : table.Intensities[static_cast<std::size_t>(p)])
      if (value > maximum.Value) maximum = {value, p + 1};
  return maximum;
}

double GridStep(double maximum) {
  static constexpr std::pair<double, double> kSteps[] = {
      {100, 15},         {200, 25},         {300, 50},        {500, 75},         {1000, 150},
      {3000, 500},       {5000, 1000},      {10000, 1500},    {20000, 2500},     {30000, 4000},
      {40000, 6000},     {50000, 8000},     {100000, 20000},  {200000, 40000},   {300000, 50000},
      {400000, 60000},   {500000, 80000},   {1000000, 150000}};
  // Limits ascend and are inclusive, so the first match wins: 1000 gives 150, 1001 gives 500.
  for (const auto& [limit, step] : kSteps)
    if (maximum <= limit) return step;
  return 200000;
}

TPolarLayout PolarLayout(int planeCount, int maximumPlane) {
  TPolarLayout layout;
  layout.Legend.push_back({-1, -1, 0, 20, 11, "C 0°-180°"});
  if (planeCount <= 1) {
    layout.Slots = {0};
    return layout;
  }
  layout.Legend.push_back({-1, -1, 90, 110, 12, "C 90°-270°"});
  if (planeCount == 2) {
    layout.Slots = {0, 90};
    return layout;
  }
  layout.Slots = {0, 180, 90, 270};
  const double delta = 360.0 / (planeCount % 2 == 0 ? planeCount : planeCount + 1);
  // With 24 planes delta is 15, so plane 20 gives 285, which folds to 105 and is drawn as the pair
  // 105 and 285.
  int m = maximumPlane > 1 ? static_cast<int>((maximumPlane - 1) * delta) : 0;
  if (m >= 180) m -= 180;
  // The pairs 0/180 and 90/270 already have their slots, so only the label is marked.
  if (m == 0 || m == 90) {
    layout.Legend[m == 0 ? 0 : 1].Label += " max *";
    return layout;
  }
  layout.Slots.push_back(m);
  layout.Slots.push_back(m + 180);
  layout.Legend.push_back(
      {-1, -1, m, 30, 13, "C " + std::to_string(m) + " - " + std::to_string(m + 180) + " max *"});
  return layout;
}

}  // namespace zo
