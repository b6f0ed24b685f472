// Layer finishes and textures of a scene's drawings.

#include <filesystem>

#include "app/AppSettings.h"
#include "platform/FilePath.h"
#include "platform/TextCompare.h"
#include "scene/OJO.h"
#include "scene/TextureUpload.h"

namespace zo {

// The finish is found by the layer's name. A layer without one gets only the default colour, and
// its other finish fields keep what they held before.
void TOJO::ApplyLayerFinish(std::int32_t drawingIndex, std::int32_t layerNumber) {
  tj_drawing* drawing = DrawingAt(drawingIndex);
  if (!drawing || !IsSceneLayer(layerNumber)) return;
  tj_layer& layer = drawing->Layers[static_cast<std::size_t>(layerNumber)];
  layer.FinishColour = kDefaultSceneColour;
  const std::optional<TLayerFinish> finish = FindLayerFinish(finishSets_, layer.Name);
  if (!finish) return;
  layer.FinishColour = finish->Colour;
  layer.FinishCode = finish->FinishCode;
  layer.ColourCode = finish->ColourCode;
  layer.TextureFile = finish->TextureFile;
  layer.AcadColourName = finish->AcadColourName;
  layer.TextureSizeX = finish->TextureSizeX;
  layer.TextureSizeY = finish->TextureSizeY;
  LoadLayerTexture(drawingIndex, layerNumber, layer.Name,
                   AppSettings().Workstation.DirTextures + ToNativePath(finish->TextureFile));
}

void TOJO::LoadLayerTexture(std::int32_t drawingIndex, std::int32_t layerNumber, std::string_view layerName,
                            const std::string& pathWithoutExtension) {
  tj_drawing* drawing = DrawingAt(drawingIndex);
  if (!drawing || !IsSceneLayer(layerNumber)) return;
  tj_layer& layer = drawing->Layers[static_cast<std::size_t>(layerNumber)];
  // A layer number alone is not enough: the slot must carry a name that matches the caller's, or
  // its texture is left alone.
  if (layer.Name.empty() || CompareText(layer.Name, layerName, true) != 0) return;
  std::filesystem::path path = pathWithoutExtension + ".bmp";
  // With an error_code the check does not throw; a path that cannot be examined just counts as no
  // regular file and goes on to the search that ignores case.
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) {
    const auto found = FindPathIgnoringCase(path);
    if (!found) return;
    path = *found;
  }
  const std::unique_ptr<TTextureBitmap> bitmap = LoadTextureBitmap(path);
  if (!bitmap) return;
  TextureSetBitmap(layer.Texture, bitmap.get());
  layer.Texture.EnvironmentMode = 1;
  layer.Texture.MinFilter = 2;
  // Drawing 3 with layer 7 gives 307. The numbers stay distinct only while layer numbers are below
  // 100.
  layer.TextureNumber = drawingIndex * 100 + layerNumber;
}

// Returns true when the layer's texture is the one OpenGL now holds. lastUploaded_ remembers the
// bitmap sent last, so a run of faces on one layer uploads it once.
bool TOJO::BindLayerTexture(std::int32_t drawingIndex, std::int32_t layerNumber) {
  const tj_drawing* drawing = DrawingAt(drawingIndex);
  if (!drawing || !IsSceneLayer(layerNumber)) return false;
  const tj_texture& texture = drawing->Layers[static_cast<std::size_t>(layerNumber)].Texture;
  if (!texture.Bitmap) {
    lastUploaded_ = nullptr;
    return false;
  }
  if (texture.Bitmap.get() == lastUploaded_) return true;
  // A picture OpenGL cannot take leaves its faces untextured rather than
  // showing the texture uploaded before it.
  if (!TextureUpload(texture)) {
    lastUploaded_ = nullptr;
    return false;
  }
  lastUploaded_ = texture.Bitmap.get();
  return true;
}

void TOJO::ReleaseLayerBitmaps() {
  // The pointer is forgotten before the bitmaps are freed. A later bitmap could be allocated at
  // the same address and would then pass in BindLayerTexture for one already uploaded.
  lastUploaded_ = nullptr;
  for (const auto& drawing : drawings_) {
    if (!drawing) continue;
    for (tj_layer& layer : drawing->Layers) layer.Texture.Bitmap.reset();
  }
}

void TOJO::ReleaseMaterials() {
  lastUploaded_ = nullptr;
  // Deleting from the end keeps the remaining indexes valid, since each erase shifts only what
  // lies behind it.
  for (std::int32_t i = static_cast<std::int32_t>(materials_.size()) - 1; i >= 0; --i) DeleteMaterial(i);
}

void TOJO::DeleteMaterial(std::int32_t i) {
  if (i < 0 || i >= static_cast<std::int32_t>(materials_.size())) return;
  materials_.erase(materials_.begin() + i);
  materials_.shrink_to_fit();
}

}  // namespace zo
