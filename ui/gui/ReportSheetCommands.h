#pragma once
// The view commands that prepare the two report sheets of the live
// configuration and show them in their preview pages: the system sheet
// (111) from the part list and the configuration summary, the assembly
// sheet (112) with the global view drawn for the page.

#include <QImage>
#include <QWidget>
#include <string>
#include <vector>

namespace zo {

class TConfigEngine;
class TOJO;
class TReportPreviewPage;

// The preview page of a report tab, made the first time a sheet is shown
// (its printer loads the print system) and put at the top of the tab.
TReportPreviewPage& PreviewPageOf(QWidget* tab, TReportPreviewPage*& page, const char* name);

// The preview at 70 %, then fitted to the page width.
void PrepareSystemSheet(TConfigEngine& engine, const std::vector<std::string>& summary, const QImage& picture,
                        TReportPreviewPage& page);

// The preview keeps its zoom and is fitted to the page width.
void PrepareAssemblySheet(TConfigEngine& engine, TOJO& globalScene, const QImage& picture, TReportPreviewPage& page);

}  // namespace zo
