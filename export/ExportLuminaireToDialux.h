#pragma once
// The DIALux export of the configured luminaire: the luminaire with its
// identity, texts, pictures and EULUMDAT files, the tree of its parts and
// lights, the global turn of RELUX_TRANSFORM, and the delivery (sent into the
// open DIALux project with a copy in the temporary folder, or saved as the
// .uld file the user chose). Every failure is a line of the export log; the
// export's state is released on every way out.

#include <array>
#include <functional>
#include <memory>
#include <string>

#include "config/ProjectStore.h"
#include "export/ExportContext.h"
#include "export/LuminaireIdentity.h"
#include "export/UldComponent.h"

namespace zo {

class TR8Table;

struct TDialuxExportSetup {
  TExportEnvironment Env;
  // The settings' configuration code: "DEFAULT" numbers the luminaire in
  // the local identity table, any other code in the network one.
  std::string ConfigurationCode;
  TR8Table* LocalIdentities = nullptr;
  TR8Table* NetworkIdentities = nullptr;
  // The interface language 0..4 of the send's answers.
  std::int32_t LanguageColumn = 0;
  // The project store with the working instance -1000.
  const TProjectStore* Store = nullptr;
  // The component; this system's recorder when none is given.
  std::shared_ptr<IUldCreator> Creator;
  // The part of the identifier that stands for this machine, and the clock;
  // read from the machine and the system when empty.
  std::string MachineHex;
  TExportClock Clock;
  // Shown instead of a delivery when the model went to the furniture folder;
  // standard text 204406 in a message box when not given.
  std::function<void()> ShowModelCopied;
};

// True when the export has a name or at least one light source and nothing
// failed; `luminaireName` takes the name given to the luminaire.
bool ExportLuminaireToDialux(const TDialuxExportSetup& setup, std::string& luminaireName);

// The description of the luminaire in languages 1..5, as the delivery sends it.
std::array<std::string, 5> LuminaireDescriptionTexts(const TExportContext& context);

// "PROD_LOC_" for the configuration code "DEFAULT" in any case and with
// blanks around it, else "PROD_".
std::string IdentityPrefix(const std::string& configurationCode);

}  // namespace zo
