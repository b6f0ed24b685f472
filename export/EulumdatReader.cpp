#include "export/EulumdatReader.h"

#include <charconv>
#include <cmath>

namespace zo {
namespace {

class TLineReader {
 public:
  explicit TLineReader(std::string_view bytes) {
    while (!bytes.empty()) {
      std::size_t end = bytes.find('\n');
      std::string_view line = bytes.substr(0, end);
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      lines_.emplace_back(line);
      if (end == std::string_view::npos) break;
      bytes.remove_prefix(end + 1);
    }
  }

  std::string Text() { return Next(); }

  double Number() {
    std::string line = Trimmed(Next());
    for (char& c : line)
      if (c == ',') c = '.';
    double value = 0;
    const auto [end, error] = std::from_chars(line.data(), line.data() + line.size(), value);
    if (line.empty() || error != std::errc() || end != line.data() + line.size() || !std::isfinite(value))
      Fail("not a number");
    return value;
  }

  int Integer(int min, int max) {
    const double value = Number();
    if (value != std::floor(value) || value < min || value > max) Fail("integer out of its range");
    return static_cast<int>(value);
  }

  [[noreturn]] void Fail(const std::string& reason) const {
    throw TEulumdatError("line " + std::to_string(next_) + ": " + reason);
  }

 private:
  const std::string& Next() {
    if (next_ >= lines_.size()) {
      ++next_;
      Fail("the file ends early");
    }
    return lines_[next_++];
  }

  static std::string Trimmed(const std::string& text) {
    const std::size_t begin = text.find_first_not_of(" \t");
    if (begin == std::string::npos) return {};
    return text.substr(begin, text.find_last_not_of(" \t") - begin + 1);
  }

  std::vector<std::string> lines_;
  std::size_t next_ = 0;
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

}  // namespace

TEulumdatFile ReadEulumdat(std::string_view bytes) {
  TLineReader in(bytes);
  TEulumdatFile file;
  file.Company = in.Text();
  file.Ityp = in.Integer(0, 3);
  file.Isym = in.Integer(0, 4);
  file.Mc = in.Integer(1, 721);
  file.Dc = in.Number();
  file.Ng = in.Integer(1, 361);
  file.Dg = in.Number();
  file.Report = in.Text();
  file.LuminaireName = in.Text();
  file.LuminaireNumber = in.Text();
  file.FileName = in.Text();
  file.DateUser = in.Text();
  // Dimensions, luminous area, downward flux fraction, light output ratio,
  // conversion factor and tilt: read for the layout, not kept.
  for (int i = 0; i < 13; ++i) in.Number();
  file.LampSets.resize(static_cast<std::size_t>(in.Integer(1, 20)));
  for (auto& set : file.LampSets) set.LampCount = in.Integer(-1000, 1000);
  for (auto& set : file.LampSets) set.LampType = in.Text();
  for (auto& set : file.LampSets) set.TotalFlux = in.Number();
  for (auto& set : file.LampSets) set.ColourAppearance = in.Text();
  for (auto& set : file.LampSets) set.ColourRendering = in.Text();
  for (auto& set : file.LampSets) set.Wattage = in.Number();
  for (int i = 0; i < 10; ++i) in.Number();  // direct ratios
  for (int i = 0; i < file.Mc; ++i) file.CAngles.push_back(in.Number());
  for (int i = 0; i < file.Ng; ++i) file.GammaAngles.push_back(in.Number());
  const int planes = StoredPlaneCount(file.Isym, file.Mc);
  for (int p = 0; p < planes; ++p) {
    std::vector<double>& plane = file.Planes.emplace_back();
    for (int j = 0; j < file.Ng; ++j) {
      plane.push_back(in.Number());
      if (plane.back() < 0) in.Fail("a negative intensity");
    }
  }
  return file;
}

}  // namespace zo
