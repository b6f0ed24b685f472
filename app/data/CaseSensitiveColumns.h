#pragma once
// Which text columns of a table tell case apart, as the server compares each
// by the column's own collation.

#include <string>
#include <vector>

namespace zo {

class TOdbcConnection;

// One flag per column given: true where the server holds 'a' and 'A' apart in
// that column, and true too where the server cannot say (a column whose type
// takes no text, a server that refuses the question): compared exactly, a key
// never matches more rows than the server's own "=" would.
std::vector<bool> CaseSensitiveColumns(TOdbcConnection& connection, const std::string& table,
                                       const std::vector<std::string>& columns);

}  // namespace zo
