#pragma once
// The instruction sheets of a product: the configurator service names them
// in an attachment list, and each is fetched over HTTP from the sheet cache
// into a folder the user picks.

#include <atomic>
#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/model/ServiceConfiguratoreSoap.h"

namespace zo {

// The product name the service knows: three model codes are spelled as the
// service spells them, any other value is sent as it stands.
std::string ServiceProductName(std::string_view attributeValue);

struct TInstructionSheet {
  std::string Name;  // "name": the file name without extension
  std::string Path;  // "path": relative to the sheet cache, "\" or "/" between folders
};

// The sheets of the attachment list, in document order: the children of
// "fl_is_files" inside "fl_fi_files" of the root. A missing element means no
// sheets, a missing attribute an empty text; raises EWebServiceError for a
// text that is not well-formed XML.
std::vector<TInstructionSheet> ReadAttachmentList(std::string_view xml);

// The cache address followed by the sheet's path with "/" for every "\";
// characters an address cannot carry are percent-encoded.
std::string SheetAddress(std::string_view cacheUrl, std::string_view path);

// The local file name of a sheet: the last part of the server's name (no
// folders, so the file stays in the chosen folder) plus ".pdf". Empty when
// nothing usable is left: an empty name, ".", ".." or a control character.
std::string SheetFileName(std::string_view name);

// Fetches one address into one file. True only for an HTTP 200 reply with a
// non-empty body that was written in full; otherwise the file is left as it
// was. Certificates are verified; the agent is the program's file name.
// Setting `cancel` ends a transfer under way.
bool DownloadUrlToFile(const std::string& address, const std::filesystem::path& file,
                       std::chrono::milliseconds timeout = std::chrono::seconds(60),
                       const std::atomic<bool>* cancel = nullptr);

// Whether a sheet's path stays inside the sheet cache: no ".." among its
// folders, escaped or not.
bool IsInsideSheetCache(std::string_view path);

// How the command's waits run (the service's answer, then the sheets):
// `work` beside the window, `done` sheets of `total` fetched so far (total 0
// while the service is asked). The runner sets `cancel` when the user
// cancels and returns once `work` has ended.
using TSheetWaitRunner = std::function<void(const std::function<void()>& work, const std::atomic<std::size_t>& done,
                                            std::size_t total, std::atomic<bool>& cancel)>;

// Where the sheets come from, and how the command talks to the user.
struct TInstructionSheetSource {
  const ServiceConfiguratoreSoap& Service;
  std::string CacheUrl;  // ends with "/cacheengine/"
  std::chrono::milliseconds DownloadTimeout = std::chrono::seconds(60);
  // Told true while the service is asked and the sheets are fetched, false
  // before the folder is chosen and before a message: the busy cursor.
  std::function<void(bool busy)> ShowBusy;
  // None: the waits run here.
  TSheetWaitRunner RunWait;
  // Asked, with their count, before sheets replace files in the chosen
  // folder; false keeps those files and skips their sheets. None: replace.
  std::function<bool(std::size_t existing)> ConfirmReplace;
};

// The folder the sheets go to, or nothing when the user cancels.
using TFolderChooser = std::function<std::optional<std::filesystem::path>()>;

// Asks the service for the sheets of the product (second descriptor
// attribute `productAttribute`), lets the user choose a folder and fetches
// every sheet into it, telling the user the outcome through the
// user-interface hook, in the user's language: "No internet connection",
// "No data to download", "Download complete", "Download cancelled", or
// "Download failed" with the count of sheets that failed. A sheet that fails does not stop the others;
// sheets of one name are all kept ("Name.pdf", "Name (2).pdf", ...).
void DownloadInstructionSheets(const TInstructionSheetSource& source, std::string_view productAttribute,
                               const TFolderChooser& chooseFolder);

}  // namespace zo
