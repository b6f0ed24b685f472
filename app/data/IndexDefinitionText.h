#pragma once
// The text of DB_TABLES.TAB_Indexes: a table's index definitions in INI
// form, one line per entry:
//   [General] / IndexesCount=n / (empty line)
//   per index i: [Indexi] / IndexName= / ColumnsCount=m / Columnj Name=<field> ASC|DES /
//   Unique=0|1 / Primary=0|1 / Descending=0|1 / IndexFieldNames=<fields ;-separated> / (empty line)
// An index whose columns could not all be matched is written only up to its
// column lines.

#include <string>
#include <vector>

namespace zo {

struct TIndexDescription {
  std::string name;
  std::vector<std::string> columns;  // each with its " ASC" or " DES" suffix
  bool complete = true;              // false: the lines after the columns are left out
  bool unique = false;
  bool primary = false;
  bool descending = false;
  std::string fieldNames;
};

std::vector<std::string> IndexDefinitionLines(const std::vector<TIndexDescription>& indexes);
// Reads the text back; sections and keys compare without case and the first
// of two equal entries wins. Missing values read as empty or 0.
std::vector<TIndexDescription> ParseIndexDefinitionLines(const std::vector<std::string>& lines);

// Lines joined with CR LF after each line (the stored form), and split back
// (CR LF or LF).
std::string JoinLines(const std::vector<std::string>& lines);
std::vector<std::string> SplitLines(const std::string& text);

// The column name without its " ASC" or " DES" suffix (compared in upper
// case), trimmed; descending is set for " DES".
std::string ColumnWithoutDirection(const std::string& column, bool& descending);

}  // namespace zo
