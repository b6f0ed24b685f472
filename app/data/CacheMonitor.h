#pragma once
// The cache monitor of the data layer: it knows the workstation ("COMPUTER_
// USER", at most 100 characters) and when it was created. Nothing in this
// program asks it to check caches yet.

#include <string>

#include "platform/DateTime.h"

namespace zo {

class TCacheMonitor {
 public:
  TCacheMonitor(const std::string& computerName, const std::string& userName);

  const std::string& WorkstationId() const { return workstationId_; }
  TDateTime Created() const { return created_; }

 private:
  std::string workstationId_;
  TDateTime created_;
};

}  // namespace zo
