// What a user reads in the main form at its default size, in Italian,
// English and German: every caption, value, limit and list text of the
// attribute panel shows whole, read-only fields have their captions and do
// not ask for typing, and the code list names its colours and its quantity
// column in the user's language.

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QLabel>
#include <QScrollArea>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QTableWidget>
#include <QTimer>
#include <QTreeWidget>
#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "app/AppSettings.h"
#include "app/gui/R8Lb00.h"
#include "app/modules/Texts.h"
#include "config/LdsLookups.h"
#include "tests/ui/gui/ContrastRatio.h"
#include "tests/ui/gui/MainFormInLanguage.h"
#include "ui/gui/AttributeCombo.h"
#include "ui/gui/AttributePanel.h"
#include "ui/gui/PromptDlgColor.h"

namespace zo::test {
namespace {

struct TLanguageCase {
  int Lingua;  // 0 Italian, 1 English, 2 German
  const char* Name;
  const char* PowerCaption;
  const char* MattWhite;
};
constexpr std::array<TLanguageCase, 3> kLanguages{{{0, "Italian", "Potenza (W)", "Bianco opaco"},
                                                   {1, "English", "Power (W)", "Matt white"},
                                                   {2, "German", "Leistung (W)", "Mattweiß"}}};

constexpr std::int32_t kTypingHint = 204014;
constexpr std::int32_t kQuantityText = 204012;

class MainFormReadabilityTest : public MainFormInLanguage<TLanguageCase> {
 protected:
  std::string Text(std::int32_t id) const { return TextByIdInLanguage(GetParam().Lingua + 1, id); }
  TAttributePanel& Panel() { return *form_->AttributePanel; }

  // The room a widget gives its text, in pixels, as the style draws it.
  static int TextRoom(QWidget* widget) {
    if (auto* combo = qobject_cast<QComboBox*>(widget)) {
      QStyleOptionComboBox option;
      option.initFrom(combo);
      option.frame = true;
      option.editable = combo->isEditable();
      option.subControls = QStyle::SC_All;
      // The label is written one pixel in from each side of the edit field.
      return combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo).width() -
             2;
    }
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
      QStyleOptionFrame option;
      option.initFrom(edit);
      option.lineWidth = edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit);
      // Two pixels each side of the text, one for the cursor.
      return edit->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit).width() - 5;
    }
    return widget->contentsRect().width();
  }

  // Cut where the text is wider than its room, or where a scroll area the
  // widget lies in shows only part of it across.
  static std::string Cut(QWidget* widget, const QString& text) {
    const int advance = widget->fontMetrics().horizontalAdvance(text);
    if (advance > TextRoom(widget))
      return "\"" + text.toStdString() + "\" needs " + std::to_string(advance) + " px, has " +
             std::to_string(TextRoom(widget));
    for (QWidget* up = widget->parentWidget(); up != nullptr; up = up->parentWidget()) {
      auto* area = qobject_cast<QScrollArea*>(up);
      if (area == nullptr) continue;
      const QRect shown(widget->mapTo(area->viewport(), QPoint(0, 0)), widget->size());
      if (shown.left() < 0 || shown.right() >= area->viewport()->width())
        return "\"" + text.toStdString() + "\" spans " + std::to_string(shown.left()) + ".." +
               std::to_string(shown.right()) + " of a view " + std::to_string(area->viewport()->width()) + " wide";
    }
    return {};
  }

};

// "Potenza (W)" over "83", the whole article text, only a field that takes
// typing asks for it, and nothing is cut at the default window size.
TEST_P(MainFormReadabilityTest, EveryTextOfThePanelShowsWholeWithItsCaption) {
  const TAttribControlRec* power = Panel().RecordOf("POTENZA");
  ASSERT_NE(power, nullptr);
  ASSERT_NE(power->Caption, nullptr);
  EXPECT_EQ(power->Caption->text().toStdString(), GetParam().PowerCaption);
  const QString hint = QString::fromStdString(Text(kTypingHint));
  int readOnly = 0;
  for (const TAttribControlRec& record : Panel().Records()) {
    if (record.Edit == nullptr) continue;
    const std::string name = form_->Engine().Tables().Attrib(record.Plan.Attribute).Name;
    SCOPED_TRACE(name);
    EXPECT_FALSE(record.Caption->text().trimmed().isEmpty());
    EXPECT_EQ(Cut(record.Edit, record.Edit->text()), "");
    if (record.Edit->isEnabled()) {
      EXPECT_EQ(record.Edit->toolTip().toStdString(), hint.toStdString());
    } else {
      ++readOnly;
      EXPECT_NE(record.Edit->toolTip().toStdString(), hint.toStdString());
      EXPECT_EQ(record.Edit->toolTip().toStdString(), record.Edit->text().toStdString());
    }
  }
  // Article and length of the module, power and luminous flux.
  EXPECT_GE(readOnly, 4);

  // At 1024 x 700 no caption, value, limit or list text is cut ("min:560 - ma",
  // "Zo 50 aluminium pro"), on any page of any group.
  ASSERT_EQ(form_->size(), QSize(1024, 700));
  int checked = 0;
  for (int g = 0; g < kPanelGroups; ++g) {
    QStackedWidget* pages = Panel().Pages(g);
    if (Panel().GroupPanel(g)->isHidden()) continue;
    for (int p = 0; p < pages->count(); ++p) {
      pages->setCurrentIndex(p);
      Settle();
      QWidget* page = qobject_cast<QScrollArea*>(pages->widget(p))->widget();
      for (QLabel* label : page->findChildren<QLabel*>()) {
        if (label->text().isEmpty() || !label->isVisibleTo(form_.get())) continue;
        EXPECT_EQ(Cut(label, label->text()), "") << "group " << g + 1 << " page " << p + 1;
        ++checked;
      }
      for (QLineEdit* edit : page->findChildren<QLineEdit*>()) {
        if (!edit->isVisibleTo(form_.get())) continue;
        EXPECT_EQ(Cut(edit, edit->text()), "") << edit->objectName().toStdString();
        ++checked;
      }
      for (TAttrCombo* combo : page->findChildren<TAttrCombo*>()) {
        if (!combo->isVisibleTo(form_.get())) continue;
        // Whichever value the user chooses shows whole.
        for (int row = 0; row < combo->count(); ++row)
          EXPECT_EQ(Cut(combo, combo->itemText(row)), "") << combo->objectName().toStdString();
        ++checked;
      }
    }
    pages->setCurrentIndex(0);
  }
  // Every group's title and page names too.
  for (int g = 0; g < kPanelGroups; ++g) {
    if (Panel().GroupPanel(g)->isHidden()) continue;
    EXPECT_EQ(Cut(Panel().GroupTitle(g), Panel().GroupTitle(g)->text()), "");
    QTreeWidget* tree = Panel().Tree(g);
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
      const QString name = tree->topLevelItem(i)->text(0);
      const QRect item = tree->visualItemRect(tree->topLevelItem(i));
      EXPECT_LE(tree->fontMetrics().horizontalAdvance(name), item.width()) << name.toStdString();
    }
  }
  EXPECT_GT(checked, 20);
  if (const char* folder = std::getenv("ZO_PANEL_SCREENSHOTS")) {
    form_->grab().save(QString(folder) + "/readable-" + GetParam().Name + ".png");
    Panel().grab().save(QString(folder) + "/readable-panel-" + GetParam().Name + ".png");
  }
}

// Article, module length, power and flux are there to be read: their text,
// as drawn, keeps at least 4.5:1 on the greyed field, the contrast WCAG 2
// asks of body text (not #ABABAB on #EFEFEF, about 2:1).
TEST_P(MainFormReadabilityTest, ReadOnlyValuesAreDrawnReadably) {
  int measured = 0;
  for (const TAttribControlRec& record : Panel().Records()) {
    if (record.Edit == nullptr || record.Edit->isEnabled() || record.Edit->text().isEmpty()) continue;
    SCOPED_TRACE(record.Edit->objectName().toStdString() + " " + record.Edit->text().toStdString());
    const QImage picture = record.Edit->grab().toImage();
    // The field is the commonest colour inside the frame; the text's stems its darkest.
    std::map<QRgb, int> colours;
    QRgb darkest = qRgb(255, 255, 255);
    for (int y = 3; y < picture.height() - 3; ++y)
      for (int x = 3; x < picture.width() - 3; ++x) {
        const QRgb pixel = picture.pixel(x, y) | 0xFF000000u;
        ++colours[pixel];
        if (qGray(pixel) < qGray(darkest)) darkest = pixel;
      }
    ASSERT_FALSE(colours.empty());
    const QRgb field = std::max_element(colours.begin(), colours.end(), [](const auto& a, const auto& b) {
                         return a.second < b.second;
                       })->first;
    EXPECT_GE(ContrastRatio(darkest, field), 4.5) << std::hex << darkest << " on " << field;
    ++measured;
  }
  EXPECT_GE(measured, 4);
}

// The code list names the colour ("Matt white", not "084") and its quantity
// column in the user's language; the file still takes the colour's code.
TEST_P(MainFormReadabilityTest, TheCodeListNamesColoursAndQuantityInTheUsersLanguage) {
  QString header, colour, tip;
  int colourRoom = 0, colourWidth = 0;
  std::string fileColour;
  QTimer look;
  look.setSingleShot(true);
  QObject::connect(&look, &QTimer::timeout, [&] {
    auto* dialog = qobject_cast<TPromptDlgColor*>(QApplication::activeModalWidget());
    if (dialog == nullptr) return;
    header = dialog->sgCodiciColore->horizontalHeaderItem(3)->text();
    for (std::size_t row = 0; row < dialog->Rows().size(); ++row) {
      if (dialog->Rows()[row].Code != "ZKS1500") continue;
      colour = dialog->sgCodiciColore->item(static_cast<int>(row), 1)->text();
      colourRoom = dialog->sgCodiciColore->columnWidth(1);
      colourWidth = dialog->sgCodiciColore->fontMetrics().horizontalAdvance(colour);
      tip = dialog->sgCodiciColore->item(static_cast<int>(row), 1)->toolTip();
      fileColour = dialog->Rows()[row].Colour;
    }
    if (const char* folder = std::getenv("ZO_PANEL_SCREENSHOTS"))
      dialog->grab().save(QString(folder) + "/code-list-" + GetParam().Name + ".png");
    dialog->reject();
  });
  look.start(0);
  form_->muExportlistcodesforKalvocsv->trigger();
  EXPECT_EQ(header.toStdString(), Text(kQuantityText));
  EXPECT_NE(header, "Qta");
  EXPECT_EQ(colour.toStdString(), GetParam().MattWhite);
  // The cell keeps three pixels each side of its text.
  EXPECT_GE(colourRoom, colourWidth + 6);
  EXPECT_EQ(tip, "084");
  EXPECT_EQ(fileColour, "084");
}

INSTANTIATE_TEST_SUITE_P(Languages, MainFormReadabilityTest, ::testing::ValuesIn(kLanguages),
                         [](const ::testing::TestParamInfo<TLanguageCase>& info) { return info.param.Name; });

}  // namespace
}  // namespace zo::test
