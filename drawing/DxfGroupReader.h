#pragma once
// The reader of DXF groups: every reader of the drawing compiler takes its
// groups from here. A group is two lines, an integer code and a value. One
// group can be handed back through the push-back slot, so that a reader that
// meets the start of the next entity leaves it for its caller.

#include <cstdint>
#include <filesystem>
#include <limits>
#include <string>
#include <string_view>

#include "drawing/DxfNumber.h"
#include "drawing/DxfTextFile.h"

namespace zo {

class TDxfGroupReader {
 public:
  // Lines and values are cut to this many characters.
  static constexpr std::size_t kMaxLine = 255;

  // Opens a file in the state of Reset.
  bool Open(const std::filesystem::path& path);
  void Close();
  bool IsOpen() const { return file_.IsOpen(); }

  // The state every compile starts from: no pending group, no line consumed,
  // empty buffers.
  void Reset();

  // Reads the open file again from its start, in the state of Reset.
  void Rewind();

  // True at the end of the file, unless a handed-back group still waits.
  bool DxfEof() { return !pushedBack_ && file_.AtEnd(); }

  // The next line, cut to kMaxLine; empty at the end or after a read error.
  std::string_view DxfReadTextLine();

  // The next group: its code, and its value in `value`. A code line that is
  // not a number gives the digits before the fault, or 0.
  std::int32_t leggi_gruppo(std::string& value);
  // The same, with the value viewed where it was read: valid until the next
  // read or push-back. The loops that read most groups take them this way.
  // Values of real-valued groups come converted when they are plain. It is
  // defined here with the helpers it uses, so that the read of a group is
  // compiled as one piece: the entity loops run it for every group.
  std::int32_t ReadGroupInPlace(TDxfValue& value) {
    if (pushedBack_) {
      pushedBack_ = false;
      value = pushedValue_;
      return pushedCode_;
    }
    std::int32_t code = 0;
    if (!file_.ReadThreeColumnCode(code)) code = ReadOtherCodeLine();
    if (!IsRealCode(code) || !file_.ReadPlainRealLine(value)) value = TDxfValue(DxfReadTextLine());
    CountGroup();
    return code;
  }

  // Hands a group back: the next read gives it again. DxfPushBackGroup keeps a
  // copy of the value; PushBackGroupInPlace keeps the value as ReadGroupInPlace
  // gave it, which holds as long as no other group has been read since.
  void DxfPushBackGroup(std::int32_t code, std::string_view value);
  void PushBackGroupInPlace(std::int32_t code, const TDxfValue& value);
  bool HasPushedBackGroup() const { return pushedBack_; }

  // The next group with its value converted; the code is -1 when the code
  // line does not convert as a whole. A value fault is ignored.
  std::int32_t leggi_float(double& value);
  std::int32_t leggi_intero(std::int32_t& value);
  void DxfReadFloat2(double& x, double& y);
  void DxfReadFloat3(double& x, double& y, double& z);

  // Writes one "DXF: Errore lettura" line to the engine log; reading goes on.
  void DxfReportError(std::string_view label, std::int32_t first, std::int32_t second) const;

  // Skips an application-defined list opened by the value `opening` (starting
  // with "{"): DxfGroupValue takes it, then the values read after it until
  // one holds "}" or the file ends.
  void DxfSkipAppGroup(std::string_view opening);

  // The current group value of the section, table and entity readers.
  std::string DxfGroupValue;
  // File lines consumed; after a group read from the file, the line number
  // of its value line.
  std::int32_t DxfLineCounter = 0;

 private:
  // The codes of the groups whose values the entity readers take as reals.
  static bool IsRealCode(std::int32_t code) {
    return (code >= 10 && code <= 59) || (code >= 110 && code <= 149) || (code >= 210 && code <= 239) ||
           (code >= 1010 && code <= 1059);
  }
  // A code line the three-column reader left: any width, any form.
  std::int32_t ReadOtherCodeLine();
  // Two more lines consumed; the counter stops at its largest value.
  void CountGroup() {
    DxfLineCounter = DxfLineCounter > std::numeric_limits<std::int32_t>::max() - 2
                         ? std::numeric_limits<std::int32_t>::max()
                         : DxfLineCounter + 2;
  }

  TDxfTextFile file_;
  bool pushedBack_ = false;
  std::int32_t pushedCode_ = 0;
  TDxfValue pushedValue_;
  std::string pushedCopy_;  // the value of DxfPushBackGroup
};

}  // namespace zo
