#pragma once
// The engine of the demo family on a fresh demo workspace, started as the
// program starts (without windows), with ZO loaded and re-evaluated.

#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <string>

#include "TempFolder.h"
#include "config/LdsLookups.h"
#include "config/ReevaluateConfiguration.h"
#include "platform/FilePath.h"
#include "tools/common/HeadlessEngine.h"
#include "ui/model/ConfigDocument.h"
#include "ui/model/ProductReload.h"
#include "tools/zo-demo/DemoWorkspace.h"

namespace zo::test {

class DemoEngineFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("ODBCINI", (folder_.path() / "odbc.ini").c_str(), 1);
    CreateDemoWorkspace(Work(), std::nullopt);
    ASSERT_TRUE(headless_.Start(Work()));
    LoadZo();
  }
  // The start-up works in the working folder, which goes with the test.
  void TearDown() override { std::filesystem::current_path(startFolder_); }

  void LoadZo() {
    ASSERT_TRUE(headless_.Load("ZO", 0));
    ReevaluateConfiguration(Engine());
  }

  TConfigEngine& Engine() { return headless_.Engine(); }
  // The product as freshly loaded, where an opening starts.
  TProductReload Reload(TModuleCheckLists& modules) {
    return [this, &modules] {
      return ReloadOpenProduct(Engine(), modules, WithTrailingSlash(AppSettings().DefaultComposizioni));
    };
  }
  std::filesystem::path Work() const { return folder_.path() / "work"; }

  // A value set as a click sets it: stored, then the configuration re-evaluated.
  void Set(const std::string& attribute, const std::string& value) {
    ASSERT_TRUE(SetAttribValue(Engine(), FindAttrib(Engine().Tables(), attribute), value))
        << attribute << "=" << value;
    ReevaluateConfiguration(Engine());
  }

  const std::filesystem::path startFolder_ = std::filesystem::current_path();
  TempFolder folder_;
  tools::THeadlessEngine headless_{"zo-ui-model-test"};
};

}  // namespace zo::test
