#pragma once
// The narrow panel beside a view that owns the view's scene and carries its
// navigation controls: nine view-direction buttons, the mouse tools (one of
// them down at most), the render modes (always one down) and three light
// sliders. After it is attached to a drawing panel every action changes the
// scene's view values and redraws the view at once.

#include <QButtonGroup>
#include <QSlider>
#include <QTimer>
#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "drawing/DxfCompiler.h"
#include "scene/ScenePanels.h"
#include "scene/gui/ViewButton.h"

namespace zo {

class TOJO;
class TLvDrawPanel;
class TLvOglPanel;

enum class TViewBtn : std::uint8_t {
  dhig, d000, d045, d090, d135, d180, d225, d270, d315,
  dzoo, dzmt, dpan, dpanrt, dzoomrt, dorbit,
  dnor, dsha, dren
};
inline constexpr std::int32_t kViewButtonCount = 18;
inline constexpr std::int32_t kTrackBarCount = 3;

class TLvDrivePanel : public QWidget, public TSceneOwner {
  Q_OBJECT
 public:
  // temporaryFolder: where the scene's compiler writes ("" or ending in "/").
  TLvDrivePanel(QWidget* parent, const std::string& temporaryFolder);
  ~TLvDrivePanel() override;

  TOJO* Scene() const { return scene_.get(); }
  TLvDrawPanel* DrawPanel() const { return drawPanel_; }
  TLvOglPanel* GlComp() const { return gl_; }
  void AttachDrawPanel(TLvDrawPanel* drawPanel);

  TViewButton* Button(TViewBtn button) const { return buttons_[static_cast<std::size_t>(button)]; }
  QSlider* TrackBar(std::int32_t index) const { return tracks_[static_cast<std::size_t>(index)]; }
  bool IsButtonDown(TViewBtn button) const;
  bool IsToolCursorLocked() const { return false; }

  void PressPanRt();
  void StartWheelZoom(std::int32_t amount);
  std::int32_t GetWheelZoom() const { return wheelZoom_; }
  // Every tool up; the render mode stays.
  void ReleaseTools();
  void SyncTrackBars();
  // The hints of the buttons and track bars in the current language.
  void SetHints();

  // Bit i shows button i; bit j shows track bar j.
  void SetVisibleButtons(std::uint32_t buttons);
  void SetVisibleTracks(std::uint8_t tracks);
  void SetTopDistance(std::int32_t distance);
  void SetLeftDistance(std::int32_t distance);
  void SetButtonSize(std::int32_t size);

  // Fired after every button action with the button's index.
  std::function<void(Qt::MouseButton, Qt::KeyboardModifiers, TViewBtn)> OnMouseDown;

  void ButtonClick(std::uint8_t index, Qt::MouseButton button, Qt::KeyboardModifiers shift);
  void ApplyViewPreset(std::int32_t preset);
  void ZoomAllClick();
  void WireClick();
  void ShadedClick();
  void TexturedClick();
  void TrackChange(std::int32_t index, std::int32_t position);

  // TSceneOwner.
  void SetModeButtonDown(TSceneModeButton button) override;
  void SetAnimationTimer(bool enabled) override;
  bool AnimationTimerRunning() const { return animation_.isActive(); }

 private:
  void LayoutControls();
  void Redraw();

  // Before the scene: the scene calls back into them from its first moment.
  QTimer animation_;
  std::array<TViewButton*, kViewButtonCount> buttons_{};
  std::array<QSlider*, kTrackBarCount> tracks_{};
  QButtonGroup modes_;
  TDxfCompiler compiler_;
  std::unique_ptr<TOJO> scene_;
  TLvDrawPanel* drawPanel_ = nullptr;
  TLvOglPanel* gl_ = nullptr;
  std::uint32_t visibleButtons_ = 0x3FFFF;
  std::uint8_t visibleTracks_ = 7;
  std::int32_t topDistance_ = 5, leftDistance_ = 5, buttonSize_ = 14;
  std::int32_t trackWidth_ = 40, trackHeight_ = 18;
  std::int32_t wheelZoom_ = 0;
};

}  // namespace zo
