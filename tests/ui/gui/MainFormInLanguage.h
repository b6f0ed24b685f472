#pragma once
// The main form made with the texts of the language a test case names; the
// settings' language is put back after the case.

#include "app/AppSettings.h"
#include "tests/ui/gui/MainFormFixture.h"

namespace zo::test {

// Case: any test case with the settings' language index as its `Lingua`.
template <class Case>
class MainFormInLanguage : public MainFormFixture, public ::testing::WithParamInterface<Case> {
 protected:
  void BeforeForm() override {
    lingua_ = AppSettings().Lingua;
    AppSettings().Lingua = this->GetParam().Lingua;
  }
  void TearDown() override {
    MainFormFixture::TearDown();
    AppSettings().Lingua = lingua_;
  }

 private:
  int lingua_ = 1;
};

}  // namespace zo::test
