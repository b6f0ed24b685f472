/*
 * Fills in the luminaire's texts, attaches it to the creator, then sends it to the project or
 * saves it to a chosen file. Texts come first, and an error there ends the delivery before
 * anything goes out. Send and save are tried separately, each with its own log line, so one
 * failing does not stop the other.
 */
#include "export/DeliverUldLuminaire.h"

#include <exception>

#include "export/ExportLog.h"

namespace zo {

namespace {

void SetTexts(const TUldDelivery& delivery) {
  IUldLuminaire& luminaire = *delivery.Luminaire;
  for (std::size_t k = 0; k < kUldLanguageCodes.size(); ++k) {
    const std::int32_t code = kUldLanguageCodes[k];
    // The two code tables run in parallel, and languages count from 1: index 0 gives language 2
    // and so reads entry 1 of the text arrays.
    const auto language = static_cast<std::size_t>(kUldLanguageOfCode[k] - 1);
    luminaire.SetDescription(code, delivery.Descriptions[language]);
    luminaire.SetLuminaireName(code, delivery.LuminaireBaseName);
    luminaire.SetCategory(code, delivery.LuminaireCategory);
    luminaire.SetLongText(code, delivery.SummaryTexts[language]);
  }
  luminaire.SetTenderText(0, "This is the article tender text...");
  if (!delivery.PrintPicturePath.empty()) {
    // A luminaire without its picture is still worth delivering.
    try {
      luminaire.SetPicture(delivery.PrintPicturePath, 1);
    } catch (const std::exception&) {
    }
  }
  delivery.Creator->AttachLuminaire(delivery.Luminaire);
}

}  // namespace

std::string PowerText(const std::string& totalWattsText) {
  return totalWattsText.empty() ? std::string() : " " + totalWattsText + "W";
}

std::string SendStatusLine(std::int32_t status, const std::function<std::string(int)>& userText) {
  switch (status) {
    case 2:
      return "Older lum of the same type overwritten with different timestamp";
    case 3:
      return "Newer or equal was already there - luminaire not added";
    case 4:
    case 5:
    case 6:
    case 7:
      // Without a text callback these answers give an empty line, which the caller does not log.
      return userText ? userText(status + 2) : std::string();
    default:
      return {};
  }
}

bool DeliverUldLuminaire(const TUldDelivery& delivery) {
  if (delivery.ExportFailed) {
    AddExportLogLine("SendToProject:  invalid configuration: abort sending");
    return false;
  }
  // The model has already gone elsewhere, so this counts as success although no text is set and
  // nothing is sent.
  if (delivery.ModelCopied) {
    if (delivery.ShowModelCopied) delivery.ShowModelCopied();
    return true;
  }
  try {
    // Thrown rather than returned so that a missing object is logged by the same handler as a
    // failed text.
    if (!delivery.Creator || !delivery.Luminaire) throw TUldError("no luminaire to deliver");
    SetTexts(delivery);
  } catch (const std::exception& e) {
    AddExportLogLine("DeliverUldLuminaire: " + std::string(e.what()));
    return false;
  }
  bool sent = false;
  if (delivery.UldFilePath.empty()) {
    try {
      const std::string line = SendStatusLine(delivery.Creator->SendToProject(), delivery.UserText);
      // Reached whatever status came back; only an exception in the line above leaves it false.
      // With a chosen file it stays false, and the result rests on the save alone.
      sent = true;
      if (!line.empty()) AddExportLogLine(line);
    } catch (const std::exception& e) {
      AddExportLogLine("dlx_M_ULD.SendToProject: " + std::string(e.what()));
    }
  }
  // The folder and name are joined without a separator, so TempFolder must end in one. This copy
  // is saved even when the send failed.
  const std::string path =
      delivery.UldFilePath.empty() ? delivery.TempFolder + delivery.LuminaireName + ".uld" : delivery.UldFilePath;
  bool saved = true;
  try {
    delivery.Creator->SaveULD(path);
  } catch (const std::exception& e) {
    AddExportLogLine("dlx_M_ULD.SaveULD: " + std::string(e.what()));
    saved = false;
  }
  // A read-only folder or a full disk must not pass for a delivered luminaire.
  return sent || saved;
}

}  // namespace zo
