#include "app/splash/PresentLogic.h"

#include <exception>

#include "app/AppGlobals.h"
#include "app/AppSettings.h"
#include "app/EngineLog.h"
#include "app/TokenCutters.h"
#include "app/TokenParsing.h"
#include "app/UserInterface.h"
#include "app/VersionCheck.h"
#include "app/VersionServiceClient.h"
#include "app/modules/Texts.h"
#include "app/splash/UserLogin.h"
#include "platform/IniFile.h"

namespace zo {
namespace {

constexpr int kLoginRefused = 15228;
constexpr int kSetupQuestion = 204143;
constexpr int kNotOpened = 205701;
constexpr int kVersionCheckWait = 204691;
constexpr const char* kVersionCheckWaitText = "Checking for a newer version at";

// The log never carries the password; an empty one stays visible as such.
std::string Masked(const std::string& password) { return password.empty() ? std::string() : "********"; }

bool SharedSetup(const std::string& confCode) {
  std::string code(TrimText(confCode));
  UpperCaseAscii(code);
  return code == "DEFAULT";
}

}  // namespace

TPresentLogic::TPresentLogic(TDataLayer& layer, TAppSettings& settings, std::filesystem::path programFile,
                             TSplashActions& actions)
    : UserApp(VersionCheckUser()),
      Version(ProgramVersion()),
      layer_(layer),
      settings_(settings),
      programFile_(std::move(programFile)),
      actions_(actions) {}

std::string TPresentLogic::VersionCaption(const std::string& caption, const TFileVersion& version) {
  return caption + " " + std::to_string(version.Major) + "." + std::to_string(version.Minor);
}

void TPresentLogic::ReadDataVersion() {
  settings_.VersioneTavrel = TIniFile(settings_.MainIniFile).ReadString("Tavrel", "VersioneTavrel", settings_.VersioneTavrel);
}

TLoginResult TPresentLogic::IngressoSistema() {
  try {
    const TIniFile ini(settings_.MainIniFile);
    const std::string login = ini.ReadString("Tavrel", "Login", "Tavrel");
    const std::string password = ini.ReadString("Tavrel", "Password", "8461");
    const std::int32_t rights = CheckUserLogin(layer_, settings_.DirDati, login, password);
    LogProc("IngressoSistema: " + settings_.DirDati + " " + login + " " + Masked(password) + " " +
            std::to_string(rights));
    if (rights <= 0) {
      ProgramLog().Flush();
      ShowPrompt(login + ": " + TextById(kLoginRefused));
      return TLoginResult::Refused;
    }
    const TVersionServiceEndpoint endpoint = ReadVersionServiceEndpoint(settings_.MainIniFile);
    const QuenluxCheckVersionApplicationSoap service(endpoint);
    const TVersionCheckInput input{programFile_, Version, UserApp, settings_.ConfCode, settings_.VersioneTavrel};
    std::string setupLink;
    std::string dataLink;
    // A host that does not answer holds the start for the whole time-out: the splash says why.
    if (!endpoint.Host.empty()) actions_.ShowStep(VersionCheckStep(endpoint.Host));
    const bool outOfDate = CheckVersionApplication(service, input, setupLink, dataLink);
    actions_.ShowStep({});
    if (outOfDate) OfferSetup(setupLink);
    SetCurrentUser(login, password, rights);
    return TLoginResult::Accepted;
  } catch (const std::exception& error) {
    // The start ends here: the user must learn why, not only the log.
    const std::string message = "Error opening Ini File: " + settings_.MainIniFile + " " + error.what();
    LogProc(message);
    ProgramLog().Flush();
    UserInterface().ShowMessage(message, TMessageKind::Error);
    return TLoginResult::Refused;
  }
}

std::string TPresentLogic::VersionCheckStep(const std::string& host) {
  std::string text = TextById(kVersionCheckWait);
  // An empty text (no table) or "x" + number (a table without it) is no translation.
  if (text.empty() || text == "x" + std::to_string(kVersionCheckWait)) text = kVersionCheckWaitText;
  return text + " " + host + "...";
}

void TPresentLogic::OfferSetup(const std::string& setupLink) {
  // Only a web address goes to the desktop: the service must not be able to
  // make the program run a local file or another kind of handler.
  if (!IsWebLink(setupLink)) {
    LogProc("CheckVersionApplication - setup link ignored: " + setupLink);
    return;
  }
  if (!actions_.AskYesNo("Setup dowloand", TextById(kSetupQuestion) + "\n" + setupLink)) return;
  if (!actions_.OpenLink(setupLink)) {
    // Nothing was downloaded: the user learns where the setup is, and the program stays.
    UserInterface().ShowMessage(TextById(kNotOpened) + " \"" + setupLink + "\".", TMessageKind::Plain);
    return;
  }
  if (!SharedSetup(settings_.ConfCode)) actions_.RequestTerminate();
}

}  // namespace zo
