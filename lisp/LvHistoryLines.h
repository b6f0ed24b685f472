/*
 * Implements the history list over a deque, whose positions serve as the line indexes, so a
 * deletion moves later lines down by one.
 */
#pragma once
// TLvHistoryLines: a history list that keeps its lines in memory.

#include "lisp/LvHistoryList.h"

#include <deque>
#include <stdexcept>
#include <string>

namespace zo {

class TLvHistoryLines : public TLvHistoryList {
 public:
  int Count() const override { return static_cast<int>(lines_.size()); }
  // A negative index converts to a huge size_t, so at() throws std::out_of_range for it too.
  std::string Line(int index) const override { return lines_.at(static_cast<std::size_t>(index)); }
  void Add(const std::string& line) override { lines_.push_back(line); }
  void SetLine(int index, const std::string& line) override { lines_.at(static_cast<std::size_t>(index)) = line; }
  void Delete(int index) override {
    // erase checks nothing itself, unlike at(); with no lines, every index throws here.
    if (index < 0 || index >= Count()) throw std::out_of_range("no history line " + std::to_string(index));
    lines_.erase(lines_.begin() + index);
  }

  const std::deque<std::string>& Lines() const { return lines_; }

 private:
  std::deque<std::string> lines_;
};

}  // namespace zo
