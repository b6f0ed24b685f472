/*
 * Turns the buttons and light sliders of a view's control panel into calls on the scene it owns,
 * followed by a repaint of the attached GL panel. AttachDrawPanel has to come first, since the
 * view handlers return at once while gl_ is null. Tool buttons only latch a checked state, which
 * IsButtonDown reports, whereas the other buttons act directly in ButtonClick; either way the
 * press is then passed to OnMouseDown. The render modes share an exclusive button group, and a
 * timer drives the scene's animation.
 */
#include "scene/gui/LvDrivePanel.h"

#include <QApplication>
#include <QCursor>
#include <cmath>

#include "app/modules/Texts.h"
#include "scene/OJO.h"
#include "scene/gui/LvDrawPanel.h"
#include "scene/gui/LvOglPanel.h"
#include "scene/gui/ViewGlyphs.h"

namespace zo {
namespace {

// Position, view presets and hint of one button. Column, Row and Gap are combined in
// LayoutControls, the presets are used by ButtonClick and the hints by SetHints.
struct TButtonPlace {
  std::int32_t Column;  // in button sizes from the left distance
  std::int32_t Row;     // in button sizes from the top distance
  std::int32_t Gap;     // pixels below the compass
  std::int32_t Preset;  // -1: no view preset
  std::int32_t CtrlPreset;
  std::int32_t HintText;  // text number of the hint; 0: the literal hint
  const char* Hint;
};

// Indexed by button number, so the order must match TViewBtn. In the entries that have a preset,
// the one for Ctrl is 10 higher: the third button gives 3, or 13 with Ctrl held.
constexpr std::array<TButtonPlace, kViewButtonCount> kPlaces{{
    {1, 1, 0, 0, 10, 63001, ""},      {2, 1, 0, 8, 18, 0, "0°"},     {2, 0, 0, 3, 13, 0, "45°"},
    {1, 0, 0, 7, 17, 0, "90°"},       {0, 0, 0, 2, 12, 0, "135°"},   {0, 1, 0, 6, 16, 0, "180°"},
    {0, 2, 0, 1, 11, 0, "225°"},      {1, 2, 0, 5, 15, 0, "270°"},   {2, 2, 0, 4, 14, 0, "315°"},
    {0, 3, 5, -1, -1, 63002, ""},     {2, 3, 5, -1, -1, 63003, ""},  {1, 3, 5, -1, -1, 63004, ""},
    {1, 4, 5, -1, -1, 0, "Pan RT"},   {0, 4, 5, -1, -1, 0, "Zoom RT"}, {2, 4, 5, -1, -1, 0, "Orbit"},
    {0, 5, 5, -1, -1, 63005, ""},     {1, 5, 5, -1, -1, 63006, ""},  {2, 5, 5, -1, -1, 63007, ""},
}};
constexpr std::array<std::int32_t, kTrackBarCount> kTrackHintTexts{63008, 63009, 63010};

// Buttons that stay down as the current tool; ButtonClick takes no action of its own for them.
constexpr std::array<TViewBtn, 5> kTools{TViewBtn::dzoo, TViewBtn::dpan, TViewBtn::dzoomrt, TViewBtn::dpanrt,
                                         TViewBtn::dorbit};
constexpr std::array<TViewBtn, 6> kRepeating{TViewBtn::dzoo, TViewBtn::dzmt, TViewBtn::dpan,
                                             TViewBtn::dnor, TViewBtn::dsha, TViewBtn::dren};
// Lowest slider positions, in the order ambient, first light, second light. SyncTrackBars raises
// smaller levels to these.
constexpr std::array<std::int32_t, kTrackBarCount> kTrackMinimum{8, 1, 1};

bool IsTool(std::uint8_t index) {
  for (const TViewBtn tool : kTools) {
    if (static_cast<std::uint8_t>(tool) == index) return true;
  }
  return false;
}

}  // namespace

TLvDrivePanel::TLvDrivePanel(QWidget* parent, const std::string& temporaryFolder)
    : QWidget(parent), compiler_(temporaryFolder), scene_(std::make_unique<TOJO>(compiler_, this)) {
  scene_->ClearScene();
  modes_.setExclusive(true);
  for (std::uint8_t i = 0; i < kViewButtonCount; ++i) {
    auto* button = new TViewButton(this, i);
    buttons_[i] = button;
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    connect(button, &TViewButton::Pressed, this, &TLvDrivePanel::ButtonClick);
  }
  for (const TViewBtn repeating : kRepeating) Button(repeating)->SetAutoRepeat(true);
  for (const TViewBtn tool : kTools) {
    Button(tool)->setCheckable(true);
    // One tool at most: a tool going down puts the others up.
    connect(Button(tool), &QAbstractButton::toggled, this, [this, tool](bool down) {
      // Putting the other tools up raises toggled for them too, with down false; returning here
      // ends the chain.
      if (!down) return;
      for (const TViewBtn other : kTools) {
        if (other != tool) Button(other)->setChecked(false);
      }
    });
  }
  for (const TViewBtn mode : {TViewBtn::dnor, TViewBtn::dsha, TViewBtn::dren}) {
    Button(mode)->setCheckable(true);
    modes_.addButton(Button(mode));
  }
  for (std::int32_t j = 0; j < kTrackBarCount; ++j) {
    auto* track = new QSlider(Qt::Horizontal, this);
    tracks_[static_cast<std::size_t>(j)] = track;
    track->setRange(kTrackMinimum[static_cast<std::size_t>(j)], 20);
    track->setTickPosition(QSlider::NoTicks);
    // Set before the signal is connected, so this provisional position does not reach TrackChange.
    // SyncTrackBars later puts in the scene's own levels.
    track->setValue(16);
    connect(track, &QSlider::valueChanged, this, [this, j](int position) { TrackChange(j, position); });
  }
  LayoutControls();
  SetHints();
  SyncTrackBars();
  Button(TViewBtn::dnor)->setChecked(true);
  // In milliseconds, so ten animation steps a second while the timer runs.
  animation_.setInterval(100);
  connect(&animation_, &QTimer::timeout, this, [this] { scene_->AnimationTimerEvent(); });
}

TLvDrivePanel::~TLvDrivePanel() {
  // The callback holds a plain pointer to the scene, which is destroyed with this panel. A GL
  // panel that lives on would otherwise paint through a dangling pointer; it must itself still
  // exist at this point.
  if (gl_ != nullptr) gl_->OnGLFrontDraw = nullptr;
}

void TLvDrivePanel::LayoutControls() {
  const std::int32_t s = buttonSize_;
  for (std::size_t i = 0; i < buttons_.size(); ++i) {
    const TButtonPlace& place = kPlaces[i];
    // With a button size of 24, an entry in column 2, row 3 with a gap of 5 lies 48 pixels right
    // of the left distance and 77 below the top distance.
    buttons_[i]->setGeometry(leftDistance_ + place.Column * s, topDistance_ + place.Row * s + place.Gap, s, s);
    buttons_[i]->setIcon(QIcon(ViewButtonGlyph(static_cast<std::uint8_t>(i), s - 2)));
    buttons_[i]->setIconSize(QSize(s - 2, s - 2));
    // Bit i of the mask belongs to button i; the slider mask below works the same way.
    buttons_[i]->setVisible((visibleButtons_ >> i) & 1u);
  }
  for (std::size_t j = 0; j < tracks_.size(); ++j) {
    // Slider j takes the row 6 + j, under the last button row. At a button size of 24 the first
    // starts 159 pixels below the top distance and the second 24 further down.
    const auto top = topDistance_ + (6 + static_cast<std::int32_t>(j)) * s + s / 2 + 3;
    tracks_[j]->setGeometry(leftDistance_, top, trackWidth_, trackHeight_);
    tracks_[j]->setVisible((visibleTracks_ >> j) & 1u);
  }
}

void TLvDrivePanel::SetHints() {
  for (std::size_t i = 0; i < buttons_.size(); ++i) {
    const TButtonPlace& place = kPlaces[i];
    buttons_[i]->setToolTip(place.HintText != 0 ? QString::fromStdString(TextById(place.HintText))
                                                : QString::fromUtf8(place.Hint));
  }
  for (std::size_t j = 0; j < tracks_.size(); ++j) {
    tracks_[j]->setToolTip(QString::fromStdString(TextById(kTrackHintTexts[j])));
  }
}

void TLvDrivePanel::AttachDrawPanel(TLvDrawPanel* drawPanel) {
  drawPanel_ = drawPanel;
  if (drawPanel == nullptr) return;
  gl_ = drawPanel->GlPanel();
  drawPanel->SetDrivePanel(this);
  gl_->OnGLFrontDraw = [scene = scene_.get()] { scene->PaintOverlay(); };
}

bool TLvDrivePanel::IsButtonDown(TViewBtn button) const { return Button(button)->isChecked(); }

void TLvDrivePanel::PressPanRt() {
  if (gl_ != nullptr) Button(TViewBtn::dpanrt)->setChecked(true);
}

// Latches the zoom tool and keeps the amount until ReleaseTools sets it back to 0.
void TLvDrivePanel::StartWheelZoom(std::int32_t amount) {
  if (gl_ == nullptr) return;
  Button(TViewBtn::dzoomrt)->setChecked(true);
  wheelZoom_ = amount;
}

void TLvDrivePanel::ReleaseTools() {
  // The exclusive group keeps its render mode down.
  for (TViewButton* button : buttons_) button->setChecked(false);
  wheelZoom_ = 0;
}

void TLvDrivePanel::SyncTrackBars() {
  const TLightLevels& levels = scene_->GetLightLevels();
  const std::array<double, kTrackBarCount> values{levels.Ambient, levels.Light1, levels.Light2};
  for (std::size_t j = 0; j < tracks_.size(); ++j) {
    // A level under the slider's minimum is shown at the minimum: an ambient level of 3 puts the
    // first slider at 8. The scene's level is not changed by this line.
    const double raised = std::max(values[j], static_cast<double>(kTrackMinimum[j]));
    tracks_[j]->setValue(static_cast<int>(std::nearbyint(raised)));
  }
}

void TLvDrivePanel::SetVisibleButtons(std::uint32_t buttons) {
  visibleButtons_ = buttons;
  LayoutControls();
  update();
}

void TLvDrivePanel::SetVisibleTracks(std::uint8_t tracks) {
  visibleTracks_ = tracks;
  LayoutControls();
  update();
}

void TLvDrivePanel::SetTopDistance(std::int32_t distance) {
  topDistance_ = distance;
  LayoutControls();
}

void TLvDrivePanel::SetLeftDistance(std::int32_t distance) {
  leftDistance_ = distance;
  LayoutControls();
}

void TLvDrivePanel::SetButtonSize(std::int32_t size) {
  buttonSize_ = size;
  LayoutControls();
}

void TLvDrivePanel::Redraw() {
  if (gl_ != nullptr) gl_->RedrawNow();
}

void TLvDrivePanel::ButtonClick(std::uint8_t index, Qt::MouseButton button, Qt::KeyboardModifiers shift) {
  // Only the built-in actions depend on an attached GL panel; OnMouseDown below is called without
  // one too.
  if (gl_ != nullptr && !IsTool(index)) {
    const TButtonPlace& place = kPlaces[index];
    const auto which = static_cast<TViewBtn>(index);
    if (place.Preset >= 0) {
      ApplyViewPreset(shift.testFlag(Qt::ControlModifier) ? place.CtrlPreset : place.Preset);
    } else if (which == TViewBtn::dzmt) {
      ZoomAllClick();
    } else if (which == TViewBtn::dnor) {
      WireClick();
    } else if (which == TViewBtn::dsha) {
      ShadedClick();
    } else if (which == TViewBtn::dren) {
      TexturedClick();
    }
  }
  if (OnMouseDown) OnMouseDown(button, shift, static_cast<TViewBtn>(index));
}

// Clears the earlier rotation and orbit before setting the standard view, so that the preset does
// not build on them. ZoomAll follows the change of direction so that the fit is made for the new
// view, and the repaint comes last.
void TLvDrivePanel::ApplyViewPreset(std::int32_t preset) {
  if (gl_ == nullptr) return;
  scene_->ResetRotation();
  scene_->ResetOrbitMatrices();
  scene_->SetStandardView(preset);
  scene_->DisableFreeRotation();
  scene_->ZoomAll();
  try {
    Redraw();
    gl_->setFocus();
  } catch (...) {
    // The view values stand; the picture follows at the next paint.
  }
}

void TLvDrivePanel::ZoomAllClick() {
  if (gl_ == nullptr) return;
  scene_->ZoomAll();
  Redraw();
}

void TLvDrivePanel::WireClick() {
  if (gl_ == nullptr) return;
  scene_->SetModeWire();
  Redraw();
  // Set here as well, so that the button matches the mode when the method is called without a
  // click.
  Button(TViewBtn::dnor)->setChecked(true);
}

void TLvDrivePanel::ShadedClick() {
  if (gl_ == nullptr) return;
  // Pressed again, the shaded view shows its hidden lines.
  if (scene_->IsShadedMode()) {
    scene_->SetModeHiddenLine();
  } else {
    scene_->SetModeShaded();
  }
  Redraw();
  // The same button stands for both the shaded and the hidden-line mode, so it stays down
  // whichever was chosen.
  Button(TViewBtn::dsha)->setChecked(true);
}

void TLvDrivePanel::TexturedClick() {
  if (gl_ == nullptr) return;
  // Qt keeps override cursors on a stack, so this call and the restore below have to stay paired.
  QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
  scene_->SetModeTextured();
  Redraw();
  QApplication::restoreOverrideCursor();
  Button(TViewBtn::dren)->setChecked(true);
}

void TLvDrivePanel::TrackChange(std::int32_t index, std::int32_t position) {
  if (gl_ == nullptr) return;
  const TLightLevels& levels = scene_->GetLightLevels();
  const std::array<double, kTrackBarCount> values{levels.Ambient, levels.Light1, levels.Light2};
  // Moving a slider from code raises valueChanged as well. When the position already equals the
  // scene's level, this return avoids a needless repaint.
  if (std::fabs(values[static_cast<std::size_t>(index)] - position) <= 1e-5) return;
  // Only the moved slider's entry gets a level; the others stay at -1. Moving the second slider to
  // 12 passes (-1, 12, -1).
  std::array<double, kTrackBarCount> wanted{-1, -1, -1};
  wanted[static_cast<std::size_t>(index)] = position;
  scene_->SetLightLevels(wanted[0], wanted[1], wanted[2]);
  scene_->MarkDirty(true);
  Redraw();
}

void TLvDrivePanel::SetModeButtonDown(TSceneModeButton button) {
  // A button value other than Wire or Shaded selects the textured button.
  const TViewBtn which = button == TSceneModeButton::Wire     ? TViewBtn::dnor
                         : button == TSceneModeButton::Shaded ? TViewBtn::dsha
                                                              : TViewBtn::dren;
  if (Button(which) != nullptr) Button(which)->setChecked(true);
}

void TLvDrivePanel::SetAnimationTimer(bool enabled) {
  if (enabled) {
    // Starting a timer that already runs begins its interval anew, so repeated calls do not add
    // further ticks.
    animation_.start();
  } else {
    animation_.stop();
  }
}

}  // namespace zo
