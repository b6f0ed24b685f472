#include "app/splash/PresentLogic.h"

#include <exception>

#include "app/AppGlobals.h"
#include "app/AppSettings.h"
#include "app/EngineLog.h"
#include "app/TokenCutters.h"
#include "app/TokenParsing.h"
#include "app/VersionCheck.h"
#include "app/VersionServiceClient.h"
#include "app/modules/Texts.h"
#include "app/splash/UserLogin.h"
#include "platform/IniFile.h"

namespace zo {
namespace {

constexpr int kLoginRefused = 15228;
constexpr int kSetupQuestion = 204143;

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
    const QuenluxCheckVersionApplicationSoap service(ReadVersionServiceEndpoint(settings_.MainIniFile));
    const TVersionCheckInput input{programFile_, Version, UserApp, settings_.ConfCode, settings_.VersioneTavrel};
    std::string setupLink;
    std::string dataLink;
    if (CheckVersionApplication(service, input, setupLink, dataLink)) OfferSetup(setupLink);
    SetCurrentUser(login, password, rights);
    return TLoginResult::Accepted;
  } catch (const std::exception& error) {
    LogProc("Error opening Ini File: " + settings_.MainIniFile + " " + error.what());
    return TLoginResult::Refused;
  }
}

void TPresentLogic::OfferSetup(const std::string& setupLink) {
  // Only a web address goes to the desktop: the service must not be able to
  // make the program run a local file or another kind of handler.
  if (!IsWebLink(setupLink)) {
    LogProc("CheckVersionApplication - setup link ignored: " + setupLink);
    return;
  }
  if (!actions_.AskYesNo("Setup dowloand", TextById(kSetupQuestion) + "\n" + setupLink)) return;
  actions_.OpenLink(setupLink);
  if (!SharedSetup(settings_.ConfCode)) actions_.RequestTerminate();
}

}  // namespace zo
