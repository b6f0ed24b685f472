#pragma once
// Reads an EULUMDAT (.LDT) file as the format lays it out, for the
// photometry the luminaire-data component takes in: header lines, lamp sets
// (field by field), angles and the intensities of the planes the symmetry
// keeps. Lines may end with CR LF, LF or CR, and the last one needs no end;
// numbers may use "," as decimal separator and a leading "+", as some
// writers do. A file is refused when a reading could misread it: it breaks
// the layout, holds a value outside its field's range (an intensity beyond
// kLargestIntensity cd/klm among them), has angles that do not rise or stand
// elsewhere than i x Dc or i x Dg from the first (anywhere for a step of 0)
// within the rounding of their written digits, an Mc that the symmetry
// planes do not divide, lines past the announced data, or ends inside a
// line that more fields follow. A DOS end-of-file mark (Ctrl-Z) ends the
// data, and NUL bytes at the end are padding. TEulumdatError names the line
// and the field: "line 27: DFF: out of its range 0..100".

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace zo {

class TEulumdatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct TEulumdatLampSet {
  int LampCount = 0;
  std::string LampType;
  double TotalFlux = 0;
  std::string ColourAppearance;
  std::string ColourRendering;
  double Wattage = 0;
};

struct TEulumdatFile {
  std::string Company;
  int Ityp = 0, Isym = 0, Mc = 0, Ng = 0;
  double Dc = 0, Dg = 0;
  std::string Report, LuminaireName, LuminaireNumber, FileName, DateUser;
  std::vector<TEulumdatLampSet> LampSets;
  std::vector<double> CAngles, GammaAngles;
  // The stored planes in file order, Ng intensities each (cd/klm).
  std::vector<std::vector<double>> Planes;
};

TEulumdatFile ReadEulumdat(std::string_view bytes);

}  // namespace zo
