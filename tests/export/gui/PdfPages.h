#pragma once
// A PDF file read back as poppler's tools see it: the text of each page in
// the order it was written (the layout mode loses the blanks around a
// slash), and a page as a picture.

#include <QImage>
#include <QString>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace zo::test {

inline std::vector<std::string> PdfPageTexts(const std::filesystem::path& pdf) {
  const std::filesystem::path text = pdf.string() + ".txt";
  const std::string command = "pdftotext -raw '" + pdf.string() + "' '" + text.string() + "'";
  if (std::system(command.c_str()) != 0) return {};
  std::ifstream in(text, std::ios::binary);
  std::stringstream all;
  all << in.rdbuf();
  std::vector<std::string> pages;
  std::string page;
  std::istringstream stream(all.str());
  while (std::getline(stream, page, '\f')) pages.push_back(page);
  // The text ends with a form feed after the last page.
  if (!pages.empty() && pages.back().find_first_not_of(" \n") == std::string::npos) pages.pop_back();
  return pages;
}

// Page `page` (1-based) at `dpi`.
inline QImage PdfPageImage(const std::filesystem::path& pdf, int page, int dpi) {
  const std::string prefix = pdf.string() + "-page";
  const std::string command = "pdftoppm -r " + std::to_string(dpi) + " -f " + std::to_string(page) + " -l " +
                              std::to_string(page) + " -singlefile -png '" + pdf.string() + "' '" + prefix + "'";
  if (std::system(command.c_str()) != 0) return {};
  return QImage(QString::fromStdString(prefix + ".png"));
}

}  // namespace zo::test
