/*
 * Checks the routines that fill list widgets, record a printer's page metrics and compute the
 * height of menu and caption. The tests share no data; the fixture only makes sure an application
 * object exists before widgets are built. Each routine is called directly, and its result is read
 * back from the widget, the device block or the return value.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPrinter>

#include "app/gui/OffscreenApplication.h"
#include "app/gui/ListControls.h"
#include "app/gui/PrinterPage.h"
#include "app/gui/WindowMetrics.h"

namespace zo {
namespace {

class GuiRoutinesTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { test::EnsureOffscreenApplication(); }
};

TEST_F(GuiRoutinesTest, FillListControlReplacesTheItemsOfListsAndCombos) {
  QListWidget list;
  list.addItem("old");
  QComboBox combo;
  combo.addItem("old");
  QLabel label("unchanged");
  const std::vector<std::string> lines = {"first", "sëcond"};
  FillListControl(&list, lines);
  FillListControl(&combo, lines);
  // A widget that is neither list nor combo keeps its text, and a null one is accepted.
  FillListControl(&label, lines);
  FillListControl(nullptr, lines);
  // Has to stop the test on a wrong count, since item(1) returns null for a missing row and is
  // dereferenced next.
  ASSERT_EQ(list.count(), 2);
  EXPECT_EQ(list.item(1)->text(), QString::fromUtf8("sëcond"));
  ASSERT_EQ(combo.count(), 2);
  EXPECT_EQ(combo.itemText(0), "first");
  EXPECT_EQ(label.text(), "unchanged");
}

TEST_F(GuiRoutinesTest, SetPrinterPageRecordsThePageMetrics) {
  QPrinter printer(QPrinter::HighResolution);
  // PDF output lets the page be measured without a real printer; size and orientation are fixed
  // for the A4 check below.
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setPageSize(QPageSize(QPageSize::A4));
  printer.setPageOrientation(QPageLayout::Portrait);

  TGrDeviceBlock device;
  // Without a printer the pixel width stays at its initial 0.
  SetPrinterPage(nullptr, {}, device);
  EXPECT_EQ(device.PrinterPixelsX, 0);

  SetPrinterPage(&printer, {10, 20, 300, 400}, device);
  EXPECT_EQ(device.PrinterDpiX, printer.logicalDpiX());
  EXPECT_GT(device.PrinterPixelsX, 0);
  EXPECT_LE(device.PrinterPixelsX, device.PrinterPhysicalWidth);  // the printable part of the page
  EXPECT_LE(device.PrinterPixelsY, device.PrinterPhysicalHeight);
  // A4 is 210 mm or about 8.27 inches wide, so 1200 dpi would give some 9921 pixels, with a
  // tolerance of 1200 / 72, about 17.
  EXPECT_NEAR(device.PrinterPhysicalWidth, 210.0 / 25.4 * device.PrinterDpiX, device.PrinterDpiX / 72.0);  // A4 within a point
  EXPECT_EQ(device.PrinterPageWidth, device.PrinterPixelsX);
  EXPECT_EQ(device.DeviceClipMaxX, 10 + device.PrinterPixelsX);
  EXPECT_EQ(device.DeviceClipMaxY, 10 + device.PrinterPixelsY);
  EXPECT_EQ(device.PrintableRect.Right, 300);
  EXPECT_EQ(device.PrinterTechnology, 2);
  EXPECT_GT(device.PrinterMillimetresX, 150);
}

// Strictly greater, so the menu and caption must contribute some height beyond the fixed 35.
TEST_F(GuiRoutinesTest, MenuAndCaptionHeightAddsThirtyFivePixels) { EXPECT_GT(MenuAndCaptionHeight(), 35); }

}  // namespace
}  // namespace zo
