// The close of the main form as an embedding host sees it: one cancel
// message, whether the run configured a product or not.

#include <gtest/gtest.h>

#include "ScopedEnv.h"
#include "export/RunState.h"
#include "tests/ui/gui/MainFormFixture.h"

namespace zo::test {
namespace {

class RecordingHost : public IHostHandOff {
 public:
  void PostResult(const std::string& path) override { results.push_back(path); }
  void PostCancel() override { ++cancels; }

  std::vector<std::string> results;
  int cancels = 0;
};

class MainFormCloseTest : public MainFormFixture {
 protected:
  void TearDown() override {
    InstallHostHandOff(nullptr);
    MainFormFixture::TearDown();
  }
  // The close keeps the settings in the registry: the test's own.
  const std::string registryFolder_ = (folder_.path() / "registry").string();
  ScopedEnv registry_{"ZO_REGISTRY_FOLDER", registryFolder_.c_str()};
  RecordingHost host_;
};

TEST_F(MainFormCloseTest, TheHostHearsTheCloseOnce) {
  InstallHostHandOff(&host_);
  form_->close();
  Settle();
  EXPECT_EQ(host_.cancels, 1);
  form_->close();
  EXPECT_EQ(host_.cancels, 1) << "a window closed is not closed again";
  EXPECT_TRUE(host_.results.empty());

  // A form whose start-up had no engine closes as well.
  TSchedaCatalogo empty;
  empty.show();
  empty.close();
  EXPECT_EQ(host_.cancels, 2);
}

}  // namespace
}  // namespace zo::test
