#pragma once
// The run of the configurator after the environment is set up: the data
// modules in their order, the rules' module, the photometric module and the
// main form with its start-up. The program, the tests of the whole window
// and the start-up benchmark drive the same steps.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "app/modules/StartupChain.h"
#include "config/DMConf.h"
#include "lisp/gui/LvQtDialogs.h"
#include "lisp/gui/LvQtMessageLoop.h"

namespace zo {

class TDMFoto;
class TSchedaCatalogo;

class TProgramRun {
 public:
  // document: the configuration document named on the command line, or empty.
  TProgramRun(std::filesystem::path programFile, std::string document);
  ~TProgramRun();
  TProgramRun(const TProgramRun&) = delete;
  TProgramRun& operator=(const TProgramRun&) = delete;

  // The data modules, then the rules' module; Halt when the user was told why.
  TStartupResult CreateDataModules();
  // The photometric module and the main form: the graphics start-up, the
  // run-wide state, then settings and graphics (a second, short graphics
  // trail), the workstation record, the form's own start-up (also without
  // the local database), then the check that the views can have an OpenGL
  // context (prompt 15201 and Halt when not).
  // `created` sees the form before its start-up runs (the program hands it
  // its prompts).
  TStartupResult CreateMainForm(const std::function<void(TSchedaCatalogo&)>& created = {});

  TStartupChain& Startup() { return startup_; }
  TSchedaCatalogo& MainForm() { return *mainForm_; }

 private:
  std::filesystem::path programFile_;
  std::string document_;
  TStartupChain startup_;
  // The rules' dialogs and debugger pause go through the window system and
  // outlive the module whose interpreter holds them.
  TLvQtDialogs ruleDialogs_;
  TLvQtMessageLoop ruleMessageLoop_;
  TDMConf configurationModule_;
  std::unique_ptr<TDMFoto> photometricModule_;
  std::unique_ptr<TSchedaCatalogo> mainForm_;
};

}  // namespace zo
