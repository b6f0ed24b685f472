#include "export/EulumdatReader.h"

#include <charconv>
#include <cmath>

#include "photometry/IntensityCheck.h"

namespace zo {
namespace {

class TLineReader {
 public:
  // Lines end with CR LF, LF or CR alone.
  explicit TLineReader(std::string_view bytes) {
    while (!bytes.empty()) {
      const std::size_t end = bytes.find_first_of("\r\n");
      lines_.emplace_back(bytes.substr(0, end));
      if (end == std::string_view::npos) {
        lastIsCut_ = true;
        break;
      }
      const bool crLf = bytes[end] == '\r' && end + 1 < bytes.size() && bytes[end + 1] == '\n';
      bytes.remove_prefix(end + (crLf ? 2 : 1));
    }
  }

  std::string Text(std::string_view field) { return Next(field); }

  double Number(std::string_view field) {
    std::string line = Trimmed(Next(field));
    for (char& c : line)
      if (c == ',') c = '.';
    // from_chars takes no sign for a positive number; writers put one.
    if (line.size() > 1 && line[0] == '+' && line[1] != '-' && line[1] != '+') line.erase(0, 1);
    double value = 0;
    const auto [end, error] = std::from_chars(line.data(), line.data() + line.size(), value);
    if (line.empty() || error != std::errc() || end != line.data() + line.size() || !std::isfinite(value))
      Fail(field, "not a number");
    lastRounding_ = Rounding(line);
    return value;
  }

  // How far the last number read may stand from the value it was rounded
  // from: half a unit of its last written decimal.
  double LastRounding() const { return lastRounding_; }

  double Number(std::string_view field, double min, double max) {
    const double value = Number(field);
    if (value < min || value > max)
      Fail(field, std::isinf(max) ? "below " + Text(min) : "out of its range " + Text(min) + ".." + Text(max));
    return value;
  }

  int Integer(std::string_view field, int min, int max) {
    const double value = Number(field, min, max);
    if (value != std::floor(value)) Fail(field, "not a whole number");
    return static_cast<int>(value);
  }

  [[noreturn]] void Fail(std::string_view field, const std::string& reason) const {
    throw TEulumdatError("line " + std::to_string(next_) + ": " + std::string(field) + ": " + reason);
  }

  // Whatever follows the last field the header announces must be blank:
  // counts that disagree with the data would otherwise drop what is left.
  void ExpectEnd() {
    while (next_ < lines_.size()) {
      ++next_;
      if (!Trimmed(lines_[next_ - 1]).empty()) Fail("end of the file", "a line the header does not announce");
    }
  }

 private:
  const std::string& Next(std::string_view field) {
    if (next_ >= lines_.size()) {
      // A last line without its end that more fields follow was cut short;
      // as the file's very last line it is whole.
      if (lastIsCut_ && !lines_.empty()) {
        next_ = lines_.size();
        Fail(lastField_, "the file ends inside this line");
      }
      ++next_;
      Fail(field, "the file ends early");
    }
    ++next_;
    lastField_ = field;
    return lines_[next_ - 1];
  }

  static std::string Text(double value) {
    char text[64];
    const auto [end, error] = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed);
    return error == std::errc() ? std::string(text, end) : std::string();
  }

  // Half a unit of the last written digit, moved by the exponent:
  // "1.12e+02" stands for 112 within half a unit, like "112".
  static double Rounding(const std::string& number) {
    const std::size_t exponentAt = number.find_first_of("eE");
    const std::string_view mantissa = std::string_view(number).substr(0, exponentAt);
    int exponent = 0;
    if (exponentAt != std::string::npos) {
      std::string_view digits = std::string_view(number).substr(exponentAt + 1);
      if (!digits.empty() && digits[0] == '+') digits.remove_prefix(1);
      std::from_chars(digits.data(), digits.data() + digits.size(), exponent);
    }
    const std::size_t point = mantissa.find('.');
    const std::size_t decimals = point == std::string_view::npos ? 0 : mantissa.size() - point - 1;
    return 0.5 * std::pow(10.0, exponent - static_cast<double>(decimals));
  }

  static std::string Trimmed(const std::string& text) {
    const std::size_t begin = text.find_first_not_of(" \t");
    if (begin == std::string::npos) return {};
    return text.substr(begin, text.find_last_not_of(" \t") - begin + 1);
  }

  std::vector<std::string> lines_;
  bool lastIsCut_ = false;
  std::string lastField_;
  std::size_t next_ = 0;
  double lastRounding_ = 0;
};

// The number of planes the symmetry keeps.
int StoredPlaneCount(int isym, int mc) {
  switch (isym) {
    case 1: return 1;
    case 2: case 3: return mc / 2 + 1;
    case 4: return mc / 4 + 1;
    default: return mc;
  }
}

// A number as written and how much its rounding may have moved it.
struct TWritten {
  double Value = 0;
  double Rounding = 0;
};

// What the sums of a few roundings may add in binary arithmetic.
constexpr double kArithmeticSlack = 1e-9;

// `count` angles rising within 0..`max`, angle i at i steps from the first
// unless the step is 0 (angles of uneven spacing). Each stands there within
// the rounding of its own written digits and of the first's, and i times
// that of the step, as each was written: whole-number angles for a 22.5°
// spacing are within a degree, and roundings never add up to a drift.
std::vector<double> Angles(TLineReader& in, std::string_view field, std::string_view stepName, int count,
                           double max, TWritten step) {
  std::vector<double> angles;
  double firstRounding = 0;
  for (int i = 0; i < count; ++i) {
    const double angle = in.Number(field, 0, max);
    if (i == 0) firstRounding = in.LastRounding();
    if (i > 0 && !(angle > angles.back())) in.Fail(field, "not above the one before");
    const double tolerance = in.LastRounding() + firstRounding + i * step.Rounding + kArithmeticSlack;
    if (i > 0 && step.Value > 0 && std::fabs(angle - angles.front() - i * step.Value) > tolerance)
      in.Fail(field, "not " + std::to_string(i) + " x " + std::string(stepName) + " from the first");
    angles.push_back(angle);
  }
  return angles;
}

// A DOS end-of-file mark ends the data; NUL bytes pad some files after it.
std::string_view WithoutEndPadding(std::string_view bytes) {
  const std::size_t mark = bytes.find('\x1a');
  if (mark != std::string_view::npos) bytes = bytes.substr(0, mark);
  while (!bytes.empty() && bytes.back() == '\0') bytes.remove_suffix(1);
  return bytes;
}

}  // namespace

TEulumdatFile ReadEulumdat(std::string_view bytes) {
  TLineReader in(WithoutEndPadding(bytes));
  TEulumdatFile file;
  file.Company = in.Text("company");
  file.Ityp = in.Integer("Ityp", 0, 3);
  file.Isym = in.Integer("Isym", 0, 4);
  file.Mc = in.Integer("Mc", 1, 721);
  // The planes of symmetry must be planes of the file: C0 and C180 for Isym
  // 2, C90 and C270 for Isym 3, all four for Isym 4.
  const int planesPerSymmetryPlane = file.Isym == 3 || file.Isym == 4 ? 4 : file.Isym == 2 ? 2 : 1;
  if (file.Mc % planesPerSymmetryPlane != 0)
    in.Fail("Mc", "not a multiple of " + std::to_string(planesPerSymmetryPlane) + " as Isym " +
                      std::to_string(file.Isym) + " needs");
  file.Dc = in.Number("Dc", 0, 360);
  const TWritten dc{file.Dc, in.LastRounding()};
  file.Ng = in.Integer("Ng", 1, 361);
  file.Dg = in.Number("Dg", 0, 180);
  const TWritten dg{file.Dg, in.LastRounding()};
  file.Report = in.Text("measurement report");
  file.LuminaireName = in.Text("luminaire name");
  file.LuminaireNumber = in.Text("luminaire number");
  file.FileName = in.Text("file name");
  file.DateUser = in.Text("date/user");
  // Dimensions, luminous area, downward flux fraction, light output ratio,
  // conversion factor and tilt: read for the layout, not kept.
  for (const char* dimension : {"length", "width", "height", "luminous length", "luminous width",
                                "luminous height C0", "luminous height C90", "luminous height C180",
                                "luminous height C270"})
    in.Number(dimension);
  in.Number("DFF", 0, 100);
  in.Number("LORL", 0, 100);
  in.Number("conversion factor", 0, HUGE_VAL);
  in.Number("tilt");
  file.LampSets.resize(static_cast<std::size_t>(in.Integer("number of lamp sets", 1, 20)));
  for (auto& set : file.LampSets) set.LampCount = in.Integer("number of lamps", -1000, 1000);
  for (auto& set : file.LampSets) set.LampType = in.Text("lamp type");
  for (auto& set : file.LampSets) set.TotalFlux = in.Number("total lamp flux");
  for (auto& set : file.LampSets) set.ColourAppearance = in.Text("colour appearance");
  for (auto& set : file.LampSets) set.ColourRendering = in.Text("colour rendering");
  for (auto& set : file.LampSets) set.Wattage = in.Number("wattage");
  for (int i = 0; i < 10; ++i) in.Number("direct ratio", 0, 1);
  file.CAngles = Angles(in, "C angle", "Dc", file.Mc, 360, dc);
  file.GammaAngles = Angles(in, "gamma angle", "Dg", file.Ng, 180, dg);
  const int planes = StoredPlaneCount(file.Isym, file.Mc);
  for (int p = 0; p < planes; ++p) {
    std::vector<double>& plane = file.Planes.emplace_back();
    for (int j = 0; j < file.Ng; ++j) plane.push_back(in.Number("intensity", 0, kLargestIntensity));
  }
  in.ExpectEnd();
  return file;
}

}  // namespace zo
