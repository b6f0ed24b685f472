#pragma once
// A form shaped like the main window's side: a vertical splitter with the
// neighbour "Panel11" above the folding panel "Panel20", made of a title bar
// 22 pixels high and its content; the title carries the label "lbTitle",
// which knows all four. Shown, with the splitter's sizes as given.

#include <gtest/gtest.h>

#include <QSplitter>
#include <QTest>
#include <QVBoxLayout>
#include <vector>

#include "WindowWait.h"
#include "app/gui/R8Lb00.h"

namespace zo::test {

class TitledPanelForm {
 public:
  static constexpr int kTitleHeight = 22;

  TitledPanelForm(int neighbourHeight, int panelHeight) {
    form.setObjectName("SchedaCatalogo");
    auto* layout = new QVBoxLayout(&form);
    layout->setContentsMargins(0, 0, 0, 0);
    splitter = new QSplitter(Qt::Vertical);
    layout->addWidget(splitter);
    neighbour = new QWidget;
    neighbour->setObjectName("Panel11");
    panel = new QWidget;
    panel->setObjectName("Panel20");
    auto* panelLayout = new QVBoxLayout(panel);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    panelLayout->setSpacing(0);
    title = new QWidget;
    title->setFixedHeight(kTitleHeight);
    content = new QWidget;
    panelLayout->addWidget(title);
    panelLayout->addWidget(content);
    label = new TR8Lb00("Attributes", title);
    label->setObjectName("lbTitle");
    label->setGeometry(20, 4, 100, 14);
    label->SetPanelTitle(title);
    label->SetPanelDad(panel);
    label->SetPanelSon(content);
    label->SetPanelSplitter(neighbour);
    splitter->addWidget(neighbour);
    splitter->addWidget(panel);
    form.resize(300, neighbourHeight + panelHeight + splitter->handleWidth());
    form.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&form, zo::test::kWindowWaitMs));
    splitter->setSizes({neighbourHeight, panelHeight});
    Settle();
  }

  // Lets pending layout requests run.
  static void Settle() { QCoreApplication::processEvents(); }

  void Toggle() {
    label->ToggleCollapse();
    Settle();
  }

  // The controls whose layout the form keeps.
  std::vector<QWidget*> Controls() { return {&form, neighbour, panel, label}; }

  QWidget form;
  QSplitter* splitter = nullptr;
  QWidget* neighbour = nullptr;
  QWidget* panel = nullptr;
  QWidget* title = nullptr;
  QWidget* content = nullptr;
  TR8Lb00* label = nullptr;
};

}  // namespace zo::test
