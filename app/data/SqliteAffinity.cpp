/*
 * Searches the type name for fragments in a fixed order, and the first hit decides: VARCHAR(20)
 * gives Text, but FLOATING POINT gives Integer through the INT in POINT.
 */
#include "app/data/SqliteAffinity.h"

namespace zo {

TSqliteAffinity SqliteAffinityOf(const std::string& typeName) {
  const auto has = [&typeName](const char* part) { return typeName.find(part) != std::string::npos; };
  if (has("INT")) return TSqliteAffinity::Integer;
  if (has("CHAR") || has("CLOB") || has("TEXT")) return TSqliteAffinity::Text;
  if (typeName.empty() || has("BLOB")) return TSqliteAffinity::Blob;
  if (has("REAL") || has("FLOA") || has("DOUB")) return TSqliteAffinity::Real;
  return TSqliteAffinity::Numeric;
}

}  // namespace zo
