#include "GuiApplication.h"

#include <gtest/gtest.h>

#include <memory>

namespace zo::test {
namespace {

class GuiEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    // Offscreen unless told otherwise: the X11 platform's keyboard library
    // trips the sanitizer's string checks.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    application = std::make_unique<QApplication>(argc, argv);
  }
  void TearDown() override { application.reset(); }

  int argc = 1;
  char name[18] = "zo-lisp-gui-tests";
  char* argv[2] = {name, nullptr};
  std::unique_ptr<QApplication> application;
};

GuiEnvironment* const environment =
    static_cast<GuiEnvironment*>(::testing::AddGlobalTestEnvironment(new GuiEnvironment));

}  // namespace

QApplication& GuiApplication() { return *environment->application; }

}  // namespace zo::test
