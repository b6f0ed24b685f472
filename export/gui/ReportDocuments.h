#pragma once
// A recorded report written as a document of its own: RTF, with every text
// and picture in a frame placed on its page, or XML for a stylesheet to
// present. Both are written whole or not at all (ReplaceFileContents).

#include <string>

#include "export/gui/ReportRecorder.h"

namespace zo {

struct TReportDocumentInfo {
  std::string Title;
  std::string Author;
  std::string Rights;  // XML only
};

// Empty on success, else why the file could not be written.
std::string WriteReportRtf(const TRecordedReport& report, const TReportDocumentInfo& info, const std::string& file);

// The XML document in ISO-8859-1 (other characters as character references)
// with a processing instruction naming the stylesheet.
std::string WriteReportXml(const TRecordedReport& report, const TReportDocumentInfo& info,
                           const std::string& stylesheet, const std::string& file);

}  // namespace zo
