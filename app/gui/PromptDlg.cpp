/*
 * Builds a small fixed-size message box whose two text labels start empty and are filled by the
 * caller through the public pointers. The OK button and the timer both end in accept(), so the
 * result does not tell a click from a timeout.
 */
#include "app/gui/PromptDlg.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTimer>

namespace zo {

TPromptDlg::TPromptDlg(const QString& caption, QWidget* parent) : QDialog(parent) {
  setObjectName("PromptDlg");
  setWindowTitle(caption);
  setFixedSize(317, 214);
  // Set on the dialog itself, so that the labels and the button inherit the bold face.
  QFont bold = font();
  bold.setBold(true);
  setFont(bold);

  auto* frame = new QFrame(this);
  frame->setObjectName("Bevel1");
  frame->setFrameShape(QFrame::StyledPanel);
  auto* icon = new QLabel(frame);
  icon->setObjectName("Icona");
  icon->setPixmap(QApplication::style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(41, 41));
  Prompt1 = new QLabel(frame);
  Prompt1->setObjectName("Prompt1");
  Prompt1->setWordWrap(true);
  Prompt2 = new QLabel(frame);
  Prompt2->setObjectName("Prompt2");
  Prompt2->setWordWrap(true);
  auto* inner = new QGridLayout(frame);
  inner->addWidget(icon, 0, 0, Qt::AlignTop);
  inner->addWidget(Prompt1, 0, 1);
  inner->addWidget(Prompt2, 1, 1);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
  buttons->button(QDialogButtonBox::Ok)->setObjectName("OKBtn");
  buttons->button(QDialogButtonBox::Ok)->setDefault(true);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(frame);
  layout->addWidget(buttons);

  Timer1 = new QTimer(this);
  Timer1->setObjectName("Timer1");
  Timer1->setSingleShot(true);
  connect(Timer1, &QTimer::timeout, this, &QDialog::accept);
  // The countdown starts with the construction, not with the first showing, so the texts should be
  // set and the dialog shown straight away.
  Timer1->start(kCloseAfterMilliseconds);
}

}  // namespace zo
