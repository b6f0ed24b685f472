// zo-textfile write lamps|bodies FILE
// zo-textfile print lamps|bodies FILE
//
// Writes and reads the catalogue text files "LAMPADE" (lamps) and "CORPI"
// (bodies) of the descriptor folder.
//
//   write  reads standard input, one entry a line: the code and its
//          descriptions in Italian, English, German, French and Spanish,
//          separated by tabs (missing ones are empty); a line that is empty or
//          begins with "/*" is kept as a comment. Texts are UTF-8 and must be
//          CP1252 characters from the blank on, without tabs. FILE gets the
//          fixed-column lines, scrambled, each ended by CR LF.
//   print  writes the lines of FILE unscrambled, as UTF-8, one a line.
//
// Exit code 0; 1 when FILE cannot be read or written, or a text cannot be
// stored (the line number on standard error); 2 for wrong arguments.

#include <fstream>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "config/CatalogueTextFiles.h"
#include "platform/Cp1252.h"

namespace zo {
namespace {

constexpr const char* kUsage = "usage: zo-textfile write|print lamps|bodies FILE\n";

TFiveTexts Descriptions(std::string_view rest) {
  TFiveTexts texts;
  for (std::string& text : texts) {
    const std::size_t tab = rest.find('\t');
    text = std::string(rest.substr(0, tab));
    rest = tab == std::string_view::npos ? std::string_view() : rest.substr(tab + 1);
  }
  return texts;
}

int Write(TCatalogueTextKind kind, const std::string& file) {
  std::vector<std::string> lines;
  for (std::string line; std::getline(std::cin, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line.starts_with("/*")) {
      lines.push_back(Utf8ToCp1252(line));
      continue;
    }
    const std::size_t tab = line.find('\t');
    const std::string code = line.substr(0, tab);
    const TFiveTexts texts =
        Descriptions(tab == std::string::npos ? std::string_view() : std::string_view(line).substr(tab + 1));
    lines.push_back(kind == TCatalogueTextKind::Lamps ? FormatLampLine(code, texts) : FormatBodyLine(code, texts));
  }
  for (std::size_t i = 0; i < lines.size(); ++i) {
    std::string probe = lines[i];
    if (!ScrambleCatalogueLine(CatalogueTextKey(kind), static_cast<std::int32_t>(i + 1), probe)) {
      std::cerr << "zo-textfile: line " << i + 1 << " holds a character that cannot be stored\n";
      return 1;
    }
  }
  if (!WriteCatalogueTextFile(file, kind, lines)) {
    std::cerr << "zo-textfile: cannot write " << file << "\n";
    return 1;
  }
  return 0;
}

int Print(TCatalogueTextKind kind, const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    std::cerr << "zo-textfile: cannot read " << file << "\n";
    return 1;
  }
  std::string line;
  for (std::int32_t number = 1; std::getline(in, line); ++number) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    UnscrambleCatalogueLine(CatalogueTextKey(kind), number, line);
    std::cout << Cp1252ToUtf8(line) << "\n";
  }
  return 0;
}

}  // namespace
}  // namespace zo

int main(int argc, char** argv) {
  using zo::TCatalogueTextKind;
  const std::string_view command = argc == 4 ? argv[1] : "";
  const std::string_view kind = argc == 4 ? argv[2] : "";
  if ((command != "write" && command != "print") || (kind != "lamps" && kind != "bodies")) {
    std::cerr << zo::kUsage;
    return 2;
  }
  const TCatalogueTextKind which = kind == "lamps" ? TCatalogueTextKind::Lamps : TCatalogueTextKind::Bodies;
  return command == "write" ? zo::Write(which, argv[3]) : zo::Print(which, argv[3]);
}
