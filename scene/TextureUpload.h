#pragma once
// Layer textures in OpenGL 1.1: the texture keeps its own copy of a picture
// and sends it to the current context with its environment, wrap and filter
// codes.

#include "scene/TjRecords.h"

namespace zo {

// The texture gets a copy of the bitmap (none when null).
void TextureSetBitmap(tj_texture& texture, const TTextureBitmap* bitmap);

// Sends the texture's picture to GL_TEXTURE_2D of the current context, with
// mipmaps for a mipmap minifying filter. False, nothing sent, without a
// picture or for a picture of fewer than 8 bits per pixel.
bool TextureUpload(const tj_texture& texture);

}  // namespace zo
