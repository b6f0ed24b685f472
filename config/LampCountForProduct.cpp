/*
 * Finds a product and a lamp in one database and works out how many of that lamp the product
 * takes. GetLampCountForProduct picks the connection and table set by its flag, drops empty codes
 * and resolves the lamp, then FindProduct tries looser and looser matches through TProductQueries.
 * The lamp id comes first because the product search prefers products paired with it. The count is
 * read from the product's pair with that lamp, else from its first pair, else it stays 1. An
 * exception ends in the default result.
 */
#include "config/LampCountForProduct.h"

#include <algorithm>
#include <climits>
#include <exception>
#include <functional>
#include <optional>

#include "app/EngineLog.h"
#include "app/data/DataLayer.h"
#include "app/data/TextCase.h"
#include "platform/OdbcConnection.h"
#include "platform/OdbcStatement.h"

namespace zo {
namespace {

// One database's alias and table names, so that the same queries serve both databases. The queries
// spell the column names once, so both table sets must share them.
struct TProductTables {
  const char* Alias;
  const char* Products;
  const char* Lamps;
  const char* Pairs;
};

constexpr TProductTables kNetworkTables{kAliasNetwork, "PRODOTTI", "LAMPADE", "PRODLAMP"};
constexpr TProductTables kUserTables{kAliasUser, "FOUTPROD", "FOUTLAMP", "FOUTPLAM"};

// Ignores case. An empty prefix matches any text, so callers must not pass an empty code.
bool BeginsWith(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && UpperCase(text.substr(0, prefix.size())) == UpperCase(prefix);
}

// The queries over one database's product, lamp and pair tables; every
// value goes in as a parameter.
class TProductQueries {
 public:
  TProductQueries(TOdbcConnection& connection, const TProductTables& tables)
      : connection_(connection),
        products_(Name(tables.Products)),
        lamps_(Name(tables.Lamps)),
        pairs_(Name(tables.Pairs)) {}

  // The id of the usable product (Stato not 4) of exactly that code.
  std::optional<std::int64_t> ExactProduct(const std::string& code) {
    return FirstInteger("SELECT " + Name("Prodotto id") + " FROM " + products_ + " WHERE " + Name("Codice prodotto") +
                            " = ? AND " + Usable(),
                        {code});
  }

  // The first usable product from the code on, in code order, whose code
  // begins with it and that passes the test.
  std::optional<std::int64_t> FirstProductFrom(const std::string& code,
                                               const std::function<bool(std::int64_t)>& accept) {
    // The scan starts at the code itself, so an exact match can be returned too. The rows come in
    // code order, so the first code without the prefix ends it. The test may run its own query on
    // the same connection while this statement is still open.
    TOdbcStatement statement(connection_);
    statement.Execute("SELECT " + Name("Prodotto id") + ", " + Name("Codice prodotto") + " FROM " + products_ +
                          " WHERE " + Name("Codice prodotto") + " >= ? AND " + Usable() + " ORDER BY " +
                          Name("Codice prodotto"),
                      {code});
    while (statement.Fetch()) {
      if (!BeginsWith(statement.Value(1).AsString(), code)) break;
      const std::int64_t id = statement.Value(0).AsInteger();
      if (accept(id)) return id;
    }
    return std::nullopt;
  }

  std::optional<std::int64_t> LampId(std::string_view lamp) {
    if (lamp.empty()) return std::nullopt;
    return FirstInteger("SELECT " + Name("Id") + " FROM " + lamps_ + " WHERE " + Name("Lampada") + " = ?",
                        {std::string(lamp)});
  }

  // A pair with an empty count still exists, as PairCount then gives 0 and not none.
  bool PairExists(std::int64_t product, std::optional<std::int64_t> lamp) {
    return lamp && PairCount(product, *lamp).has_value();
  }

  // "Numero lampade" of the pair; none when the pair is missing, 0 for an empty count.
  std::optional<std::int64_t> PairCount(std::int64_t product, std::int64_t lamp) {
    return FirstInteger("SELECT " + Name("Numero lampade") + " FROM " + pairs_ + " WHERE " + Name("Prodotto id") +
                            " = ? AND " + Name("Lampada id") + " = ?",
                        {product, lamp});
  }

  // The count of the product's first pair; none when it has no pairs.
  std::optional<std::int64_t> FirstPairCount(std::int64_t product) {
    return FirstInteger("SELECT " + Name("Numero lampade") + " FROM " + pairs_ + " WHERE " + Name("Prodotto id") +
                            " = ? ORDER BY " + Name("Lampada id"),
                        {product});
  }

 private:
  // Names such as "Prodotto id" contain a space, so they all go through the dialect.
  std::string Name(std::string_view name) const { return connection_.Dialect().Identifier(name); }
  // NULL is tested apart because NULL <> 4 is not true in SQL, and products with an empty Stato
  // would be lost.
  std::string Usable() const { return "(" + Name("Stato") + " IS NULL OR " + Name("Stato") + " <> 4)"; }

  // Keeps a missing row (none) apart from a NULL value (0); PairExists and the choice of the count
  // rely on that difference.
  std::optional<std::int64_t> FirstInteger(const std::string& sql, const std::vector<TVariant>& parameters) {
    TOdbcStatement statement(connection_);
    statement.Execute(sql, parameters);
    if (!statement.Fetch()) return std::nullopt;
    return statement.Value(0).IsNull() ? 0 : statement.Value(0).AsInteger();
  }

  // Must stay declared before the table names: members are initialised in this order, and Name()
  // already uses the connection in the constructor.
  TOdbcConnection& connection_;
  std::string products_, lamps_, pairs_;
};

// The base code of the first line: six characters when it names a variant
// (".Y", ".S", ".R", ".I", ".M", ".N"), else four.
std::string BaseCode(const std::string& first) {
  // For example "AB12.Y7" gives "AB12.Y" and "AB123" gives "AB12". The variant is found at any
  // position, but only in upper case.
  for (const char* variant : {".Y", ".S", ".R", ".I", ".M", ".N"})
    if (first.find(variant) != std::string::npos) return first.substr(0, 6);
  return first.substr(0, 4);
}

// Three passes, ending at the first hit: exact combinations, then code by code a product paired
// with the lamp, then the first product beginning with a code. The first and last passes ask for
// no pair, so the product returned may have none with this lamp.
std::optional<std::int64_t> FindProduct(TProductQueries& queries, std::vector<std::string> codes,
                                        std::string_view lampCode, std::optional<std::int64_t> lampId) {
  for (const std::string& candidate : BuildCodeCombinations(codes, lampCode))
    if (const auto product = queries.ExactProduct(candidate)) return product;
  if (!codes.empty()) {
    // The list is a copy, so the base code can join it at the end, to be tried after the given
    // codes.
    const std::string base = BaseCode(codes.front());
    if (std::find(codes.begin(), codes.end(), base) == codes.end()) codes.push_back(base);
  }
  for (const std::string& code : codes) {
    const auto exact = queries.ExactProduct(code);
    if (exact && queries.PairExists(*exact, lampId)) return exact;
    // Without a lamp no pair can match, so the prefix scan would be wasted; the last pass decides.
    if (!lampId) continue;
    const auto paired = queries.FirstProductFrom(code, [&](std::int64_t id) { return queries.PairExists(id, lampId); });
    if (paired) return paired;
  }
  for (const std::string& code : codes)
    if (const auto product = queries.FirstProductFrom(code, [](std::int64_t) { return true; })) return product;
  return std::nullopt;
}

}  // namespace

// With the codes A, B and the lamp L there are three lines: size 4 is skipped, size 3 gives six
// texts from A+B+L to L+B+A, size 2 gives six from A+B to L+B.
std::vector<std::string> BuildCodeCombinations(const std::vector<std::string>& codeList, std::string_view lampCode) {
  std::vector<std::string> lines = codeList;
  if (!lampCode.empty() && std::find(lines.begin(), lines.end(), lampCode) == lines.end())
    lines.emplace_back(lampCode);
  std::vector<std::string> combinations;
  std::vector<std::size_t> chosen;
  // Depth-first over the positions not yet chosen: list order at every level.
  const std::function<void(std::size_t)> arrange = [&](std::size_t size) {
    if (chosen.size() == size) {
      std::string joined = lines[chosen.front()];
      for (std::size_t k = 1; k < chosen.size(); ++k) joined += "+" + lines[chosen[k]];
      // The positions differ, but two lines may hold the same text, so equal results are dropped
      // here.
      if (std::find(combinations.begin(), combinations.end(), joined) == combinations.end())
        combinations.push_back(joined);
      return;
    }
    for (std::size_t k = 0; k < lines.size(); ++k) {
      if (std::find(chosen.begin(), chosen.end(), k) != chosen.end()) continue;
      chosen.push_back(k);
      arrange(size);
      chosen.pop_back();
    }
  };
  for (const std::size_t size : {4, 3, 2})
    if (lines.size() >= size) arrange(size);
  return combinations;
}

TLampCount GetLampCountForProduct(TDataLayer& layer, const std::vector<std::string>& codeList,
                                  std::string_view lampCode, int databaseFlag) {
  TLampCount count;
  TOdbcConnection* connection = layer.ConnectionOf(databaseFlag == 1 ? kNetworkTables.Alias : kUserTables.Alias);
  if (connection == nullptr) return count;
  // An empty code would match the first usable product in the prefix scan, so none may reach
  // FindProduct.
  std::vector<std::string> codes;
  for (const std::string& code : codeList)
    if (!code.empty()) codes.push_back(code);
  try {
    TProductQueries queries(*connection, databaseFlag == 1 ? kNetworkTables : kUserTables);
    const std::optional<std::int64_t> lampId = queries.LampId(lampCode);
    const std::optional<std::int64_t> product = FindProduct(queries, codes, lampCode, lampId);
    // Set before the lamp test, so that a missing lamp still tells whether the product was found.
    count.ProductFound = product.has_value();
    if (!lampId) {
      count.Result = kLampNotFound;
      return count;
    }
    count.LampFound = true;
    // Stays 1, and still counts as read, when there is no product or the product has no pairs.
    std::int64_t lamps = 1;
    if (product) {
      // The pair with this lamp decides even when its count is 0; the first pair is asked only
      // when that one is missing.
      if (const auto pair = queries.PairCount(*product, *lampId)) {
        lamps = *pair;
      } else if (const auto first = queries.FirstPairCount(*product)) {
        lamps = *first;
      }
    }
    if (lamps <= 0) {
      count.Result = kLampCountNotPositive;
      return count;
    }
    count.Result = kLampCountRead;
    // Limited before the cast: 3000000000 becomes 2147483647.
    count.Count = static_cast<std::int32_t>(std::min<std::int64_t>(lamps, INT32_MAX));
  } catch (const std::exception& error) {
    LogProc(std::string("GetLampCountForProduct: ") + error.what());
    // Also clears flags set before the exception.
    count = TLampCount{};
  }
  return count;
}

}  // namespace zo
