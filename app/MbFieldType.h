#pragma once
// The kinds of value an entry field or a table column holds, in the order of
// their stored numbers (0 to 16).

#include <cstdint>

namespace zo {

enum class TMbFieldType : std::uint8_t {
  lv_tInt,  // integer
  lv_tRea,  // real
  lv_tAlf,
  lv_tDat,
  lv_tBoo,
  lv_tCon,
  lv_tMbi,
  lv_tBtm,
  lv_tCal,
  lv_tCur,
  lv_tAlu,
  lv_tAld,
  lv_tEnu,
  lv_tEnb,
  lv_tSta,
  lv_tStc,
  lv_tStr   // text
};

}  // namespace zo
