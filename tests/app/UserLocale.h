#pragma once
// The process as the GUI toolkit leaves it for a user of a given locale: a
// QCoreApplication exists and the C locale follows the environment, so
// LC_NUMERIC gives "," (Italian) or the two-byte "٫" (Pashto) as decimal
// mark. Everything is put back when the object goes.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <clocale>
#include <memory>
#include <string>

#include "ScopedEnv.h"

namespace zo::test {

class UserLocale {
 public:
  explicit UserLocale(const char* locale)
      : savedLocale_(std::setlocale(LC_ALL, nullptr)), environment_("LC_ALL", locale) {
    application_ = std::make_unique<QCoreApplication>(argc_, argv_);
    // The toolkit calls this only at its first start in a process; every test needs it.
    std::setlocale(LC_ALL, "");
  }
  ~UserLocale() {
    application_.reset();
    std::setlocale(LC_ALL, savedLocale_.c_str());
  }
  UserLocale(const UserLocale&) = delete;
  UserLocale& operator=(const UserLocale&) = delete;

  // The decimal mark the C library now uses.
  static std::string DecimalPoint() { return std::localeconv()->decimal_point; }

 private:
  std::string savedLocale_;
  ScopedEnv environment_;
  int argc_ = 1;
  char name_[16] = "zo_app_tests";
  char* argv_[2] = {name_, nullptr};
  std::unique_ptr<QCoreApplication> application_;
};

// The locales the tests run under, with the decimal mark each one gives.
struct LocaleCase {
  const char* Name;
  const char* DecimalPoint;
};
inline constexpr LocaleCase kUserLocales[] = {{"C.UTF-8", "."}, {"it_IT.UTF-8", ","}, {"ps_AF.UTF-8", "\u066B"}};

inline std::string LocaleCaseName(const ::testing::TestParamInfo<LocaleCase>& info) {
  std::string name = info.param.Name;
  return name.substr(0, name.find('.'));
}

}  // namespace zo::test
