/*
 * Applies a command mode to the panels found on the command view form, and reports the outcome to
 * that form's status bar and the main form. A mode change ends in ShowCommandStatus, which can
 * also be called alone.
 */
#include "scene/gui/ViewCommandState.h"

#include <QString>
#include <QWidget>
#include <algorithm>

#include "app/AppGlobals.h"
#include "app/gui/StatusTexts.h"
#include "scene/OJO.h"
#include "scene/gui/LvDrawPanel.h"
#include "scene/gui/LvDrivePanel.h"

namespace zo {

bool FindCommandViewPanels(QWidget& form, TLvDrivePanel*& drive, TLvDrawPanel*& draw) {
  drive = form.findChild<TLvDrivePanel*>();
  if (drive == nullptr) return false;
  // The linked draw panel comes first, since a form may hold several.
  draw = drive->DrawPanel() != nullptr ? drive->DrawPanel() : form.findChild<TLvDrawPanel*>();
  return draw != nullptr;
}

void TViewCommandState::SetCommandMode(std::int32_t mode) {
  TLvDrivePanel* drive = nullptr;
  TLvDrawPanel* draw = nullptr;
  if (CommandViewForm == nullptr || !FindCommandViewPanels(CommandViewForm->Form(), drive, draw)) return;
  ViewCommandMode = false;
  // Done before the modes are compared, so setting the current mode again still ends a running
  // drag.
  if (TOJO* scene = drive->Scene()) scene->SetRubberBand(false, 0, 0, 0, 0);
  if (mode == commandMode_) {
    PostMainFormMessage(kCommandStatusChanged);
    return;
  }
  commandMode_ = mode;
  // The panels never hold a ghost shape here, so there is none to erase.
  if (mode == 0) {
    draw->ClearDragOnly();
    draw->CursorSelect();
    drive->ReleaseTools();
  }
  ShowCommandStatus(mode);
}

void TViewCommandState::ShowCommandStatus(std::int32_t code) {
  code = std::max(code, 0);
  // Code 0 leaves the status text as it is and only posts the message.
  if (code > 0 && CommandViewForm != nullptr) {
    const std::string text = CommandViewForm->HasCommandLabel(code) ? CommandViewForm->CommandLabelText(code) : "";
    SetStatusText(&CommandViewForm->Form(), 4, QString::fromStdString(text));
  }
  PostMainFormMessage(kCommandStatusChanged);
}

}  // namespace zo
