#pragma once
// What the splash does on its first timer tick, without a window: the
// automatic login with the user and password of the settings file, the
// version check and the offer of the new setup, and the current user. The
// splash form supplies the question, the link opening and the termination.

#include <cstdint>
#include <filesystem>
#include <string>

#include "app/ProgramVersion.h"

namespace zo {

class TDataLayer;
struct TAppSettings;

class TSplashActions {
 public:
  virtual ~TSplashActions() = default;
  // A Yes/No question with the question icon; true for Yes.
  virtual bool AskYesNo(const std::string& caption, const std::string& text) = 0;
  // Hands the web link to the desktop; false when no program of the desktop
  // took it.
  [[nodiscard]] virtual bool OpenLink(const std::string& link) = 0;
  // Ends the program once the start-up is back in the event loop.
  virtual void RequestTerminate() = 0;
  // Says on the splash what the start waits for; an empty text gives the
  // splash its own "Loading..." back.
  virtual void ShowStep(const std::string& text) = 0;
};

enum class TLoginResult { Accepted, Refused };

class TPresentLogic {
 public:
  TPresentLogic(TDataLayer& layer, TAppSettings& settings, std::filesystem::path programFile,
                TSplashActions& actions);

  // "Configurator - version" and the like, followed by " major.minor".
  static std::string VersionCaption(const std::string& caption, const TFileVersion& version);

  // The form's creation: "VersioneTavrel" of section "Tavrel" into the
  // settings (unchanged when the key is missing).
  void ReadDataVersion();

  // The login. Refused: the prompt (or, for a failure, the error) has been
  // shown and the current user is not set; the start-up must end. Accepted:
  // the current user is set. While the version service is asked the splash
  // names its host.
  TLoginResult IngressoSistema();

  // "Checking for a newer version at " + host + "...", in the user's language
  // when the text tables have it.
  static std::string VersionCheckStep(const std::string& host);

  // The account sent to the version service; the running account by default.
  std::string UserApp;
  TFileVersion Version;

 private:
  void OfferSetup(const std::string& setupLink);

  TDataLayer& layer_;
  TAppSettings& settings_;
  std::filesystem::path programFile_;
  TSplashActions& actions_;
};

}  // namespace zo
