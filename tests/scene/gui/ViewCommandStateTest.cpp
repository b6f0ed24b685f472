#include <optional>
#include <vector>

#include "ViewFixture.h"
#include "app/UserInterface.h"
#include "app/gui/StatusTexts.h"
#include "scene/gui/ViewCommandState.h"
#include "scene/gui/ViewHandlers.h"

namespace zo::test {
namespace {

// Records the codes posted to the main form.
class MainFormCodes final : public TUserInterface {
 public:
  MainFormCodes() { InstallUserInterface(this); }
  ~MainFormCodes() override { InstallUserInterface(nullptr); }
  void ShowMessage(std::string_view, TMessageKind) override {}
  void Beep() override {}
  void ProcessMessages() override {}
  void PostMainFormMessage(int code) override { codes.push_back(code); }

  std::vector<int> codes;
};

// A host's command view form over the fixture's window: labels for codes 1
// and 37 only, and a status bar.
class CommandForm final : public ICommandViewForm {
 public:
  explicit CommandForm(QWidget& window) : window_(window) {
    status = new TPanelStatusBar("StatusBar", {40, 40, 40, 200}, &window);
  }
  QWidget& Form() override { return window_; }
  bool HasCommandLabel(std::int32_t code) const override { return code == 1 || code == 37; }
  std::string CommandLabelText(std::int32_t code) const override { return "label " + std::to_string(code); }
  QString StatusText() const { return status->PanelText(3); }

  TPanelStatusBar* status;

 private:
  QWidget& window_;
};

class NoHost final : public TViewHost {
 public:
  bool IsActiveForm() const override { return false; }
  void SetStatusText(const std::string&) override {}
  void ShowStatusOrPrompt(const std::string&) override {}
  std::string TextById(std::int32_t) const override { return {}; }
  std::string DrawingHint(std::int32_t, std::int32_t) const override { return {}; }
  std::string SurfaceHint(std::int32_t) const override { return {}; }
};

class ViewCommandStateTest : public ViewFixture {
 protected:
  void SetUp() override {
    ViewFixture::SetUp();
    if (IsSkipped()) return;
    Show(false);
    form_.emplace(*window_);
  }

  MainFormCodes posted_;
  TViewCommandState state_;
  std::optional<CommandForm> form_;
};

TEST_F(ViewCommandStateTest, EveryCommandStatusReachesTheMainFormOnce) {
  // Without a command view form, and whatever the code, negative ones included.
  for (const std::int32_t code : {-3, 0, 1, 37, 402, 100000}) state_.ShowCommandStatus(code);
  EXPECT_EQ(posted_.codes, std::vector<int>(6, kCommandStatusChanged));
  // With one, the same.
  state_.CommandViewForm = &*form_;
  posted_.codes.clear();
  for (const std::int32_t code : {-3, 0, 1, 37, 402, 100000}) state_.ShowCommandStatus(code);
  EXPECT_EQ(posted_.codes, std::vector<int>(6, kCommandStatusChanged));
}

TEST_F(ViewCommandStateTest, TheStatusBarShowsTheLabelOfACommandThatHasOne) {
  state_.CommandViewForm = &*form_;
  const struct {
    std::int32_t Code;
    const char* Status;
  } cases[] = {
      {37, "label 37"},
      {-3, "label 37"},  // counts as 0: the status stays
      {0, "label 37"},
      {38, ""},          // no label for it: emptied
      {1, "label 1"},
      {4, ""},
  };
  for (const auto& c : cases) {
    state_.ShowCommandStatus(c.Code);
    EXPECT_EQ(form_->StatusText().toStdString(), c.Status) << c.Code;
  }
}

TEST_F(ViewCommandStateTest, WithoutACommandViewFormTheModeStaysAndNothingIsSent) {
  state_.ViewCommandMode = true;
  drive_->Scene()->SetRubberBand(true, 5, 6, 7, 8);
  state_.SetCommandMode(4);
  EXPECT_EQ(state_.CommandMode(), 0);
  EXPECT_TRUE(state_.ViewCommandMode);
  EXPECT_TRUE(drive_->Scene()->IsRubberBandActive());
  EXPECT_TRUE(posted_.codes.empty());
  // A form without a drive panel is no command view form either.
  QWidget bare;
  CommandForm panelless(bare);
  state_.CommandViewForm = &panelless;
  state_.SetCommandMode(4);
  EXPECT_EQ(state_.CommandMode(), 0);
  EXPECT_TRUE(posted_.codes.empty());
}

TEST_F(ViewCommandStateTest, AModeIsTakenUpOnTheFormsPanelsAndReadByTheViews) {
  state_.CommandViewForm = &*form_;
  NoHost host;
  TViewHandlers handlers(host, state_);
  TOJO& scene = *drive_->Scene();

  state_.ViewCommandMode = true;
  scene.SetRubberBand(true, 5, 6, 7, 8);
  state_.SetCommandMode(4);
  EXPECT_EQ(state_.CommandMode(), 4);
  EXPECT_FALSE(state_.ViewCommandMode);
  EXPECT_FALSE(scene.IsRubberBandActive());
  EXPECT_EQ(posted_.codes, std::vector<int>{kCommandStatusChanged});
  // In mode 4 a press without a tool starts the zoom window's band.
  handlers.MouseDown(drive_, gl_, Qt::LeftButton, {}, 20, 30, false, false);
  EXPECT_TRUE(scene.IsRubberBandActive());

  // The same mode again: the band is dropped and only the main form hears of it.
  form_->status->SetPanelText(3, "kept");
  state_.SetCommandMode(4);
  EXPECT_FALSE(scene.IsRubberBandActive());
  EXPECT_EQ(form_->StatusText(), "kept");
  EXPECT_EQ(posted_.codes.size(), 2u);

  // Mode 0 puts every tool up and leaves the drag-only mode with the select cursor.
  drive_->Button(TViewBtn::dpanrt)->setChecked(true);
  draw_->SetDragOnly();
  state_.SetCommandMode(0);
  EXPECT_EQ(state_.CommandMode(), 0);
  EXPECT_FALSE(drive_->IsButtonDown(TViewBtn::dpanrt));
  EXPECT_FALSE(gl_->IsDragOnly());
  EXPECT_EQ(draw_->GetGlCursor(), kCursorSelect);
  EXPECT_EQ(posted_.codes.size(), 3u);
  handlers.MouseDown(drive_, gl_, Qt::LeftButton, {}, 20, 30, false, false);
  EXPECT_FALSE(scene.IsRubberBandActive());
}

}  // namespace
}  // namespace zo::test
