#pragma once
// A reader of the published EULUMDAT (.LDT) layout, written from the format's
// definition so that the writer's files are checked by an independent reading:
// every line in the format's order, numbers with "." as decimal separator, CR LF
// line ends, and exactly the lines the header announces.

#include <charconv>
#include <cmath>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace zo::test {

struct TLdtLampSet {
  int LampCount = 0;
  std::string LampType;
  double TotalFlux = 0;
  std::string ColourAppearance;
  std::string ColourRendering;
  double Wattage = 0;
};

struct TLdtFile {
  std::string Company;
  int Ityp = 0, Isym = 0, Mc = 0, Ng = 0;
  double Dc = 0, Dg = 0;
  std::string Report, LuminaireName, LuminaireNumber, FileName, DateUser;
  double Length = 0, Width = 0, Height = 0, LuminousLength = 0, LuminousWidth = 0;
  double HeightC0 = 0, HeightC90 = 0, HeightC180 = 0, HeightC270 = 0;
  double Dff = 0, Lorl = 0, ConversionFactor = 0, Tilt = 0;
  std::vector<TLdtLampSet> LampSets;
  std::vector<double> DirectRatios;  // room indices 0.6 .. 5
  std::vector<double> CAngles;       // Mc
  std::vector<double> GammaAngles;   // Ng
  // The planes the symmetry keeps, in file order, each with Ng values, and the
  // index into CAngles of each of them.
  std::vector<std::vector<double>> Planes;
  std::vector<int> PlaneIndexes;
  std::vector<std::string> Lines;  // every line as read

  // The intensity of the stored plane that holds C angle `c` after folding by
  // the symmetry, at gamma index j; nullopt when no stored plane has that angle.
  std::optional<double> At(double c, int j) const {
    const std::optional<std::size_t> p = PlaneAt(c);
    if (!p) return std::nullopt;
    return Planes[*p][static_cast<std::size_t>(j)];
  }

  // The stored plane that holds C angle `c` after folding by the symmetry.
  std::optional<std::size_t> PlaneAt(double c) const {
    switch (Isym) {
      case 1:
        c = 0;
        break;
      case 2:
        if (c > 180) c = 360 - c;
        break;
      case 3:
        if (c > 90 && c < 270) c = 180 - c;
        if (c < 0) c += 360;
        break;
      case 4:
        if (c > 180) c = 360 - c;
        if (c > 90) c = 180 - c;
        break;
      default:
        break;
    }
    for (std::size_t p = 0; p < Planes.size(); ++p)
      if (std::fabs(CAngles[static_cast<std::size_t>(PlaneIndexes[p])] - c) < 1e-6) return p;
    return std::nullopt;
  }
};

class TLdtReader {
 public:
  static TLdtFile ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot open " + path);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return Read(bytes.str());
  }

  static TLdtFile Read(const std::string& bytes) {
    TLdtReader r(bytes);
    TLdtFile f;
    f.Company = r.Text();
    f.Ityp = r.Int(0, 3);
    f.Isym = r.Int(0, 4);
    f.Mc = r.Int(1, 721);
    f.Dc = r.Number();
    f.Ng = r.Int(1, 361);
    f.Dg = r.Number();
    f.Report = r.Text();
    f.LuminaireName = r.Text();
    f.LuminaireNumber = r.Text();
    f.FileName = r.Text();
    f.DateUser = r.Text();
    for (double* v : {&f.Length, &f.Width, &f.Height, &f.LuminousLength, &f.LuminousWidth, &f.HeightC0, &f.HeightC90,
                      &f.HeightC180, &f.HeightC270, &f.Dff, &f.Lorl, &f.ConversionFactor, &f.Tilt})
      *v = r.Number();
    const int sets = r.Int(1, 20);
    f.LampSets.resize(static_cast<std::size_t>(sets));
    // Each lamp set is one line in each of six blocks, block by block.
    for (auto& s : f.LampSets) s.LampCount = r.Int(-1000, 1000);
    for (auto& s : f.LampSets) s.LampType = r.Text();
    for (auto& s : f.LampSets) s.TotalFlux = r.Number();
    for (auto& s : f.LampSets) s.ColourAppearance = r.Text();
    for (auto& s : f.LampSets) s.ColourRendering = r.Text();
    for (auto& s : f.LampSets) s.Wattage = r.Number();
    for (int i = 0; i < 10; ++i) f.DirectRatios.push_back(r.Number());
    for (int i = 0; i < f.Mc; ++i) f.CAngles.push_back(r.Number());
    for (int i = 0; i < f.Ng; ++i) f.GammaAngles.push_back(r.Number());
    // First stored plane (1-based) and count, as the format fixes them per symmetry.
    int first = 1, count = f.Mc;
    switch (f.Isym) {
      case 1: count = 1; break;
      case 2: count = f.Mc / 2 + 1; break;
      case 3: first = 3 * f.Mc / 4 + 1; count = f.Mc / 2 + 1; break;
      case 4: count = f.Mc / 4 + 1; break;
      default: break;
    }
    for (int p = 0; p < count; ++p) {
      f.PlaneIndexes.push_back((first - 1 + p) % f.Mc);
      std::vector<double> plane;
      for (int j = 0; j < f.Ng; ++j) plane.push_back(r.Number());
      f.Planes.push_back(std::move(plane));
    }
    if (!r.AtEnd()) throw std::runtime_error("lines after the intensities");
    f.Lines = r.lines_;
    return f;
  }

 private:
  explicit TLdtReader(const std::string& bytes) {
    std::size_t start = 0;
    while (start < bytes.size()) {
      const std::size_t end = bytes.find("\r\n", start);
      if (end == std::string::npos) throw std::runtime_error("last line without CR LF");
      std::string line = bytes.substr(start, end - start);
      if (line.find_first_of("\r\n") != std::string::npos) throw std::runtime_error("bare CR or LF in a line");
      lines_.push_back(std::move(line));
      start = end + 2;
    }
  }

  const std::string& Next() {
    if (next_ >= lines_.size()) throw std::runtime_error("file ends early at line " + std::to_string(next_ + 1));
    return lines_[next_++];
  }
  std::string Text() { return Next(); }
  double Number() {
    const std::string& line = Next();
    std::size_t b = line.find_first_not_of(' ');
    if (b == std::string::npos) throw std::runtime_error("empty number at line " + std::to_string(next_));
    double value = 0;
    const auto [end, ec] = std::from_chars(line.data() + b, line.data() + line.size(), value);
    if (ec != std::errc() || end != line.data() + line.size())
      throw std::runtime_error("not a number at line " + std::to_string(next_) + ": '" + line + "'");
    return value;
  }
  int Int(int min, int max) {
    const std::string& line = Next();
    int value = 0;
    const auto [end, ec] = std::from_chars(line.data(), line.data() + line.size(), value);
    if (ec != std::errc() || end != line.data() + line.size() || value < min || value > max)
      throw std::runtime_error("bad integer at line " + std::to_string(next_) + ": '" + line + "'");
    return value;
  }
  bool AtEnd() const { return next_ == lines_.size(); }

  std::vector<std::string> lines_;
  std::size_t next_ = 0;
};

}  // namespace zo::test
