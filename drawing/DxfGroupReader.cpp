/*
 * Reads a DXF file as groups of a code line and a value line, with one slot for a group handed
 * back. The group reads look in the slot first and go to the file only when it is empty. The line
 * counter moves by two when a group comes from the file and stays put when it comes from the slot,
 * so no group counts twice. DxfReadTextLine bypasses both the slot and the counter.
 */
#include "drawing/DxfGroupReader.h"

#include "app/EngineLog.h"
#include "drawing/DxfNumber.h"
#include "platform/Cp1252.h"

namespace zo {
namespace {

// A code line is nearly always blanks and a few digits; anything else takes
// the general conversion.
std::int32_t GroupCode(std::string_view line) {
  constexpr std::size_t kFastDigits = 9;  // never beyond the 32-bit range
  std::size_t i = 0;
  while (i < line.size() && line[i] == ' ') ++i;
  const std::size_t digits = line.size() - i;
  // An empty rest or ten and more characters leave the fast path, and the whole line is converted
  // again from its start.
  if (digits == 0 || digits > kFastDigits) return DxfStrToInt(line).Value;
  std::int32_t code = 0;
  for (; i < line.size(); ++i) {
    // As unsigned, characters below '0' wrap to huge values, so one comparison rejects both sides;
    // a minus sign ends up in the general conversion this way.
    const auto digit = static_cast<unsigned>(line[i] - '0');
    if (digit > 9) return DxfStrToInt(line).Value;
    code = code * 10 + static_cast<std::int32_t>(digit);
  }
  return code;
}

}  // namespace

// A new file starts with nothing pending: a group handed back in place views
// the previous file's buffer.
bool TDxfGroupReader::Open(const std::filesystem::path& path) {
  Reset();
  return file_.Open(path);
}

void TDxfGroupReader::Close() { file_.Close(); }

void TDxfGroupReader::Reset() {
  pushedBack_ = false;
  pushedCode_ = 0;
  pushedValue_ = {};
  pushedCopy_.clear();
  DxfLineCounter = 0;
  DxfGroupValue.clear();
}

void TDxfGroupReader::Rewind() {
  // A group still waiting belongs to the old position and would otherwise be returned before the
  // first group of the file.
  file_.Rewind();
  Reset();
}

std::string_view TDxfGroupReader::DxfReadTextLine() { return file_.ReadLine(kMaxLine); }

std::int32_t TDxfGroupReader::leggi_gruppo(std::string& value) {
  TDxfValue read;
  const std::int32_t code = ReadGroupInPlace(read);
  value.assign(read);
  return code;
}

std::int32_t TDxfGroupReader::ReadOtherCodeLine() { return GroupCode(file_.ReadLine(kMaxLine)); }

void TDxfGroupReader::DxfPushBackGroup(std::int32_t code, std::string_view value) {
  // The slot views this copy, so the caller may change its own string afterwards.
  pushedCopy_.assign(value);
  PushBackGroupInPlace(code, TDxfValue(pushedCopy_));
}

void TDxfGroupReader::PushBackGroupInPlace(std::int32_t code, const TDxfValue& value) {
  // There is one slot: a second push-back before a read replaces the first group.
  pushedBack_ = true;
  pushedCode_ = code;
  pushedValue_ = value;
}

std::int32_t TDxfGroupReader::leggi_float(double& value) {
  if (pushedBack_) {
    pushedBack_ = false;
    value = DxfStrToFloat(pushedValue_).Value;
    return pushedCode_;
  }
  const TDxfIntConversion code = DxfStrToInt(DxfReadTextLine());
  value = DxfStrToFloat(DxfReadTextLine()).Value;
  CountGroup();
  // The code is judged only after the value line has been read and counted, so a bad code line
  // does not put the following pairs out of step.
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
  CountGroup();
  return DxfCheckNumber(code.ErrorPosition) ? -1 : code.Value;
}

// The returned codes are dropped: coordinates are taken by their order in the file.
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

void TDxfGroupReader::DxfSkipAppGroup(std::string_view opening) {
  // Storing the opening value first lets a list that closes in the same value, such as "{X}", end
  // without reading a group.
  DxfGroupValue.assign(opening);
  while (DxfGroupValue.find('}') == std::string::npos && !DxfEof()) leggi_gruppo(DxfGroupValue);
}

}  // namespace zo
