#pragma once
// SQLite's affinity of a column by its declared type, by the rules SQLite
// applies in turn: "INT", then "CHAR"/"CLOB"/"TEXT", then "BLOB" or no type,
// then "REAL"/"FLOA"/"DOUB", else numeric.

#include <string>

namespace zo {

enum class TSqliteAffinity { Integer, Text, Blob, Real, Numeric };

// `typeName` in upper case, as the catalogue reports it.
TSqliteAffinity SqliteAffinityOf(const std::string& typeName);

}  // namespace zo
