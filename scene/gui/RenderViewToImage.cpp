#include "scene/gui/RenderViewToImage.h"

#include <GL/gl.h>

#include <QFont>
#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include "scene/OJO.h"

namespace zo {
namespace {

// The temporary context as the scene's panel while it renders.
class TOffscreenPanel : public TSceneGlPanel {
 public:
  TOffscreenPanel(QOpenGLContext& context, QOffscreenSurface& surface) : context_(context), surface_(surface) {}
  void Invalidate() override {}
  bool IsFormActive() const override { return true; }
  bool MakeCurrent() override { return context_.makeCurrent(&surface_); }
  void DoneCurrent() override { context_.doneCurrent(); }

 private:
  QOpenGLContext& context_;
  QOffscreenSurface& surface_;
};

// The saved binding and view of the scene, put back however the render ends.
// The scene's font lists and uploaded texture belong to the context they were
// made in: forgotten on entering the picture's context and again on leaving
// it, so that each context makes its own.
class TViewRestore {
 public:
  explicit TViewRestore(TOJO& scene)
      : scene_(scene),
        panel_(scene.GlPanel()),
        finishSets_(scene.FinishSets()),
        viewport_(scene.GetViewport()),
        view_(scene.GetZoomPan()) {
    scene_.ForgetGlResources();
  }
  ~TViewRestore() {
    scene_.ForgetGlResources();
    scene_.AttachGlPanel(panel_, finishSets_, viewport_.Width, viewport_.Height, false);
    scene_.SetZoomPan(view_);
    // The picture rendered last is not what the on-screen panel shows.
    scene_.MarkDirty(true);
  }
  TViewRestore(const TViewRestore&) = delete;
  TViewRestore& operator=(const TViewRestore&) = delete;

 private:
  TOJO& scene_;
  TSceneGlPanel* panel_;
  TLayerFinishSets finishSets_;
  TViewport viewport_;
  TZoomPan view_;
};

// The side lengths at their projected points (window y counts from the top,
// as in the picture), half a cell right of and above each point.
void PaintSideLengths(QImage& image, const TOJO& scene, const TCompositionSides& sides,
                      std::int32_t lengthUnitMode) {
  if (!scene.IsWireMode()) return;
  QPainter painter(&image);
  QFont font("Tahoma");
  font.setPixelSize(std::max(10, image.height() / 40));
  painter.setFont(font);
  painter.setPen(Qt::black);
  const int halfCell = font.pixelSize() / 2;
  for (const TSideLabel& label : SideLengthLabels(sides, lengthUnitMode)) {
    double wx = 0, wy = 0, wz = 0;
    if (!scene.ProjectPoint(label.X, label.Y, 0, wx, wy, wz)) continue;
    const QString text = QString::fromStdString(label.Text);
    const int width = painter.fontMetrics().horizontalAdvance(text);
    const int x = std::min(static_cast<int>(std::lround(wx)) + halfCell, image.width() - width);
    const int y = std::max(static_cast<int>(std::lround(wy)) - halfCell, font.pixelSize());
    painter.drawText(x, y, text);
  }
}

// The fit leaves the scene against the picture's lower left corner: the
// room it leaves over is shared between both sides.
void CentreProjectedScene(TOJO& scene, QSize size) {
  const TSceneExtents& e = scene.SceneExtents();
  double minX = std::numeric_limits<double>::max(), minY = minX;
  double maxX = std::numeric_limits<double>::lowest(), maxY = maxX;
  for (int corner = 0; corner < 8; ++corner) {
    double wx = 0, wy = 0, wz = 0;
    if (!scene.ProjectPoint(corner & 1 ? e.Max.x : e.Min.x, corner & 2 ? e.Max.y : e.Min.y,
                            corner & 4 ? e.Max.z : e.Min.z, wx, wy, wz))
      return;
    minX = std::min(minX, wx);
    maxX = std::max(maxX, wx);
    minY = std::min(minY, wy);
    maxY = std::max(maxY, wy);
  }
  scene.Pan(static_cast<std::int32_t>(std::lround((minX + maxX) / 2)),
            static_cast<std::int32_t>(std::lround((minY + maxY) / 2)), size.width() / 2, size.height() / 2);
}

}  // namespace

QImage RenderViewToImage(TOJO& scene, QSize size, const TCompositionSides& sides, std::int32_t lengthUnitMode,
                         std::int32_t preset) {
  if (QGuiApplication::instance() == nullptr || size.isEmpty()) return {};
  QOffscreenSurface surface;
  surface.create();
  QOpenGLContext context;
  if (!surface.isValid() || !context.create() || !context.makeCurrent(&surface)) return {};
  QImage picture;
  {
    QOpenGLFramebufferObjectFormat format;
    format.setAttachment(QOpenGLFramebufferObject::Depth);
    QOpenGLFramebufferObject framebuffer(size, format);
    if (framebuffer.isValid() && framebuffer.bind()) {
      const TViewRestore restore(scene);
      TOffscreenPanel panel(context, surface);
      scene.InitSelectBuffer();
      scene.AttachGlPanel(&panel, scene.FinishSets(), size.width(), size.height(), false);
      scene.SetStandardView(preset);
      scene.ZoomAll();
      scene.MarkDirty(true);
      if (scene.IsWireMode()) scene.BuildOutlineFontLists();
      const bool printing = scene.IsPrinting();
      scene.SetPrinting(true);
      scene.Render(true);
      CentreProjectedScene(scene, size);
      scene.Render(true);
      scene.SetPrinting(printing);
      glFinish();
      // The clear leaves alpha 0: read the colours alone, rows from the bottom.
      QImage rows(size, QImage::Format_RGBX8888);
      glReadPixels(0, 0, size.width(), size.height(), GL_RGBA, GL_UNSIGNED_BYTE, rows.bits());
      picture = rows.mirrored().convertToFormat(QImage::Format_RGB32);
      PaintSideLengths(picture, scene, sides, lengthUnitMode);
      framebuffer.release();
    }
  }
  context.doneCurrent();
  return picture;
}

}  // namespace zo
