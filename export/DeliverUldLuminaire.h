#pragma once
// The last step of a DIALux export: the luminaire's texts, then either the
// send into the open DIALux project with a copy saved in the temporary
// folder, or the save as the .uld file the user chose.

#include <array>
#include <functional>
#include <memory>
#include <string>

#include "export/UldComponent.h"

namespace zo {

// The languages of the luminaire's texts, 1 Italian .. 5 Spanish, and the
// language code DIALux knows each by; code 0 (no language) takes English.
inline constexpr std::array<std::int32_t, 6> kUldLanguageCodes{0, 1040, 2057, 1031, 1036, 1034};
inline constexpr std::array<int, 6> kUldLanguageOfCode{2, 1, 2, 3, 4, 5};

struct TUldDelivery {
  IUldCreator* Creator = nullptr;
  std::shared_ptr<IUldLuminaire> Luminaire;
  bool ExportFailed = false;
  bool ModelCopied = false;
  // Entry n - 1 for language n.
  std::array<std::string, 5> Descriptions;
  std::array<std::string, 5> SummaryTexts;
  std::string LuminaireBaseName;
  std::string LuminaireCategory;
  std::string PrintPicturePath;
  // Empty: send, and save a copy as TempFolder + LuminaireName + ".uld".
  std::string UldFilePath;
  std::string TempFolder;
  std::string LuminaireName;
  // User text by number in the interface language: the send's answers 4 to 7
  // are user texts 6 to 9.
  std::function<std::string(int)> UserText;
  // Shown instead of the delivery when the model went to the furniture folder.
  std::function<void()> ShowModelCopied;
};

// What follows a luminaire's description: " ", the watts and "W"; empty
// without watts.
std::string PowerText(const std::string& totalWattsText);

// The log line of a send's answer; empty for an answer with none.
std::string SendStatusLine(std::int32_t status, const std::function<std::string(int)>& userText);

// False when the export had failed (logged "SendToProject:  invalid
// configuration: abort sending") or a text could not be set (logged
// "DeliverUldLuminaire: " and the reason): nothing is sent or saved then.
// A failed send or save is logged; the answer is false when the luminaire
// reached neither DIALux nor its file (a send that failed and a save that
// failed, or the chosen file that could not be written).
bool DeliverUldLuminaire(const TUldDelivery& delivery);

}  // namespace zo
