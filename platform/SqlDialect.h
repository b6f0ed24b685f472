#pragma once
// The differences between the SQL engines the program talks to. Statements
// are composed once in the common form and rendered here: row limits, quoted
// identifiers, literals of every kind, identity columns. Text literals always
// have their quotes doubled, so no value ever reaches the server raw.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/DateTime.h"
#include "platform/FieldType.h"
#include "platform/TextCompare.h"
#include "platform/Variant.h"

namespace zo {

enum class TSqlEngine { SQLite, PostgreSQL, SqlServer, Access, Other };

class TSqlDialect {
 public:
  TSqlDialect() = default;
  // quote: the driver's identifier quote character ("\"", "`", "[" ...);
  // empty or blank when the driver has none.
  TSqlDialect(TSqlEngine engine, std::string quote);

  // The engine of a DBMS name as the driver reports it ("SQLite",
  // "PostgreSQL", "Microsoft SQL Server", "ACCESS").
  static TSqlEngine EngineOfDbms(std::string_view dbmsName);

  TSqlEngine Engine() const { return engine_; }

  // "SELECT * FROM " table [" where " condition] [" ORDER BY " order], at
  // most `limit` rows when limit > 0: "TOP n" for SQL Server and Access,
  // "LIMIT n" elsewhere.
  std::string Select(std::string_view table, std::string_view condition = {}, int limit = 0,
                     std::string_view order = {}) const;
  // The same, locking the rows it reads for the running transaction without
  // waiting for another session's lock (where the engine locks rows).
  std::string SelectForUpdate(std::string_view table, std::string_view condition, int limit) const;
  // A statement written by hand, limited to its first row to learn its
  // columns: "TOP 1" after the first "DISTINCT " or "SELECT " where the engine
  // takes TOP, " LIMIT 1" appended elsewhere; unchanged when it already
  // limits its rows.
  std::string FirstRowOf(std::string_view statement) const;
  // The statement with each comment ("-- " to the end of the line, "/* */")
  // replaced by a blank; quoted texts and names are kept as they are.
  static std::string WithoutComments(std::string_view statement);
  // Whether a failure reports a row or table held by another session.
  static bool IsLockConflict(std::string_view sqlState, std::string_view message);

  // The identifier between the driver's quote characters, inner quotes doubled.
  std::string QuoteIdentifier(std::string_view name) const;
  // A column or table name as it goes into SQL: unchanged when it is a plain
  // identifier (letters, digits, "_", "$", not starting with a digit), quoted
  // otherwise, so a blank in a name never splits it.
  std::string Identifier(std::string_view name) const;

  // 'text' with every inner quote doubled.
  static std::string QuoteString(std::string_view text);
  std::string BooleanLiteral(bool value) const;
  std::string DateTimeLiteral(TDateTime value) const;
  // Every digit the double needs to be read back as itself.
  static std::string FloatLiteral(double value);
  // Bytes as the engine writes a binary value (X'00FF', '\x00ff'::bytea, 0x00FF).
  std::string BinaryLiteral(std::string_view bytes) const;
  // The literal of a value: numbers plain with "." as decimal point, booleans
  // and date-times in the engine's form, texts quoted, binaries as bytes,
  // Null as NULL.
  std::string Literal(const TVariant& value) const;
  // The literal of a value of a field of the given type: a date or a time of
  // day without the part the column does not hold, as SQLite, which compares
  // the texts it stores, holds its values; a float cast to REAL.
  std::string Literal(const TVariant& value, TFieldType type) const;

  // The condition that a date, time or time-stamp column (as it goes into
  // SQL) lies between two values as memory holds them: on SQLite by the
  // date, time or instant its text stands for, to the millisecond, in
  // whatever form it was written ('2024-03-05 10:16:00.5' or '...00.500');
  // elsewhere as the server compares its values, to the microsecond (on
  // PostgreSQL a value with a UTC offset by the instant it names).
  std::string DateTimeBetween(std::string_view column, const TVariant& low, const TVariant& high,
                              TFieldType type) const;
  // The condition that a column (as it goes into SQL) compares with a value
  // by `op` ("=", "<", ">") as memory compares them: a date or time on
  // SQLite by the value its text stands for, to the millisecond.
  std::string Compare(std::string_view column, std::string_view op, const TVariant& value, TFieldType type) const;
  // An ORDER BY term putting a column (as it goes into SQL) in memory's
  // order: Null first (last when descending), a date or time on SQLite by
  // the value its text stands for.
  std::string OrderTerm(std::string_view column, TFieldType type, bool descending) const;

  // Which texts the engine's case-insensitive collation holds equal: SQLite's
  // NOCASE folds the ASCII letters only; PostgreSQL's zo_nocase is the ICU
  // root collation at strength 2; the collations the schemas use on the
  // other engines fold the accented capitals of the Latin alphabets.
  TTextCase TextCase() const {
    return engine_ == TSqlEngine::SQLite       ? TTextCase::Ascii
           : engine_ == TSqlEngine::PostgreSQL ? TTextCase::Unicode
                                               : TTextCase::Latin;
  }

  // Whether the engine's driver reads a floating value as fewer digits than
  // the server holds (SQLite's gives 15): values apart on the server may then
  // read alike in memory.
  bool ReadsFloatsRounded() const { return engine_ == TSqlEngine::SQLite; }
  // A select-list expression reading a floating column (as it goes into SQL)
  // with every digit the server holds, where the driver reads it rounded: a
  // REAL as text of 21 significant digits, which reads back as that very
  // double; any other value, NULL too, as it stands.
  std::string ExactFloatColumn(std::string_view column) const;
  // A select-list expression reading a SQLite column whose values are of any
  // kind (as it goes into SQL), whose driver would type them all by the first
  // row: each value's text after a letter for the kind it is stored as, "i"
  // integer, "r" real (every digit), "t" text, "b" bytes (in hexadecimal);
  // NULL as NULL.
  static std::string KindTaggedColumn(std::string_view column);
  // Whether the driver reads a column of this type (as it names it) as a
  // local time only, without the UTC offset that tells apart the two passes
  // of an hour repeated: PostgreSQL's time stamps with a zone.
  bool ReadsLocalTimeOnly(std::string_view typeName) const {
    return engine_ == TSqlEngine::PostgreSQL && typeName == "timestamptz";
  }
  // Whether the driver reads the 'infinity' and '-infinity' of a column of
  // this type as other dates or none: PostgreSQL's dates and time stamps.
  bool ReadsEndlessAsOtherDates(std::string_view typeName) const {
    return engine_ == TSqlEngine::PostgreSQL && (typeName == "timestamptz" || typeName == "date" ||
                                                 typeName == "timestamp" || typeName == "timestamp without time zone");
  }
  // Whether a column of this type is read as its text, for either reason.
  bool ReadsDateTimeAsText(std::string_view typeName) const {
    return ReadsLocalTimeOnly(typeName) || ReadsEndlessAsOtherDates(typeName);
  }
  // Whether the server holds 'infinity' and '-infinity' among date-times.
  bool HoldsEndlessDates() const { return engine_ == TSqlEngine::PostgreSQL; }
  // A select-list expression reading such a column (as it goes into SQL) as
  // its text: the local time and offset, which ParseZonedDateTime reads, or
  // 'infinity'.
  static std::string ZonedColumn(std::string_view column) { return "CAST(" + std::string(column) + " AS TEXT)"; }
  // A statement reading the result of `statement`, whose columns are named
  // in order, each marked true read through ZonedColumn; the statement itself
  // when none is marked or a name is empty or repeated (no column to name).
  std::string ReadingAsTexts(std::string_view statement,
                             const std::vector<std::pair<std::string, bool>>& columns) const;
  // The value a text read through KindTaggedColumn stands for.
  static TVariant KindTaggedValue(const TVariant& read);

  // Column type of a server-generated integer key.
  std::string IdentityColumnType() const;
  // Whether a catalogue type name marks a server-generated column
  // ("COUNTER", "INT IDENTITY", "SERIAL" ...).
  static bool IsIdentityTypeName(std::string_view typeName);
  // A statement returning the identity value of the last insert on the
  // connection.
  std::string LastIdentityQuery() const;
  // A statement whose one row tells which database a connection reaches (its
  // columns but the last) and which definitions the table's columns have
  // (the last): another database, or a column dropped and added again, gives
  // another row. Empty where the engine has none.
  std::string SourceIdentityQuery(std::string_view table) const;

 private:
  TSqlEngine engine_ = TSqlEngine::Other;
  std::string openQuote_ = "\"";
  std::string closeQuote_ = "\"";
};

}  // namespace zo
