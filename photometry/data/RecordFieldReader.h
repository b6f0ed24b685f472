#pragma once
// Reads the fields of a data set's current row into a record, one after the
// other, until the first field the data set lacks: the record readers of the
// lamp and product tables stop there and keep what they have read.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/DateTime.h"

namespace zo {

class TField;
class TMemTable;

class TRecordFieldReader {
 public:
  explicit TRecordFieldReader(const TMemTable& dataSet) : dataSet_(dataSet) {}

  // Each reads the named field into `target` and answers true; false, with
  // the target untouched, once a field was missing (this one or an earlier
  // one). Texts are cut to `maxLength` characters. A value that does not
  // convert raises (std::exception).
  bool Text(std::string_view name, std::size_t maxLength, std::string& target);
  bool Integer(std::string_view name, std::int32_t& target);
  bool Real(std::string_view name, double& target);
  bool Single(std::string_view name, float& target);
  bool Date(std::string_view name, TDateTime& target);

  bool Complete() const { return !stopped_; }

 private:
  const TField* Next(std::string_view name);

  const TMemTable& dataSet_;
  bool stopped_ = false;
};

}  // namespace zo
