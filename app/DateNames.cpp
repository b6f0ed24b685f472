/*
 * Holds the one set of date names, English until the load overwrites it in place from numbered
 * texts.
 */
#include "app/DateNames.h"

namespace zo {
namespace {

template <std::size_t N>
void Fill(std::array<std::string, N>& names, int firstText, const std::function<std::string(int)>& textById) {
  // The numbers run on from firstText: with 950 and twelve names, index 11 takes text 961.
  for (std::size_t i = 0; i < N; ++i) names[i] = textById(firstText + static_cast<int>(i));
}

}  // namespace

TLocalizedDateNames& LocalizedDateNames() {
  static TLocalizedDateNames names;
  return names;
}

void LoadLocalizedDateNames(const std::function<std::string(int)>& textById, TLocalizedDateNames& names) {
  if (!textById) return;
  Fill(names.ShortMonthNames, 950, textById);
  Fill(names.LongMonthNames, 962, textById);
  Fill(names.ShortDayNames, 974, textById);
  Fill(names.LongDayNames, 981, textById);
}

}  // namespace zo
