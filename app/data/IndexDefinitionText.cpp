/*
 * Turns index descriptions into INI lines and back, and converts such lines to and from one stored
 * text. Writing goes through IndexDefinitionLines and then JoinLines, reading through SplitLines
 * and then ParseIndexDefinitionLines. The parser first gathers every section into a map and only
 * then builds the descriptions from the counts, so the order of the sections in the text does not
 * matter.
 */
#include "app/data/IndexDefinitionText.h"

#include <map>

#include "app/data/TextCase.h"

namespace zo {
namespace {

std::string Trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Text that is empty, no number or out of range gives 0, so a missing count means no entries; stoi
// stops at the first character that is no digit, so "2x" gives 2.
int ToInteger(const std::string& text) {
  try {
    return std::stoi(text);
  } catch (const std::exception&) {
    return 0;
  }
}

}  // namespace

std::vector<std::string> IndexDefinitionLines(const std::vector<TIndexDescription>& indexes) {
  std::vector<std::string> lines = {"[General]", "IndexesCount=" + std::to_string(indexes.size()), ""};
  for (std::size_t i = 0; i < indexes.size(); ++i) {
    const TIndexDescription& index = indexes[i];
    lines.push_back("[Index" + std::to_string(i) + "]");
    lines.push_back("IndexName=" + index.name);
    lines.push_back("ColumnsCount=" + std::to_string(index.columns.size()));
    for (std::size_t j = 0; j < index.columns.size(); ++j)
      lines.push_back("Column" + std::to_string(j) + "Name=" + index.columns[j]);
    // The complete flag itself is not written: an index cut short here reads back with complete
    // true, its flags false and fieldNames empty.
    if (index.complete) {
      lines.push_back(std::string("Unique=") + (index.unique ? "1" : "0"));
      lines.push_back(std::string("Primary=") + (index.primary ? "1" : "0"));
      lines.push_back(std::string("Descending=") + (index.descending ? "1" : "0"));
      lines.push_back("IndexFieldNames=" + index.fieldNames);
    }
    lines.push_back("");
  }
  return lines;
}

std::vector<TIndexDescription> ParseIndexDefinitionLines(const std::vector<std::string>& lines) {
  std::map<std::string, std::map<std::string, std::string>> sections;
  // Stays valid while sections are added, because a std::map does not move its elements. Entries
  // before the first section header are dropped while it is null.
  std::map<std::string, std::string>* section = nullptr;
  for (const std::string& raw : lines) {
    const std::string line = Trimmed(raw);
    if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
      section = &sections[UpperCase(line.substr(1, line.size() - 2))];
    } else if (section && line.find('=') != std::string::npos) {
      // Only the first "=" divides key from value, so a value may itself contain "=".
      const auto equals = line.find('=');
      section->emplace(UpperCase(Trimmed(line.substr(0, equals))), Trimmed(line.substr(equals + 1)));
    }
  }
  auto value = [&sections](const std::string& name, const std::string& key) {
    const auto found = sections.find(UpperCase(name));
    if (found == sections.end()) return std::string();
    const auto entry = found->second.find(UpperCase(key));
    return entry == found->second.end() ? std::string() : entry->second;
  };
  std::vector<TIndexDescription> indexes;
  const int count = ToInteger(value("General", "IndexesCount"));
  // The count decides, not the sections present: with IndexesCount=2, [Index2] is ignored, and a
  // missing [Index1] still yields an empty description.
  for (int i = 0; i < count; ++i) {
    const std::string name = "Index" + std::to_string(i);
    TIndexDescription index;
    index.name = value(name, "IndexName");
    const int columns = ToInteger(value(name, "ColumnsCount"));
    for (int j = 0; j < columns; ++j) index.columns.push_back(value(name, "Column" + std::to_string(j) + "Name"));
    index.unique = value(name, "Unique") == "1";
    index.primary = value(name, "Primary") == "1";
    index.descending = value(name, "Descending") == "1";
    index.fieldNames = value(name, "IndexFieldNames");
    indexes.push_back(std::move(index));
  }
  return indexes;
}

std::string JoinLines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    // Steps past the line feed. "a\r\n\r\nb" gives "a", "" and "b", while a line feed at the very
    // end adds no empty line, so the result of JoinLines splits back into the same lines.
    start = end + 1;
  }
  return lines;
}

std::string ColumnWithoutDirection(const std::string& column, bool& descending) {
  descending = false;
  std::string name = column;
  // The length check keeps size() - 4 from wrapping round on short names. "Code DES" has 8
  // characters: the last 4 match, "Code" is left and descending is set. The suffix must end the
  // text, since blanks are trimmed only afterwards.
  if (name.size() >= 4) {
    const std::string suffix = UpperCase(name.substr(name.size() - 4));
    if (suffix == " ASC" || suffix == " DES") {
      descending = suffix == " DES";
      name.resize(name.size() - 4);
    }
  }
  return Trimmed(name);
}

}  // namespace zo
