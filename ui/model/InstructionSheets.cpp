#include "ui/model/InstructionSheets.h"

#include <algorithm>
#include <fstream>
#include <set>

#include <pugixml.hpp>

#include "app/UserInterface.h"
#include "ui/model/ProgramText.h"

namespace zo {
namespace {

// The service answers for one culture only, whatever the user's language.
constexpr const char* kCulture = "it-IT";
// A sheet larger than this is not one.
constexpr std::size_t kMaxSheetBytes = 256u << 20;

constexpr std::int32_t kTextNoConnection = 204504;
constexpr std::int32_t kTextNoData = 204505;
constexpr std::int32_t kTextFailed = 204506;
constexpr std::int32_t kTextCancelled = 204507;
constexpr std::int32_t kTextComplete = 204508;
constexpr std::int32_t kTextSomeFailed = 204509;

void Tell(std::string_view text) { UserInterface().ShowMessage(text, TMessageKind::Plain); }

bool IsUnreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
         c == '_' || c == '~' || c == '/';
}

bool IsHex(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }

// The attachment list of the product, or nothing when the service cannot be
// reached or answers with a fault or garbage.
std::optional<std::string> AttachmentList(const ServiceConfiguratoreSoap& service, const std::string& product) {
  try {
    const ResponseMessage documents = service.RequestDocuments(kCulture, "", product);
    const ResponseMessage data = service.RequestConfigurationData(kCulture, documents.ConfigId.value_or(""));
    return data.AttachFiles.value_or("");
  } catch (const EWebServiceError&) {
    return std::nullopt;
  }
}

std::string PercentDecoded(std::string_view text) {
  std::string plain;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size() && IsHex(text[i + 1]) && IsHex(text[i + 2])) {
      plain += static_cast<char>(std::stoi(std::string(text.substr(i + 1, 2)), nullptr, 16));
      i += 2;
    } else {
      plain += text[i];
    }
  }
  return plain;
}

struct TSheetDownload {
  std::string Address;
  std::filesystem::path File;
};

// "Name.pdf", then "Name (2).pdf", ... for further sheets of one name.
std::string UnusedFileName(const std::string& fileName, std::set<std::string>& taken) {
  const std::filesystem::path plain(fileName);
  std::string name = fileName;
  for (int n = 2; !taken.insert(name).second; ++n)
    name = plain.stem().string() + " (" + std::to_string(n) + ")" + plain.extension().string();
  return name;
}

// The sheets that can be fetched, each into a file of its own; the refused
// ones are counted in `refused`.
std::vector<TSheetDownload> PlanDownloads(const std::vector<TInstructionSheet>& sheets, const std::string& cacheUrl,
                                          const std::filesystem::path& folder, std::size_t& refused) {
  std::vector<TSheetDownload> downloads;
  std::set<std::string> taken;
  for (const TInstructionSheet& sheet : sheets) {
    const std::string fileName = SheetFileName(sheet.Name);
    if (fileName.empty() || !IsInsideSheetCache(sheet.Path)) {
      ++refused;
      continue;
    }
    downloads.push_back({SheetAddress(cacheUrl, sheet.Path), folder / UnusedFileName(fileName, taken)});
  }
  return downloads;
}

void KeepExistingFilesUnlessReplaced(std::vector<TSheetDownload>& downloads,
                                     const std::function<bool(std::size_t)>& confirmReplace) {
  const auto exists = [](const TSheetDownload& download) {
    std::error_code error;
    return std::filesystem::exists(download.File, error);
  };
  const auto existing = static_cast<std::size_t>(std::ranges::count_if(downloads, exists));
  if (existing == 0 || !confirmReplace || confirmReplace(existing)) return;
  std::erase_if(downloads, exists);
}

}  // namespace

std::string ServiceProductName(std::string_view attributeValue) {
  if (attributeValue == "ZO90") return "Zo 90";
  if (attributeValue == "ZO60") return "Zo 60";
  if (attributeValue == "VA30") return "Zo 30";
  return std::string(attributeValue);
}

std::vector<TInstructionSheet> ReadAttachmentList(std::string_view xml) {
  pugi::xml_document document;
  const pugi::xml_parse_result loaded =
      document.load_buffer(xml.data(), xml.size(), pugi::parse_default, pugi::encoding_auto);
  if (!loaded) throw EWebServiceError(std::string("attachment list is not XML: ") + loaded.description());
  std::vector<TInstructionSheet> sheets;
  const pugi::xml_node files = document.document_element().child("fl_fi_files").child("fl_is_files");
  for (const pugi::xml_node sheet : files.children())
    if (sheet.type() == pugi::node_element)
      sheets.push_back({sheet.attribute("name").value(), sheet.attribute("path").value()});
  return sheets;
}

std::string SheetAddress(std::string_view cacheUrl, std::string_view path) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string address(cacheUrl);
  for (std::size_t i = 0; i < path.size(); ++i) {
    const auto c = static_cast<unsigned char>(path[i]);
    if (c == '\\') {
      address += '/';
    } else if (IsUnreserved(c) || (c == '%' && i + 2 < path.size() && IsHex(path[i + 1]) && IsHex(path[i + 2]))) {
      address += static_cast<char>(c);  // an escape the server wrote stays as it is
    } else {
      address += '%';
      address += kDigits[c >> 4];
      address += kDigits[c & 15];
    }
  }
  return address;
}

std::string SheetFileName(std::string_view name) {
  const auto slash = name.find_last_of("/\\");
  if (slash != std::string_view::npos) name.remove_prefix(slash + 1);
  if (name.empty() || name == "." || name == "..") return {};
  for (const char c : name)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return {};
  return std::string(name) + ".pdf";
}

bool DownloadUrlToFile(const std::string& address, const std::filesystem::path& file,
                       std::chrono::milliseconds timeout, const std::atomic<bool>* cancel) {
  THttpRequest request;
  request.Url = address;
  request.Timeout = timeout;
  request.Cancel = cancel;
  request.MaxBodyBytes = kMaxSheetBytes;
  // The cache sees the program by its file name.
  std::error_code unknown;
  request.UserAgent = std::filesystem::read_symlink("/proc/self/exe", unknown).filename().string();
  THttpResponse response;
  try {
    response = HttpTransfer(request);
  } catch (const EWebServiceError&) {
    return false;
  }
  // An error page or an empty reply is not the sheet: the file stays as it was.
  if (response.Status != 200 || response.Body.empty()) return false;
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(response.Body.data(), static_cast<std::streamsize>(response.Body.size()));
  out.close();
  return static_cast<bool>(out);
}

bool IsInsideSheetCache(std::string_view path) {
  // The server reads "%2e%2e" and "%2f" as the characters they escape.
  const std::string plain = PercentDecoded(path);
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = plain.find_first_of("/\\", start);
    if (std::string_view(plain).substr(start, end - start) == "..") return false;
    if (end == std::string::npos) return true;
    start = end + 1;
  }
}

void DownloadInstructionSheets(const TInstructionSheetSource& source, std::string_view productAttribute,
                               const TFolderChooser& chooseFolder) {
  const auto busy = [&source](bool on) {
    if (source.ShowBusy) source.ShowBusy(on);
  };
  const auto tell = [&busy](std::string_view text) {
    busy(false);
    Tell(text);
  };
  std::atomic<bool> cancel = false;
  std::atomic<std::size_t> done = 0;
  const auto wait = [&](std::size_t total, const std::function<void()>& work) {
    if (source.RunWait) {
      source.RunWait(work, done, total, cancel);
    } else {
      work();
    }
  };

  busy(true);
  std::optional<std::string> list;
  wait(0, [&] { list = AttachmentList(source.Service, ServiceProductName(productAttribute)); });
  if (cancel) return busy(false);
  if (!list) return tell(ProgramText(kTextNoConnection, "No internet connection"));
  if (list->empty()) return tell(ProgramText(kTextNoData, "No data to download"));
  std::vector<TInstructionSheet> sheets;
  try {
    sheets = ReadAttachmentList(*list);
  } catch (const EWebServiceError&) {
    return tell(ProgramText(kTextFailed, "Download failed"));
  }
  busy(false);
  if (sheets.empty()) return;
  const std::optional<std::filesystem::path> folder = chooseFolder();
  if (!folder) return;

  std::size_t failed = 0;
  std::vector<TSheetDownload> downloads = PlanDownloads(sheets, source.CacheUrl, *folder, failed);
  KeepExistingFilesUnlessReplaced(downloads, source.ConfirmReplace);
  busy(true);
  std::atomic<std::size_t> fetchFailures = 0;
  wait(downloads.size(), [&] {
    for (const TSheetDownload& download : downloads) {
      if (cancel) break;
      if (!DownloadUrlToFile(download.Address, download.File, source.DownloadTimeout, &cancel)) ++fetchFailures;
      ++done;
    }
  });
  if (cancel) return tell(ProgramText(kTextCancelled, "Download cancelled"));
  failed += fetchFailures;
  if (failed == 0) return tell(ProgramText(kTextComplete, "Download complete"));
  tell(ProgramText(kTextSomeFailed, "Download failed for %1 of %2 sheets",
                   {std::to_string(failed), std::to_string(sheets.size())}));
}

}  // namespace zo
