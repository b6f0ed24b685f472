#include "app/data/R8Query.h"

#include <algorithm>
#include <optional>

#include "app/data/DataLayer.h"
#include "app/data/IndexDefinitionText.h"
#include "app/data/ServerFieldDefs.h"
#include "app/data/TextCase.h"
#include "platform/FilePath.h"
#include "platform/OdbcConnection.h"
#include "platform/SqlDialect.h"

namespace zo {
namespace {

// Statements that return rows start with SELECT (or WITH ... SELECT).
bool ReturnsRows(const std::string& upperText) {
  const std::size_t start = upperText.find_first_not_of(" \t(");
  if (start == std::string::npos) return false;
  return upperText.compare(start, 7, "SELECT ") == 0 || upperText.compare(start, 5, "WITH ") == 0;
}

// A date-time read as its text: an instant with its offset, a local time or
// date, or an endless end; a date before year 1 is none, as the driver reads it.
TVariant DateTimeOfText(const TVariant& read) {
  if (read.Type() != TVarType::String) return read;
  const std::optional<TDateTime> value = ParseDateTimeText(read.String());
  return value ? TVariant(*value) : TVariant();
}

}  // namespace

TR8Query::TR8Query(TDataLayer& layer, std::string name) : TMemTable(std::move(name)), layer_(layer) {}

TR8Query::~TR8Query() {
  try {
    Close();
  } catch (...) {
    // A close handler failing must not stop the query from going away.
  }
}

void TR8Query::SetDatabaseName(const std::string& alias) {
  const bool reopen = Active();
  Close();
  databaseName_ = alias;
  if (TOdbcConnection* connection = layer_.ConnectionOf(alias)) connection_ = connection;
  if (reopen) Open();
}

void TR8Query::SetSQL(const std::vector<std::string>& lines) {
  if (lines != sql_) sql_ = lines;
}

std::string TR8Query::SQLText() const { return JoinLines(sql_); }

void TR8Query::Run(const std::string& text) {
  if (!connection_) throw std::runtime_error("no connection");
  statement_ = std::make_unique<TOdbcStatement>(*connection_);
  statement_->Execute(text);
}

void TR8Query::OpenDirect() {
  const std::string text = UpperCase(SQLText());
  SetSQL(SplitLines(text));
  Run(text);
}

void TR8Query::DoBeforeOpen() {
  const bool controlsWereEnabled = !ControlsDisabled();
  if (controlsWereEnabled) DisableControls();
  struct TRestore {
    TR8Query& query;
    bool enable;
    ~TRestore() {
      if (enable) query.EnableControls();
    }
  } restore{*this, controlsWereEnabled};

  const std::string text = UpperCase(SQLText());
  SetSQL(SplitLines(text));
  // Comments go before the line breaks become blanks, so that a comment line
  // does not swallow the statement after it.
  std::string working = TSqlDialect::WithoutComments(text);
  std::replace(working.begin(), working.end(), '\r', ' ');
  std::replace(working.begin(), working.end(), '\n', ' ');
  returnsRows_ = ReturnsRows(working);
  hasBlob_ = false;
  ClearFieldDefs();
  AllowOpenWithoutFields(!returnsRows_);

  if (!returnsRows_) {
    // Run once: a statement that changes data is never probed or repeated.
    try {
      Run(working);
    } catch (const std::exception&) {
      DatabaseError("Invalid query");
    }
    TMemTable::DoBeforeOpen();
    return;
  }

  bool opened = false;
  for (const std::string& attempt : {connection_ ? connection_->Dialect().FirstRowOf(working) : working, working}) {
    try {
      Run(attempt);
      for (const TOdbcColumnInfo& column : statement_->Columns()) {
        TFieldDef def = FieldDefOfColumn(column);
        def.name = DistinctFieldName(def.name);
        hasBlob_ |= IsBlobFieldType(def.type);
        AddFieldDef(def);
      }
      opened = true;
      break;
    } catch (const std::exception&) {
      ClearFieldDefs();
      hasBlob_ = false;
    }
  }
  if (!opened) DatabaseError("Invalid query");
  if (!RunReadingTexts(working)) {
    try {
      Run(text);
    } catch (const std::exception& error) {
      DatabaseError(error.what());
    }
  }
  TMemTable::DoBeforeOpen();
}

bool TR8Query::RunReadingTexts(const std::string& working) {
  textColumns_.clear();
  if (!connection_) return false;
  const TSqlDialect& dialect = connection_->Dialect();
  std::vector<std::pair<std::string, bool>> columns;
  for (const TOdbcColumnInfo& column : statement_->Columns())
    columns.emplace_back(column.name, dialect.ReadsDateTimeAsText(column.typeName));
  const std::string texts = dialect.ReadingAsTexts(working, columns);
  if (texts == working) return false;
  try {
    Run(texts);
  } catch (const std::exception&) {
    return false;  // run as written
  }
  for (const auto& [name, asText] : columns) textColumns_.push_back(asText);
  return true;
}

std::string TR8Query::DistinctFieldName(const std::string& name) const {
  auto taken = [this](const std::string& candidate) {
    return std::any_of(FieldDefs().begin(), FieldDefs().end(),
                       [&](const TFieldDef& def) { return EqualsIgnoringCase(def.name, candidate); });
  };
  if (!taken(name)) return name;
  for (int n = 1;; ++n)
    if (const std::string candidate = name + "_" + std::to_string(n); !taken(candidate)) return candidate;
}

void TR8Query::DoAfterOpen() {
  // The rows are copied here; the AfterOpen event does not fire.
  if (!statement_ || !returnsRows_) return;
  const bool controlsWereEnabled = !ControlsDisabled();
  if (controlsWereEnabled) DisableControls();
  if (layer_.statusText) layer_.statusText("");
  // Fields were made from the columns in their order (names of columns
  // alike made distinct), so column i fills field i.
  std::vector<int> fieldOfColumn;
  for (std::size_t i = 0; i < statement_->Columns().size(); ++i)
    fieldOfColumn.push_back(static_cast<int>(i) < FieldCount() ? static_cast<int>(i) : -1);
  try {
    while (statement_->Fetch()) {
      try {
        Append();
        std::vector<TVariant>& row = statement_->Row();
        for (std::size_t i = 0; i < row.size(); ++i) {
          if (i < textColumns_.size() && textColumns_[i]) row[i] = DateTimeOfText(row[i]);
          if (fieldOfColumn[i] >= 0) Fields(fieldOfColumn[i]).SetValue(std::move(row[i]));
        }
        Post();
      } catch (const std::exception&) {
        Cancel();
      }
    }
  } catch (const std::exception& error) {
    // A result cut off by the server is no result: the query closes.
    if (controlsWereEnabled) EnableControls();
    const std::string message = error.what();
    Close();
    DatabaseError(message);
  }
  First();
  if (controlsWereEnabled) EnableControls();
}

void TR8Query::DoAfterClose() {
  statement_.reset();
  TMemTable::DoAfterClose();
}

}  // namespace zo
