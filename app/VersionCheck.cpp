/*
 * Asks the version service for the current program and data versions, compares them with the
 * installed ones and hands back the download links. CheckVersionApplication goes through fixed
 * steps: service error, version numbers, links, program file, comparison. A standard exception
 * from one of them ends in its catch block, which clears the links, logs the reason and answers
 * false.
 */
#include "app/VersionCheck.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <exception>
#include <vector>

#include "app/EngineLog.h"
#include "app/TokenCutters.h"
#include "app/TokenParsing.h"
#include "app/VersionServiceClient.h"

namespace zo {
namespace {

std::string Upper(std::string text) {
  UpperCaseAscii(text);
  return text;
}

// A missing value and one of blanks alone both become empty, so callers need only test for empty.
std::string Trim(const TOptionalText& text) { return text ? std::string(TrimText(*text)) : std::string(); }

// The whole text as a decimal integer, else the reason is raised.
int VersionNumber(const TOptionalText& text, const char* name) {
  const std::string trimmed = Trim(text);
  std::size_t used = 0;
  int value = 0;
  try {
    // stoi stops at the first character that does not fit and reports how far it came: "12a" gives
    // 12 with used at 2 of 3 characters, which the length test below refuses. Text without a
    // number, or a number too large for int, throws instead.
    value = std::stoi(trimmed, &used);
  } catch (const std::exception&) {
    used = 0;
  }
  // Empty text needs its own test, because used and the size are then both 0.
  if (trimmed.empty() || used != trimmed.size())
    throw EVersionServiceError("'" + text.value_or("") + "' in " + name + " is not a valid integer");
  return value;
}

}  // namespace

bool CheckVersionApplication(const QuenluxCheckVersionApplicationSoap& service, const TVersionCheckInput& input,
                             std::string& setupLink, std::string& dataLink) {
  setupLink.clear();
  dataLink.clear();
  try {
    const std::string applicationName = input.ProgramFile.filename().string();
    const CheckVersionResponse response =
        service.CheckUserVersionApplication(applicationName, input.UserApp, input.ConfCode);
    if (response.ErrorCode != 0) {
      LogProc("Error CheckVersionApplication: " + std::to_string(response.ErrorCode) + " - " +
              response.ErrorName.value_or(""));
      return false;
    }
    const int major = VersionNumber(response.MajorVersion, "MajorVersion");
    const int minor = VersionNumber(response.MinorVersion, "MinorVersion");
    const bool shared = Upper(std::string(TrimText(input.ConfCode))) == "DEFAULT";
    if (shared) {
      setupLink = Trim(response.LinkSetupEsterno);
      dataLink = Trim(response.LinkDataEsterno);
    } else {
      setupLink = Trim(response.LinkSetupInterno);
    }
    // One link is enough to go on. Outside the "DEFAULT" set-up dataLink is still empty here, so
    // the set-up link alone decides.
    if (setupLink.empty() && dataLink.empty()) {
      LogProc("Error CheckVersionApplication - PathDownload null");
      return false;
    }
    // With an error_code, exists does not throw for a file system failure but answers false, so
    // the file counts as missing.
    std::error_code error;
    if (!std::filesystem::exists(input.ProgramFile, error)) {
      LogProc("Error CheckVersionApplication - File: " + input.ProgramFile.string() + " not exists");
      setupLink.clear();
      dataLink.clear();
      return false;
    }
    // Each part is compared on its own: a major below the service's, or a
    // minor below its minor, is out of date (13.0 against 12.5 is too).
    const bool olderProgram = input.Version.Major < major || input.Version.Minor < minor;
    // Data versions are compared as text, with no order between them: any difference counts as out
    // of date.
    const bool olderData = shared && input.VersioneTavrel != Trim(response.DataVersion);
    if (olderProgram || olderData) {
      LogProc("CheckVersionApplication - The application: " + applicationName + " is not up to date");
      return true;
    }
    LogProc("CheckVersionApplication - The application: " + applicationName + " is up to date");
    // The links stay filled on this path, so a caller must go by the return value and not by
    // whether they are empty.
    return false;
  } catch (const std::exception& error) {
    setupLink.clear();
    dataLink.clear();
    LogProc(std::string("Error CheckVersionApplication: ") + error.what());
    return false;
  }
}

std::string VersionCheckUser() {
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* found = nullptr;
  // getpwuid_r also returns 0 when there is no entry, hence the test of found. The name lies in
  // buffer, and Upper copies it before buffer is destroyed.
  if (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_name[0])
    return Upper(found->pw_name);
  for (const char* variable : {"USER", "LOGNAME"})
    if (const char* name = std::getenv(variable); name && *name) return Upper(name);
  return "UNDEFINED";
}

bool IsWebLink(const std::string& link) {
  for (const char* prefix : {"http://", "https://"}) {
    const std::string_view text(prefix);
    if (link.size() > text.size() && Upper(link.substr(0, text.size())) == Upper(std::string(text))) {
      const char first = link[text.size()];
      // A host must follow; no blanks or control characters anywhere.
      if (first == '/' || first == '?' || first == '#') return false;
      for (const char c : link)
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) return false;
      return true;
    }
  }
  return false;
}

}  // namespace zo
