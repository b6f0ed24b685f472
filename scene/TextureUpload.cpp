/*
 * Keeps a private picture in a texture record and sends it, with its sampling settings, to the
 * current OpenGL context. The settings and pixels go to whatever texture is bound to
 * GL_TEXTURE_2D, so the caller binds the wanted one before calling TextureUpload.
 */
#include "scene/TextureUpload.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <array>

namespace zo {
namespace {

// The position in each table is the code stored in tj_texture, so the order must not change.
constexpr std::array<GLint, 4> kEnvironmentModes{GL_DECAL, GL_MODULATE, GL_BLEND, GL_REPLACE};
constexpr std::array<GLint, 6> kMinFilters{GL_NEAREST,
                                           GL_LINEAR,
                                           GL_NEAREST_MIPMAP_NEAREST,
                                           GL_LINEAR_MIPMAP_NEAREST,
                                           GL_NEAREST_MIPMAP_LINEAR,
                                           GL_LINEAR_MIPMAP_LINEAR};

// A code outside its table counts as its first entry.
template <std::size_t N>
GLint Code(const std::array<GLint, N>& table, std::uint8_t code) {
  return code < N ? table[code] : table[0];
}

}  // namespace

void TextureSetBitmap(tj_texture& texture, const TTextureBitmap* bitmap) {
  // The copy is made before the old picture is released, so passing the texture's own bitmap works
  // too.
  texture.Bitmap = bitmap ? std::make_unique<TTextureBitmap>(*bitmap) : nullptr;
}

bool TextureUpload(const tj_texture& texture) {
  const TTextureBitmap* bitmap = texture.Bitmap.get();
  // Checked before any GL call, so a refused picture leaves the context's state as it was.
  if (!bitmap || bitmap->BitsPerPixel < 8 || bitmap->Width <= 0 || bitmap->Height <= 0) return false;
  // Matches the padded rows of TTextureBitmap: a width of 5 is 15 bytes, stored as 16. The three
  // resets below clear values that other code may have left in the context.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
  glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
  const bool clampS = texture.WrapMode == 1 || texture.WrapMode == 2;
  const bool clampT = texture.WrapMode == 1 || texture.WrapMode == 3;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, clampS ? GL_CLAMP : GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, clampT ? GL_CLAMP : GL_REPEAT);
  const GLint minFilter = Code(kMinFilters, texture.MinFilter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, texture.MagFilter == 1 ? GL_LINEAR : GL_NEAREST);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, Code(kEnvironmentModes, texture.EnvironmentMode));
  // These two filters read level 0 alone. The others need the full set of levels, since GL treats
  // a texture with missing levels as if texturing were off.
  if (minFilter == GL_NEAREST || minFilter == GL_LINEAR) {
    glTexImage2D(GL_TEXTURE_2D, 0, 3, bitmap->Width, bitmap->Height, 0, GL_RGB, GL_UNSIGNED_BYTE,
                 bitmap->Rows.data());
  } else {
    gluBuild2DMipmaps(GL_TEXTURE_2D, 3, bitmap->Width, bitmap->Height, GL_RGB, GL_UNSIGNED_BYTE,
                      bitmap->Rows.data());
  }
  return true;
}

}  // namespace zo
