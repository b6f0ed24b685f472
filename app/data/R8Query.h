#pragma once
// The result of one SQL statement copied whole into memory, to be browsed,
// searched and sorted without the server. The statement is upper-cased
// before it runs; a one-row probe learns the result's columns first.
// Statements that return no rows (UPDATE, INSERT, DELETE ...) run exactly
// once and leave the query open without fields. Nothing is written back.

#include <memory>
#include <string>
#include <vector>

#include "platform/MemTable.h"
#include "platform/OdbcStatement.h"

namespace zo {

class TDataLayer;
class TOdbcConnection;

class TR8Query : public TMemTable {
 public:
  explicit TR8Query(TDataLayer& layer, std::string name = {});
  ~TR8Query() override;

  // The database alias; changing it on an open query closes it, binds the
  // alias's connection and opens it again.
  const std::string& DatabaseName() const { return databaseName_; }
  void SetDatabaseName(const std::string& alias);
  TOdbcConnection* Connection() const { return connection_; }
  void SetConnection(TOdbcConnection* connection) { connection_ = connection; }

  // The statement as lines; assigning the same text again changes nothing.
  const std::vector<std::string>& SQL() const { return sql_; }
  void SetSQL(const std::vector<std::string>& lines);
  // The lines, each followed by a line break.
  std::string SQLText() const;

  // Runs the upper-cased statement on the ODBC statement only; the memory
  // table stays closed and the caller reads OEQueryData.
  void OpenDirect();
  TOdbcStatement* OEQueryData() const { return statement_.get(); }

  bool HasBlob() const { return hasBlob_; }

 protected:
  void DoBeforeOpen() override;
  void DoAfterOpen() override;
  void DoAfterClose() override;

 private:
  // Runs a statement on a fresh ODBC statement.
  void Run(const std::string& text);
  // Runs the statement with the columns whose values the driver reads
  // without their UTC offsets or 'infinity' as texts, as the probe's columns
  // tell; false where it reads none or that run fails.
  bool RunReadingTexts(const std::string& working);
  // The name itself, or with "_1", "_2" ... when a field has it already.
  std::string DistinctFieldName(const std::string& name) const;

  TDataLayer& layer_;
  std::string databaseName_;
  std::vector<std::string> sql_;
  TOdbcConnection* connection_ = nullptr;
  std::unique_ptr<TOdbcStatement> statement_;
  bool hasBlob_ = false;
  bool returnsRows_ = false;
  std::vector<bool> textColumns_;  // by column: read as text by RunReadingTexts
};

}  // namespace zo
