/*
 * Turns names, conditions and values into SQL text for the engine given at construction; nothing
 * here talks to a server. The constructor settles the engine and the pair of quote characters, and
 * the methods that depend on them only read them. Table names go through Identifier and values
 * through Literal, which picks the writer for the value's kind, while conditions, order terms and
 * column expressions are pasted in as they come, so callers prepare those first. Compare,
 * DateTimeBetween and OrderTerm build such pieces; on SQLite they wrap dates and times in strftime
 * so that texts written in different forms compare by value.
 */
#include "platform/SqlDialect.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "platform/NumberFormat.h"

namespace zo {
namespace {

// Works byte by byte, so the result is as long as the text and a position found in it holds in the
// original too; FirstRowOf relies on that. The cast to unsigned char is needed because toupper is
// undefined for negative values.
std::string Upper(std::string_view text) {
  std::string result(text);
  for (char& c : result) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return result;
}

bool IsPlainIdentifier(std::string_view name) {
  // The test for an empty name comes first: front() needs a character, and all_of is true of an
  // empty range. An empty name is therefore quoted.
  if (name.empty() || std::isdigit(static_cast<unsigned char>(name.front()))) return false;
  return std::all_of(name.begin(), name.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$';
  });
}

// Searches the original text and never what it has put in, so replacing ' with '' comes to an end.
// `what` must not be empty: it would be found at `start` each time and the loop would not move on.
std::string Replaced(std::string_view text, std::string_view what, std::string_view with) {
  std::string result;
  std::size_t start = 0;
  for (std::size_t pos; (pos = text.find(what, start)) != std::string_view::npos;
       start = pos + what.size()) {
    result.append(text.substr(start, pos - start));
    result.append(with);
  }
  result.append(text.substr(start));
  return result;
}

// A date, time or time stamp (an SQLite expression) in one form of its own
// part, milliseconds included, whatever form its text was written in.
std::string SqliteDateTimeText(const std::string& expression, TFieldType type) {
  // Each format carries its closing quote, comma and blank, so the expression can follow directly.
  // %f writes seconds with three decimals: '2024-03-05 10:16:00.5' becomes '2024-03-05
  // 10:16:00.500'. With every part at a fixed width, the order of the texts is the order of the
  // times.
  const char* const format = type == TFieldType::Date   ? "'%Y-%m-%d', "
                             : type == TFieldType::Time ? "'%H:%M:%f', "
                                                        : "'%Y-%m-%d %H:%M:%f', ";
  return "strftime(" + std::string(format) + expression + ")";
}

}  // namespace

// The driver's quote character goes before the engine's habit. Either bracket stands for the pair,
// and any other character serves at both ends. With none given, Access and SQL Server get brackets
// and the other engines keep the double quotes the members start with.
TSqlDialect::TSqlDialect(TSqlEngine engine, std::string quote) : engine_(engine) {
  if (quote == "[" || quote == "]") {
    openQuote_ = "[";
    closeQuote_ = "]";
  } else if (!quote.empty() && quote != " ") {
    openQuote_ = closeQuote_ = quote;
  } else if (engine == TSqlEngine::Access || engine == TSqlEngine::SqlServer) {
    openQuote_ = "[";
    closeQuote_ = "]";
  }
}

TSqlEngine TSqlDialect::EngineOfDbms(std::string_view dbmsName) {
  // Looks for a part of the name in any case, so "Microsoft SQL Server" is found by "SQL SERVER".
  // A name with none of these words gives Other, which gets the default forms below.
  const std::string name = Upper(dbmsName);
  if (name.find("SQLITE") != std::string::npos) return TSqlEngine::SQLite;
  if (name.find("POSTGRES") != std::string::npos) return TSqlEngine::PostgreSQL;
  if (name.find("SQL SERVER") != std::string::npos) return TSqlEngine::SqlServer;
  if (name.find("ACCESS") != std::string::npos) return TSqlEngine::Access;
  return TSqlEngine::Other;
}

std::string TSqlDialect::Select(std::string_view table, std::string_view condition, int limit,
                                std::string_view order) const {
  // The two forms of a row limit belong at opposite ends of the statement, TOP before the column
  // list and LIMIT after ORDER BY, so this flag decides both places. A limit of 0 or less writes
  // neither.
  const bool top = limit > 0 && (engine_ == TSqlEngine::SqlServer || engine_ == TSqlEngine::Access);
  std::string sql = top ? "SELECT TOP " + std::to_string(limit) + " * FROM " : "SELECT * FROM ";
  sql += Identifier(table);
  if (!condition.empty()) {
    sql += " where ";
    sql += condition;
  }
  if (!order.empty()) {
    sql += " ORDER BY ";
    sql += order;
  }
  if (limit > 0 && !top) sql += " LIMIT " + std::to_string(limit);
  return sql;
}

std::string TSqlDialect::ExactFloatColumn(std::string_view column) const {
  if (!ReadsFloatsRounded()) return std::string(column);
  // SQLite's printf keeps 16 digits at most without "!", and rounds some
  // 17-digit texts of extreme exponents off by one; 21 read back exactly.
  // Every value comes as text: a driver that types the result by its first
  // row would read the text of a later real as the integer a first one held.
  const std::string name(column);
  // typeof is asked for each row, as a SQLite column may hold values of several kinds. The integer
  // 3 comes as '3', a real with one digit before the point and 20 after it, and a NULL stays NULL
  // through the cast.
  return "CASE WHEN typeof(" + name + ") = 'real' THEN printf('%!.20e', " + name + ") ELSE CAST(" + name +
         " AS TEXT) END";
}

std::string TSqlDialect::KindTaggedColumn(std::string_view column) {
  const std::string name(column);
  // The integer 42 comes as 'i42' and the bytes 00 FF as 'b00FF'. The CASE has no ELSE: the typeof
  // of a NULL is 'null', which matches no branch, and the result is then NULL.
  return "CASE typeof(" + name + ") WHEN 'integer' THEN 'i' || " + name + " WHEN 'real' THEN 'r' || printf('%!.20e', " +
         name + ") WHEN 'text' THEN 't' || " + name + " WHEN 'blob' THEN 'b' || hex(" + name + ") END";
}

// Undoes KindTaggedColumn: the first character picks the kind and the rest is the value. Give it
// only values read through that expression, since an ordinary text such as "total" would lose its
// first letter. A Null, a value that is not a text, an empty text or an unknown letter comes back
// as it is.
TVariant TSqlDialect::KindTaggedValue(const TVariant& read) {
  if (read.Type() != TVarType::String || read.String().empty()) return read;
  const std::string_view text = std::string_view(read.String()).substr(1);
  switch (read.String().front()) {
    case 'i': return TVariant(text).ConvertedTo(TVarType::Integer);
    case 'r': return TVariant(text).ConvertedTo(TVarType::Float);
    case 't': return TVariant(text);
    case 'b': {
      TBlob bytes;
      const auto nibble = [](char c) { return c <= '9' ? c - '0' : c - 'A' + 10; };
      // Two digits make a byte: "4F" gives 4 * 16 + 15 = 79. The nibble formula knows capital
      // letters only, which is what SQLite's hex() writes. A lone "b" leaves no digits and gives
      // an empty blob.
      for (std::size_t i = 0; i + 1 < text.size(); i += 2)
        bytes.push_back(static_cast<std::uint8_t>(nibble(text[i]) * 16 + nibble(text[i + 1])));
      return TVariant(std::move(bytes));
    }
    default: return read;
  }
}

std::string TSqlDialect::SelectForUpdate(std::string_view table, std::string_view condition, int limit) const {
  switch (engine_) {
    // The locking clause can follow the finished statement, after its LIMIT. NOWAIT makes a row
    // held elsewhere fail at once, with the state 55P03 that IsLockConflict knows.
    case TSqlEngine::PostgreSQL: return Select(table, condition, limit) + " FOR UPDATE NOWAIT";
    case TSqlEngine::SqlServer: {
      // SQL Server takes its lock hints right after the table name, before the condition, so they
      // cannot be appended to what Select returns and the statement is put together here.
      std::string sql = "SELECT TOP " + std::to_string(limit) + " * FROM " + Identifier(table) +
                        " WITH (UPDLOCK, ROWLOCK, NOWAIT)";
      if (!condition.empty()) sql += " where " + std::string(condition);
      return sql;
    }
    default: return Select(table, condition, limit);  // locks are taken by the write itself
  }
}

std::string TSqlDialect::FirstRowOf(std::string_view statement) const {
  std::string text(statement);
  const std::string upper = Upper(text);
  if (engine_ == TSqlEngine::SqlServer || engine_ == TSqlEngine::Access) {
    if (upper.find(" TOP ") != std::string::npos) return text;
    // DISTINCT is tried first because TOP has to follow it: "select distinct a from t" becomes
    // "select distinct TOP 1 a from t". The word is found in the capital copy and the insertion
    // made in the original, which keeps its own case.
    for (const char* word : {"DISTINCT ", "SELECT "}) {
      const std::size_t at = upper.find(word);
      if (at != std::string::npos) return text.insert(at + std::char_traits<char>::length(word), "TOP 1 ");
    }
    return text;
  }
  if (upper.find(" LIMIT ") != std::string::npos) return text;
  // For a text of blanks only, find_last_not_of returns npos, and npos + 1 wraps round to 0, so
  // the whole text is erased and nothing is thrown.
  text.erase(text.find_last_not_of(' ') + 1);
  return text + " LIMIT 1";
}

bool TSqlDialect::IsLockConflict(std::string_view sqlState, std::string_view message) {
  // 55P03 lock not available, 40001 serialisation failure, HYT00 lock time-out;
  // SQLite reports a busy database only in its message.
  const std::string text = Upper(message);
  // Either the state or the message is enough, so a conflict reported under a general state is
  // still recognised by its wording. The states are compared exactly, the message in any case.
  return sqlState == "55P03" || sqlState == "40001" || sqlState == "HYT00" ||
         text.find("DATABASE IS LOCKED") != std::string::npos || text.find("LOCK REQUEST TIME") != std::string::npos;
}

std::string TSqlDialect::QuoteIdentifier(std::string_view name) const {
  // Only the closing character needs doubling, since only it could end the name early: with
  // brackets, a[b]c becomes [a[b]]c].
  return openQuote_ + Replaced(name, closeQuote_, closeQuote_ + closeQuote_) + closeQuote_;
}

std::string TSqlDialect::ReadingAsTexts(std::string_view statement,
                                        const std::vector<std::pair<std::string, bool>>& columns) const {
  std::string list;
  bool texts = false;
  for (std::size_t i = 0; i < columns.size(); ++i) {
    const auto& [name, asText] = columns[i];
    const auto same = [&name](const std::pair<std::string, bool>& other) { return other.first == name; };
    // The outer SELECT can reach a column only by its name, so one unnamed or repeated column
    // sends the whole statement back unchanged, even if others are marked. Names are compared
    // exactly, each with those before it.
    if (name.empty() || std::any_of(columns.begin(), columns.begin() + static_cast<std::ptrdiff_t>(i), same))
      return std::string(statement);
    const std::string column = QuoteIdentifier(name);
    // Every column is listed, marked or not, and a cast one takes its own name back through AS, so
    // the result keeps its columns' order and names. With id unmarked and at marked: SELECT "id",
    // CAST("at" AS TEXT) AS "at" FROM (...) AS zo_rows.
    list += (list.empty() ? "SELECT " : ", ") + (asText ? ZonedColumn(column) + " AS " + column : column);
    texts |= asText;
  }
  // A statement's closing semicolon ends no subquery.
  const std::size_t end = statement.find_last_not_of(" \t\r\n;");
  return texts ? list + " FROM (" + std::string(statement.substr(0, end + 1)) + ") AS zo_rows" : std::string(statement);
}

std::string TSqlDialect::Identifier(std::string_view name) const {
  // On PostgreSQL this also decides whether case counts: an unquoted Orders is folded to orders,
  // while a quoted "Order Lines" keeps its capitals.
  return IsPlainIdentifier(name) ? std::string(name) : QuoteIdentifier(name);
}

std::string TSqlDialect::QuoteString(std::string_view text) {
  return "'" + Replaced(text, "'", "''") + "'";
}

std::string TSqlDialect::BooleanLiteral(bool value) const {
  switch (engine_) {
    case TSqlEngine::PostgreSQL: return value ? "TRUE" : "FALSE";
    // Access stores True as -1, so a comparison with 1 would miss it.
    case TSqlEngine::Access: return value ? "-1" : "0";
    default: return value ? "1" : "0";
  }
}

std::string TSqlDialect::DateTimeLiteral(TDateTime value) const {
  const std::string text = FormatIsoDateTime(value);
  switch (engine_) {
    case TSqlEngine::Access: return "#" + text + "#";
    case TSqlEngine::SqlServer: return "{ts '" + text + "'}";
    case TSqlEngine::PostgreSQL:
      // A time stamp read with its instant names that instant, which its
      // local time alone does not in an hour repeated.
      if (value.utcOffset != kNoUtcOffset) return "TIMESTAMPTZ '" + text + FormatUtcOffset(value.utcOffset) + "'";
      return "TIMESTAMP '" + text + "'";
    default: return "'" + text + "'";
  }
}

std::string TSqlDialect::FloatLiteral(double value) {
  // The server then compares the value memory holds, not one rounded to 15
  // digits.
  return FormatShortest(value);
}

std::string TSqlDialect::BinaryLiteral(std::string_view bytes) const {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string hex;
  for (const char byte : bytes) {
    // Without the cast a byte from 0x80 up could be negative where char is signed, and would index
    // before the table. 0xAF gives 10 and 15, so "AF".
    hex += kDigits[static_cast<unsigned char>(byte) >> 4];
    hex += kDigits[static_cast<unsigned char>(byte) & 15];
  }
  switch (engine_) {
    case TSqlEngine::PostgreSQL: return "'\\x" + hex + "'::bytea";
    case TSqlEngine::SqlServer:
    case TSqlEngine::Access: return "0x" + hex;
    default: return "X'" + hex + "'";
  }
}

std::string TSqlDialect::Literal(const TVariant& value, TFieldType type) const {
  // Compared as a float, as the column's "=" compares a bound value, not as
  // a double the column's floats are widened to.
  if (type == TFieldType::Single && value.Type() == TVarType::Float) return "CAST(" + Literal(value) + " AS REAL)";
  // Only a finite date-time for a Date or Time column is cut to its part below; everything else,
  // an infinite date-time included, has the plain literal.
  if (value.Type() != TVarType::DateTime || (type != TFieldType::Date && type != TFieldType::Time) ||
      !std::isfinite(value.AsDateTime().days))
    return Literal(value);
  const std::string stamp = FormatIsoDateTime(value.AsDateTime());
  const bool date = type == TFieldType::Date;
  // In "2024-03-05 10:16:00" the date takes the first 10 characters and the time starts at 11,
  // past the separator.
  const std::string text = date ? stamp.substr(0, 10) : stamp.substr(11);
  switch (engine_) {
    case TSqlEngine::Access: return "#" + text + "#";
    case TSqlEngine::SqlServer: return std::string(date ? "{d '" : "{t '") + text + "'}";
    case TSqlEngine::PostgreSQL: return std::string(date ? "DATE '" : "TIME '") + text + "'";
    default: return "'" + text + "'";
  }
}

std::string TSqlDialect::DateTimeBetween(std::string_view column, const TVariant& low, const TVariant& high,
                                         TFieldType type) const {
  const std::string name(column), lowText = Literal(low, type), highText = Literal(high, type);
  switch (engine_) {
    case TSqlEngine::SQLite: {
      // The column and both bounds pass through the same strftime form, as one side left in its
      // own form would be compared letter by letter. A plain index on the column does not serve
      // such a comparison.
      const auto normal = [type](const std::string& text) { return SqliteDateTimeText(text, type); };
      if (lowText == highText) return normal(name) + " = " + normal(lowText);
      return normal(name) + " BETWEEN " + normal(lowText) + " AND " + normal(highText);
    }
    default: break;
  }
  // Bounds that render alike need one comparison only. The test is on the literals, so it also
  // catches values that differ in a part the column's type does not hold.
  if (lowText == highText) return name + " = " + lowText;
  return name + " >= " + lowText + " AND " + name + " <= " + highText;
}

std::string TSqlDialect::Compare(std::string_view column, std::string_view op, const TVariant& value,
                                 TFieldType type) const {
  // A Null value renders as NULL, and SQL finds no row for which such a comparison is true;
  // looking for nulls takes a condition of its own.
  const std::string name(column), literal = Literal(value, type);
  const std::string sign = " " + std::string(op) + " ";
  if (engine_ == TSqlEngine::SQLite && StorageTypeOf(type) == TVarType::DateTime)
    return SqliteDateTimeText(name, type) + sign + SqliteDateTimeText(literal, type);
  return name + sign + literal;
}

std::string TSqlDialect::OrderTerm(std::string_view column, TFieldType type, bool descending) const {
  std::string term(column);
  if (engine_ == TSqlEngine::SQLite && StorageTypeOf(type) == TVarType::DateTime) term = SqliteDateTimeText(term, type);
  // DESC has to come before the NULLS clause added below; PostgreSQL does not accept them the
  // other way round.
  if (descending) term += " DESC";
  // PostgreSQL alone counts Null as the greatest value.
  if (engine_ == TSqlEngine::PostgreSQL) term += descending ? " NULLS LAST" : " NULLS FIRST";
  return term;
}

std::string TSqlDialect::Literal(const TVariant& value) const {
  switch (value.Type()) {
    case TVarType::Null: return "NULL";
    case TVarType::Boolean: return BooleanLiteral(value.AsBoolean());
    case TVarType::Integer: return std::to_string(value.Integer());
    case TVarType::Float: {
      // In both choices below NaN is tested before the sign: NaN < 0 is false, so it would
      // otherwise come out as positive infinity.
      const double real = value.Float();
      // PostgreSQL reads its non-finite values from their names only; SQLite
      // has no name for them, reads a number beyond the doubles as infinite
      // and holds a NaN as NULL.
      if (engine_ == TSqlEngine::PostgreSQL && !std::isfinite(real))
        return std::isnan(real) ? "'NaN'::float8" : real < 0 ? "'-Infinity'::float8" : "'Infinity'::float8";
      if (engine_ == TSqlEngine::SQLite && !std::isfinite(real))
        return std::isnan(real) ? "NULL" : real < 0 ? "-9e999" : "9e999";
      return FloatLiteral(real);
    }
    case TVarType::DateTime: return DateTimeLiteral(value.AsDateTime());
    case TVarType::String: return QuoteString(value.String());
    case TVarType::Blob: return BinaryLiteral(value.AsString());
  }
  return "NULL";
}

// The text holds the PRIMARY KEY clause as well, so a table definition using it must not declare
// the key again. SQLite accepts AUTOINCREMENT only after exactly INTEGER PRIMARY KEY.
std::string TSqlDialect::IdentityColumnType() const {
  switch (engine_) {
    case TSqlEngine::SQLite: return "INTEGER PRIMARY KEY AUTOINCREMENT";
    case TSqlEngine::PostgreSQL: return "SERIAL PRIMARY KEY";
    case TSqlEngine::SqlServer: return "INT IDENTITY PRIMARY KEY";
    case TSqlEngine::Access: return "COUNTER PRIMARY KEY";
    case TSqlEngine::Other: break;
  }
  return "INTEGER PRIMARY KEY";
}

bool TSqlDialect::IsIdentityTypeName(std::string_view typeName) {
  const std::string name = Upper(typeName);
  // The whole name has to match, in any case: "int identity" counts, a bare "int" does not.
  return name == "COUNTER" || name == "INT IDENTITY" || name == "BIGINT IDENTITY" ||
         name == "SERIAL" || name == "BIGSERIAL" || name == "SMALLSERIAL";
}

// Ask on the connection that made the insert and before its next one. PostgreSQL's lastval()
// raises an error in a session that has not yet drawn a number from a sequence.
std::string TSqlDialect::LastIdentityQuery() const {
  switch (engine_) {
    case TSqlEngine::SQLite: return "SELECT last_insert_rowid()";
    case TSqlEngine::PostgreSQL: return "SELECT lastval()";
    case TSqlEngine::SqlServer: return "SELECT SCOPE_IDENTITY()";
    case TSqlEngine::Access:
    case TSqlEngine::Other: break;
  }
  return "SELECT @@IDENTITY";
}

std::string TSqlDialect::SourceIdentityQuery(std::string_view table) const {
  switch (engine_) {
    // The file of the database, and the version of its schema, which every
    // change of a table's columns counts.
    case TSqlEngine::SQLite:
      // The schema version belongs to the whole database file, so a change to another table gives
      // another row too; `table` plays no part here.
      return "SELECT file, (SELECT schema_version FROM pragma_schema_version) FROM pragma_database_list"
             " WHERE name = 'main'";
    // The server and database, and the table's columns by number: a dropped
    // column keeps its number, so one added again gets a new one.
    case TSqlEngine::PostgreSQL:
      // A table with an integer id and a text name gives "1 id 23 -1,2 name 25 -1" as its last
      // column. attnum > 0 leaves out the system columns. to_regclass takes the name as a text,
      // hence QuoteString, and gives NULL for an unknown table where a cast to regclass would
      // fail.
      return "SELECT current_database(), inet_server_addr(), inet_server_port(), (SELECT string_agg(attnum || ' ' ||"
             " attname || ' ' || atttypid || ' ' || atttypmod, ',' ORDER BY attnum) FROM pg_attribute WHERE attrelid"
             " = to_regclass(" + QuoteString(table) + ") AND attnum > 0)";
    case TSqlEngine::SqlServer:
    case TSqlEngine::Access:
    case TSqlEngine::Other: break;
  }
  return {};
}

std::string TSqlDialect::WithoutComments(std::string_view statement) {
  std::string text;
  for (std::size_t i = 0; i < statement.size();) {
    const char c = statement[i];
    if (c == '\'' || c == '"') {
      // A quoted text or name runs to its closing quote; a doubled quote stays inside.
      std::size_t end = i + 1;
      while (end < statement.size() && statement[end] != c) ++end;
      // Steps past the closing quote; for a quote never closed, `end` is already the size and min
      // keeps it there, so the rest is copied as it is.
      end = std::min(end + 1, statement.size());
      text.append(statement.substr(i, end - i));
      i = end;
    } else if (statement.substr(i, 2) == "--") {
      // Stops at the line break, not after it, so the next round copies it and the lines stay
      // apart.
      i = statement.find('\n', i);
      if (i == std::string_view::npos) i = statement.size();
      text += ' ';
    } else if (statement.substr(i, 2) == "/*") {
      const std::size_t end = statement.find("*/", i + 2);
      i = end == std::string_view::npos ? statement.size() : end + 2;
      text += ' ';
    } else {
      text += c;
      ++i;
    }
  }
  return text;
}

}  // namespace zo
