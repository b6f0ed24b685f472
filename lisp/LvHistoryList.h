#pragma once
// TLvHistoryList: the list of lines that a trace inspector writes its history
// into. A view implements it over its list control; TLvHistoryLines keeps the
// lines in memory.

#include <string>

namespace zo {

class TLvHistoryList {
 public:
  virtual ~TLvHistoryList() = default;
  virtual int Count() const = 0;
  // The line at a 0-based index below Count().
  virtual std::string Line(int index) const = 0;
  virtual void Add(const std::string& line) = 0;
  virtual void SetLine(int index, const std::string& line) = 0;
  virtual void Delete(int index) = 0;
};

}  // namespace zo
