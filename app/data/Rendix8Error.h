#pragma once
// The error of the table-access routines: key-value conversions and
// table-information records. It carries a code (1001 a wrapped failure, 1002
// a table-information record that could not be bound, 1003 an unsupported
// value type), a number given by the raiser, the routine that raised it and,
// when it wraps another failure, that failure.

#include <exception>
#include <stdexcept>
#include <string>

namespace zo {

class ERendix8Error : public std::runtime_error {
 public:
  ERendix8Error(const std::string& message, std::exception_ptr owned, int value, int code, std::string routineName)
      : std::runtime_error(message), owned_(std::move(owned)), value_(value), code_(code),
        routineName_(std::move(routineName)) {}

  int Code() const { return code_; }
  int Value() const { return value_; }
  const std::string& RoutineName() const { return routineName_; }
  // The wrapped failure, or null.
  const std::exception_ptr& Owned() const { return owned_; }

 private:
  std::exception_ptr owned_;
  int value_;
  int code_;
  std::string routineName_;
};

}  // namespace zo
