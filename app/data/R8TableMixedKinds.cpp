// SQLite keeps a value that does not convert to its column's affinity as it
// is given ('abc' or bytes in an INTEGER column, bytes in a TEXT one), and
// its driver reads every value by the column's type: a text or bytes in a
// numeric column as NULL, bytes in a text one as the text X'..', a real in
// an INTEGER column cut to an integer, none of them with a warning. Two such
// keys would read alike, and a key search or an edit would take one row for
// another. A key column holding one is held by the values' own kinds and
// compared as the server compares them. The first column of an index tells
// at the cost of a seek, asked in a statement the open runs anyway; a scan
// of any other would make every open of a typed table slower, and so would
// one for a real among integers, which has no place of its own in the index.

#include <algorithm>
#include <optional>
#include <set>

#include "app/data/R8Table.h"
#include "app/data/SqliteAffinity.h"
#include "app/data/TableAccess.h"
#include "app/data/TextCase.h"
#include "platform/OdbcConnection.h"

namespace zo {
namespace {

// The affinities that take values of other kinds only as given; nullopt for
// those that keep every value's kind anyway.
std::optional<TSqliteAffinity> TypedAffinityOf(const std::string& typeName) {
  const TSqliteAffinity affinity = SqliteAffinityOf(typeName);
  if (affinity == TSqliteAffinity::Blob || affinity == TSqliteAffinity::Numeric) return std::nullopt;
  return affinity;
}

// Whether any row holds a value of another storage class than the
// affinity's (as SQL). An index orders NULL, numbers, texts, then bytes: ''
// stays a text beside a numeric affinity, so texts and bytes lie at or after
// it; bytes lie at or after X''. A number never stays one in a text column.
std::string ForeignValueTest(const std::string& table, const std::string& column, TSqliteAffinity affinity) {
  const char* bound = affinity == TSqliteAffinity::Text ? " >= X'')" : " >= '')";
  return "EXISTS (SELECT 1 FROM " + table + " WHERE " + column + bound;
}

}  // namespace

std::vector<TR8Table::TKeyKindCheck> TR8Table::KeyKindChecks(const std::vector<TFieldDef>& defs,
                                                             const std::vector<TOdbcColumnEntry>& schemaColumns) const {
  std::set<std::string> leading;
  for (const TIndexDef& index : IndexDefs()) {
    std::vector<std::string> names;
    Cmdb_SplitFieldList(index.fields, names);
    if (!names.empty()) leading.insert(UpperCase(names.front()));
  }
  std::vector<TKeyKindCheck> checks;
  if (leading.empty()) return checks;
  const std::string primary = UpperCase(PrimaryIndexFields());
  for (std::size_t i = 0; i < defs.size(); ++i) {
    const TFieldDef& def = defs[i];
    const std::string name = UpperCase(def.name);
    if (!leading.contains(name) || HoldsValuesOfAnyKind(def.type) || def.type == TFieldType::AutoInc) continue;
    const auto entry = std::ranges::find_if(
        schemaColumns, [&name](const TOdbcColumnEntry& column) { return UpperCase(column.name) == name; });
    if (entry == schemaColumns.end()) continue;
    const std::string typeName = UpperCase(entry->typeName);
    // The key "INTEGER PRIMARY KEY" is the row's number: an integer always.
    if (typeName == "INTEGER" && primary == name) continue;
    const std::optional<TSqliteAffinity> affinity = TypedAffinityOf(typeName);
    if (!affinity) continue;
    // Numeric affinity turns a text that reads as a number into that number,
    // as a column of NUMERIC type does; a text one compares texts by their bytes.
    checks.push_back({i, *affinity == TSqliteAffinity::Text ? TFieldType::Variant : TFieldType::NumericVariant,
                      ForeignValueTest(Dialect().Identifier(PhysicalTableName()), BracketIdentifier(def.name),
                                       *affinity)});
  }
  return checks;
}

}  // namespace zo
