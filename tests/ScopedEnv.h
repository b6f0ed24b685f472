#pragma once
// Sets (or unsets) an environment variable for the life of the object and
// puts back what was there before, so that no test leaks its environment into
// the tests that run after it in the same process.

#include <cstdlib>
#include <optional>
#include <string>

namespace zo::test {

class ScopedEnv {
 public:
  // nullptr unsets the variable.
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* previous = std::getenv(name)) previous_ = previous;
    Set(value);
  }
  ~ScopedEnv() { Restore(); }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

  void Set(const char* value) const {
    if (value) setenv(name_.c_str(), value, 1);
    else unsetenv(name_.c_str());
  }

 private:
  void Restore() const { Set(previous_ ? previous_->c_str() : nullptr); }

  std::string name_;
  std::optional<std::string> previous_;
};

}  // namespace zo::test
