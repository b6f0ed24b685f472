#pragma once
// The start-up's question to the version-check web service: is a newer
// program (or, in the shared "DEFAULT" set-up, newer data) available? Every
// failure is one engine-log line and the answer "up to date".

#include <filesystem>
#include <string>

#include "app/ProgramVersion.h"

namespace zo {

class QuenluxCheckVersionApplicationSoap;

struct TVersionCheckInput {
  std::filesystem::path ProgramFile;  // its file name is the application name sent
  TFileVersion Version;               // of the running program
  std::string UserApp;                // sent as the user, upper case
  std::string ConfCode;
  std::string VersioneTavrel;         // the data version of the installation
};

// True when the program is out of date; setupLink and dataLink then hold the
// service's links (dataLink only in the "DEFAULT" set-up).
bool CheckVersionApplication(const QuenluxCheckVersionApplicationSoap& service, const TVersionCheckInput& input,
                             std::string& setupLink, std::string& dataLink);

// The account running the program, upper case; "UNDEFINED" when unknown.
std::string VersionCheckUser();

// True for an absolute http or https URL with a host: the only links the
// program hands to the desktop to open.
bool IsWebLink(const std::string& link);

}  // namespace zo
