/*
 * Gives each settings test its own registry, program folder and working folder under one temporary
 * root, so a loader can read and write them without touching the real ones. The registry helpers
 * open a fresh store on each call and therefore see what the code under test has saved. Install
 * must come before a load that is meant to succeed.
 */
#pragma once
// A workstation for settings tests: a private registry folder, a program
// folder, a working folder holding "Qx_Conf.ini", and the current folder and
// the environment restored afterwards.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "RecordingUserInterface.h"
#include "ScopedEnv.h"
#include "TempFolder.h"
#include "app/AppSettings.h"
#include "app/EnvironmentBlock.h"
#include "platform/RegistryStore.h"

namespace zo::test {

class SettingsFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    savedFolder_ = std::filesystem::current_path();
    std::filesystem::create_directories(programFolder());
    std::filesystem::create_directories(workingFolder());
  }
  // Loading the global settings moves the current folder into the temporary tree, so it is set
  // back before root_ is destroyed.
  void TearDown() override { std::filesystem::current_path(savedFolder_); }

  std::filesystem::path programFolder() const { return root_.path() / "bin"; }
  std::filesystem::path workingFolder() const { return root_.path() / "work"; }
  std::filesystem::path programFile() const { return programFolder() / "zo-configurator"; }
  std::filesystem::path mainIni() const { return workingFolder() / "Qx_Conf.ini"; }

  static void SetRegistry(TRegistryScope scope, const std::string& key, const std::string& name,
                          const std::string& value) {
    TRegistryStore store(TRegistryStore::DefaultFolder(), scope);
    store.WriteString(key, name, value);
    // A failed ASSERT leaves this helper only; the calling test runs on.
    ASSERT_TRUE(store.Save());
  }
  static std::string Registry(TRegistryScope scope, const std::string& key, const std::string& name) {
    // The marker tells an absent value from an empty one.
    return TRegistryStore(TRegistryStore::DefaultFolder(), scope).ReadString(key, name).value_or("<missing>");
  }

  // Installs the working folder in the registry and writes the main INI file.
  void Install(const std::string& iniText) {
    SetRegistry(TRegistryScope::User, "\\SOFTWARE\\MarbelEngineering\\Qx_Conf", "Working",
                workingFolder().string() + "/");
    // The temporary stream closes at the end of the statement, so the text is on disk on return;
    // binary mode keeps "\r\n" as given.
    std::ofstream(mainIni(), std::ios::binary) << iniText;
  }

  static std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }

  TempFolder root_;
  // Declared after root_, whose path it needs.
  ScopedEnv registryFolder_{"ZO_REGISTRY_FOLDER", (root_.path() / "registry").c_str()};
  RecordingUserInterface userInterface_;
  TAppSettings settings_;
  TEnvironmentBlock environment_;

 private:
  std::filesystem::path savedFolder_;
};

}  // namespace zo::test
