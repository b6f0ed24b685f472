#pragma once
// The outline font of a scene's 3-D texts: one display list per character
// code 0..254 (CP1252), listBase + code, each drawing the glyph's outline
// filled through the GLU tessellator (an em of 1 unit, extruded 0.05 units
// towards -Z) and then moving on by the glyph's advance.

#include <cstdint>
#include <string>

namespace zo {

inline constexpr std::int32_t kOutlineFontListBase = 100;
inline constexpr std::int32_t kOutlineFontGlyphs = 255;

class TOutlineFont {
 public:
  TOutlineFont() = default;
  ~TOutlineFont() = default;
  TOutlineFont(const TOutlineFont&) = delete;
  TOutlineFont& operator=(const TOutlineFont&) = delete;

  // Compiles the lists on the current context from the font file; false,
  // and nothing built, when the file holds no outline font.
  bool Build(const std::string& fontFile);
  bool Built() const { return built_; }
  // The context that held the lists is gone: the next Build compiles them again.
  void Forget() { built_ = false; }

 private:
  bool built_ = false;
};

// The sans-serif outline font the scenes use.
std::string DefaultOutlineFontFile();

}  // namespace zo
