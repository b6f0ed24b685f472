#pragma once
// Exceptions of the rule interpreter. Everything raised while a rule runs
// derives from ELispException, so the evaluation entries can tell the
// interpreter's own conditions from foreign ones (reported as "Errore Interno").

#include <new>
#include <stdexcept>
#include <string>

namespace zo {

class TLvCell;

class ELispException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// An error of the rule language, carrying the offending cell (may be none).
class ELispError : public ELispException {
 public:
  explicit ELispError(const std::string& message, TLvCell* cell = nullptr)
      : ELispException(message), cell_(cell) {}
  TLvCell* Cell() const { return cell_; }

 private:
  TLvCell* cell_;
};

// quit and exit: an error of the rule language that no built-in may absorb.
class ELispQuit : public ELispError {
 public:
  using ELispError::ELispError;
};

// Conditions that the arithmetic and the bounds checks detect (integer
// overflow, values out of range, a runaway recursion). The evaluation
// entries report them as "Errore di eccezione".
class ELispFault : public ELispException {
 public:
  using ELispException::ELispException;
};

class ELispRangeError : public ELispFault {
 public:
  ELispRangeError() : ELispFault("Range check error") {}
};

class ELispIntOverflow : public ELispFault {
 public:
  ELispIntOverflow() : ELispFault("Integer overflow") {}
};

class ELispStackOverflow : public ELispFault {
 public:
  ELispStackOverflow() : ELispFault("Stack overflow") {}
};

// Memory ran out while the rule ran (see TLvMemoryReserve); std::bad_alloc
// is taken alike.
class ELispOutOfMemory : public ELispFault {
 public:
  ELispOutOfMemory() : ELispFault("Out of memory") {}
};

// A runaway rule (a stack overflow, memory run out) or quit/exit: built-ins
// that absorb the failures of their arguments let these through, and a
// nested evaluation entry leaves them to the outer one, so they end the
// whole form at once and are reported once.
inline bool EndsEvaluation(const std::exception& error) {
  return dynamic_cast<const ELispStackOverflow*>(&error) != nullptr ||
         dynamic_cast<const ELispOutOfMemory*>(&error) != nullptr ||
         dynamic_cast<const std::bad_alloc*>(&error) != nullptr ||
         dynamic_cast<const ELispQuit*>(&error) != nullptr;
}

// Floating-point faults are reported with their own message.
class ELispFloatFault : public ELispFault {
 public:
  using ELispFault::ELispFault;
  static ELispFloatFault ZeroDivide() { return ELispFloatFault("Floating point division by zero"); }
  static ELispFloatFault InvalidOperation() { return ELispFloatFault("Invalid floating point operation"); }
  static ELispFloatFault Overflow() { return ELispFloatFault("Floating point overflow"); }
};

// A built-in reached for an argument that the call does not supply; reported
// as "Errore Interno".
class ELispMissingArgument : public ELispFault {
 public:
  ELispMissingArgument() : ELispFault("Missing argument") {}
};

}  // namespace zo
