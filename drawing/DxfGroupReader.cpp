#include "drawing/DxfGroupReader.h"

#include <limits>

#include "app/EngineLog.h"
#include "drawing/DxfNumber.h"
#include "platform/Cp1252.h"

namespace zo {
namespace {

void CountGroup(std::int32_t& counter) {
  counter = counter > std::numeric_limits<std::int32_t>::max() - 2 ? std::numeric_limits<std::int32_t>::max()
                                                                   : counter + 2;
}

}  // namespace

bool TDxfGroupReader::Open(const std::filesystem::path& path) { return file_.Open(path); }

void TDxfGroupReader::Close() { file_.Close(); }

void TDxfGroupReader::Reset() {
  pushedBack_ = false;
  pushedCode_ = 0;
  pushedValue_.clear();
  DxfLineCounter = 0;
  DxfGroupValue.clear();
}

void TDxfGroupReader::Rewind() {
  file_.Rewind();
  Reset();
}

bool TDxfGroupReader::DxfEof() { return !pushedBack_ && file_.AtEnd(); }

std::string_view TDxfGroupReader::DxfReadTextLine() { return file_.ReadLine(kMaxLine); }

std::int32_t TDxfGroupReader::leggi_gruppo(std::string& value) {
  if (pushedBack_) {
    pushedBack_ = false;
    value = pushedValue_;
    return pushedCode_;
  }
  const std::int32_t code = DxfStrToInt(DxfReadTextLine()).Value;
  value.assign(DxfReadTextLine());
  CountGroup(DxfLineCounter);
  return code;
}

void TDxfGroupReader::DxfPushBackGroup(std::int32_t code, std::string_view value) {
  pushedBack_ = true;
  pushedCode_ = code;
  pushedValue_.assign(value);
}

std::int32_t TDxfGroupReader::leggi_float(double& value) {
  if (pushedBack_) {
    pushedBack_ = false;
    value = DxfStrToFloat(pushedValue_).Value;
    return pushedCode_;
  }
  const TDxfIntConversion code = DxfStrToInt(DxfReadTextLine());
  value = DxfStrToFloat(DxfReadTextLine()).Value;
  CountGroup(DxfLineCounter);
  return DxfCheckNumber(code.ErrorPosition) ? -1 : code.Value;
}

std::int32_t TDxfGroupReader::leggi_intero(std::int32_t& value) {
  if (pushedBack_) {
    pushedBack_ = false;
    value = DxfStrToInt(pushedValue_).Value;
    return pushedCode_;
  }
  const TDxfIntConversion code = DxfStrToInt(DxfReadTextLine());
  value = DxfStrToInt(DxfReadTextLine()).Value;
  CountGroup(DxfLineCounter);
  return DxfCheckNumber(code.ErrorPosition) ? -1 : code.Value;
}

void TDxfGroupReader::DxfReadFloat2(double& x, double& y) {
  leggi_float(x);
  leggi_float(y);
}

void TDxfGroupReader::DxfReadFloat3(double& x, double& y, double& z) {
  leggi_float(x);
  leggi_float(y);
  leggi_float(z);
}

void TDxfGroupReader::DxfReportError(std::string_view label, std::int32_t first, std::int32_t second) const {
  LogProc("DXF: Errore lettura \"" + Cp1252ToUtf8(label) + "\" *** Codice " + std::to_string(first) +
          "::" + std::to_string(second) + " *** Riga n: " + std::to_string(DxfLineCounter));
}

void TDxfGroupReader::DxfSkipAppGroup() {
  while (DxfGroupValue.find('}') == std::string::npos && !DxfEof()) leggi_gruppo(DxfGroupValue);
}

}  // namespace zo
