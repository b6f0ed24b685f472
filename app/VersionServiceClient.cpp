#include "app/VersionServiceClient.h"

#include <curl/curl.h>

#include <memory>

#include "platform/IniFile.h"

namespace zo {
namespace {

constexpr const char* kSection = "VersionCheck";
// A reply larger than this is not one of the service's.
constexpr std::size_t kMaxReplyBytes = 64u << 20;

void AppendEscaped(std::string& xml, std::string_view text) {
  for (const char c : text) {
    switch (c) {
      case '&': xml += "&amp;"; break;
      case '<': xml += "&lt;"; break;
      case '>': xml += "&gt;"; break;
      case '\r': xml += "&#13;"; break;
      default:
        // XML 1.0 has no way to carry the other control characters.
        if (static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n')
          throw EVersionServiceError("a request text holds a control character");
        xml += c;
    }
  }
}

std::string BoolText(bool value) { return value ? "true" : "false"; }

struct TCurlDeleter {
  void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
};
struct TSlistDeleter {
  void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

std::size_t Collect(char* data, std::size_t size, std::size_t count, void* target) {
  auto& reply = *static_cast<std::string*>(target);
  const std::size_t bytes = size * count;
  if (reply.size() + bytes > kMaxReplyBytes) return 0;  // ends the transfer with a write error
  reply.append(data, bytes);
  return bytes;
}

void AddHeader(std::unique_ptr<curl_slist, TSlistDeleter>& headers, const std::string& line) {
  curl_slist* grown = curl_slist_append(headers.get(), line.c_str());
  if (!grown) throw EVersionServiceError("out of memory");
  headers.release();
  headers.reset(grown);
}

}  // namespace

std::string TVersionServiceEndpoint::Url() const {
  return Scheme + "://" + Host + ":" + std::to_string(Port) + Path;
}

TVersionServiceEndpoint ReadVersionServiceEndpoint(const std::string& iniFile) {
  const TIniFile ini(iniFile);
  TVersionServiceEndpoint endpoint;
  endpoint.Scheme = ini.ReadString(kSection, "Scheme", endpoint.Scheme);
  endpoint.Host = ini.ReadString(kSection, "Host", endpoint.Host);
  endpoint.Port = ini.ReadInteger(kSection, "Port", endpoint.Port);
  endpoint.Path = ini.ReadString(kSection, "Path", endpoint.Path);
  endpoint.Namespace = ini.ReadString(kSection, "Namespace", endpoint.Namespace);
  const auto seconds = ini.ReadInteger(kSection, "TimeoutSeconds", static_cast<std::int32_t>(endpoint.Timeout.count() / 1000));
  if (seconds > 0) endpoint.Timeout = std::chrono::seconds(seconds);
  return endpoint;
}

std::string SoapRequest(std::string_view nameSpace, std::string_view operation,
                        const std::vector<TSoapParameter>& parameters) {
  std::string xml =
      "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
      "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\" "
      "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\">"
      "<soap:Body><";
  xml += operation;
  xml += " xmlns=\"";
  AppendEscaped(xml, nameSpace);
  xml += "\">";
  for (const auto& [name, value] : parameters) {
    xml += "<" + name + ">";
    AppendEscaped(xml, value);
    xml += "</" + name + ">";
  }
  xml += "</";
  xml += operation;
  xml += "></soap:Body></soap:Envelope>";
  return xml;
}

std::string QuenluxCheckVersionApplicationSoap::Post(std::string_view operation,
                                                     const std::vector<TSoapParameter>& parameters) const {
  if (endpoint_.Host.empty()) throw EVersionServiceError("no version service host is set");
  if (endpoint_.Scheme != "http" && endpoint_.Scheme != "https")
    throw EVersionServiceError("unsupported scheme " + endpoint_.Scheme);
  const std::string request = SoapRequest(endpoint_.Namespace, operation, parameters);

  std::unique_ptr<CURL, TCurlDeleter> curl(curl_easy_init());
  if (!curl) throw EVersionServiceError("HTTP client unavailable");
  std::unique_ptr<curl_slist, TSlistDeleter> headers;
  AddHeader(headers, "Content-Type: text/xml; charset=utf-8");
  AddHeader(headers, "SOAPAction: \"" + endpoint_.Namespace + std::string(operation) + "\"");
  AddHeader(headers, "Expect:");  // no 100-continue round trip

  std::string reply;
  char errorText[CURL_ERROR_SIZE] = {};
  const long timeout = static_cast<long>(endpoint_.Timeout.count());
  CURL* handle = curl.get();
  const std::string url = endpoint_.Url();
  curl_easy_setopt(handle, CURLOPT_URL, url.c_str());
  curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(handle, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
  curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, timeout);
  curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT_MS, timeout);
  curl_easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(handle, CURLOPT_HTTPHEADER, headers.get());
  curl_easy_setopt(handle, CURLOPT_POSTFIELDS, request.c_str());
  curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.size()));
  curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, Collect);
  curl_easy_setopt(handle, CURLOPT_WRITEDATA, &reply);
  curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, errorText);

  const CURLcode code = curl_easy_perform(handle);
  if (code != CURLE_OK)
    throw EVersionServiceError(errorText[0] ? std::string(errorText) : std::string(curl_easy_strerror(code)));
  long status = 0;
  curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status);
  if (status != 200) {
    std::string reason;
    if (IsSoapFault(reply, reason)) throw EVersionServiceError("SOAP fault: " + reason);
    throw EVersionServiceError("HTTP status " + std::to_string(status));
  }
  return reply;
}

CheckVersionResponse QuenluxCheckVersionApplicationSoap::CheckVersionApplication(
    const std::string& ApplicationName) const {
  return Call<CheckVersionResponse>("CheckVersionApplication", {{"ApplicationName", ApplicationName}});
}

CheckVersionResponse QuenluxCheckVersionApplicationSoap::CheckUserVersionApplication(
    const std::string& ApplicationName, const std::string& UserApp, const std::string& Config) const {
  return Call<CheckVersionResponse>("CheckUserVersionApplication",
                                    {{"ApplicationName", ApplicationName}, {"UserApp", UserApp}, {"Config", Config}});
}

PhotometricDataResponse QuenluxCheckVersionApplicationSoap::PhotometricDataProductByCodeOrLine(
    const std::string& ProductCode, const std::string& Tipo, const std::string& Lingua,
    const std::string& User) const {
  return Call<PhotometricDataResponse>(
      "PhotometricDataProductByCodeOrLine",
      {{"ProductCode", ProductCode}, {"Tipo", Tipo}, {"Lingua", Lingua}, {"User", User}});
}

PhotometricDataResponse QuenluxCheckVersionApplicationSoap::PhotometricDataProductLines(
    const std::string& Lingua) const {
  return Call<PhotometricDataResponse>("PhotometricDataProductLines", {{"Lingua", Lingua}});
}

CertificationsResponse QuenluxCheckVersionApplicationSoap::GetCertifications(const std::string& ProductCode,
                                                                             const std::string& User,
                                                                             const std::string& Lingua) const {
  return Call<CertificationsResponse>("GetCertifications",
                                      {{"ProductCode", ProductCode}, {"User", User}, {"Lingua", Lingua}});
}

ImageResponse QuenluxCheckVersionApplicationSoap::GetImages(const std::string& ProductCode, const std::string& User,
                                                            const std::string& Lingua) const {
  return Call<ImageResponse>("GetImages", {{"ProductCode", ProductCode}, {"User", User}, {"Lingua", Lingua}});
}

ImageHirezResponse QuenluxCheckVersionApplicationSoap::GetImages_Hirez(const std::string& Cod_Art,
                                                                       const std::string& ProductCode,
                                                                       bool ImageStream, const std::string& User,
                                                                       const std::string& Lingua) const {
  return Call<ImageHirezResponse>("GetImages_Hirez", {{"Cod_Art", Cod_Art},
                                                      {"ProductCode", ProductCode},
                                                      {"ImageStream", BoolText(ImageStream)},
                                                      {"User", User},
                                                      {"Lingua", Lingua}});
}

ListImageHirezResponse QuenluxCheckVersionApplicationSoap::GetProductImages_Hirez(
    const std::string& Cod_Art, const std::string& ProductCode, const std::string& DateTimeFrom,
    const std::string& DateTimeTo, bool ImageStream, const std::string& User, const std::string& Lingua) const {
  return Call<ListImageHirezResponse>("GetProductImages_Hirez", {{"Cod_Art", Cod_Art},
                                                                 {"ProductCode", ProductCode},
                                                                 {"DateTimeFrom", DateTimeFrom},
                                                                 {"DateTimeTo", DateTimeTo},
                                                                 {"ImageStream", BoolText(ImageStream)},
                                                                 {"User", User},
                                                                 {"Lingua", Lingua}});
}

PhotometricDataResponse QuenluxCheckVersionApplicationSoap::ProductDataByCodeOrLine(const std::string& ProductCode,
                                                                                    const std::string& Tipo,
                                                                                    const std::string& Lingua,
                                                                                    const std::string& User) const {
  return Call<PhotometricDataResponse>(
      "ProductDataByCodeOrLine", {{"ProductCode", ProductCode}, {"Tipo", Tipo}, {"Lingua", Lingua}, {"User", User}});
}

PhotometricDataResponse QuenluxCheckVersionApplicationSoap::ProductDataLinesAll(const std::string& Lingua) const {
  return Call<PhotometricDataResponse>("ProductDataLinesAll", {{"Lingua", Lingua}});
}

AccessoriesResponse QuenluxCheckVersionApplicationSoap::GetAccessories(const std::string& ProductCode,
                                                                       const std::string& User,
                                                                       const std::string& Lingua) const {
  return Call<AccessoriesResponse>("GetAccessories",
                                   {{"ProductCode", ProductCode}, {"User", User}, {"Lingua", Lingua}});
}

LampsResponse QuenluxCheckVersionApplicationSoap::GetLamps(const std::string& ProductCode, const std::string& User,
                                                           const std::string& Lingua) const {
  return Call<LampsResponse>("GetLamps", {{"ProductCode", ProductCode}, {"User", User}, {"Lingua", Lingua}});
}

CLOLinesOpticsResponse QuenluxCheckVersionApplicationSoap::GetCLOLinesOptics(int Language) const {
  return Call<CLOLinesOpticsResponse>("GetCLOLinesOptics", {{"Language", std::to_string(Language)}});
}

CLOEnelCodeResponse QuenluxCheckVersionApplicationSoap::GetCLOEnelCode(const std::string& code) const {
  return Call<CLOEnelCodeResponse>("GetCLOEnelCode", {{"code", code}});
}

PDF_Vordex_Response QuenluxCheckVersionApplicationSoap::Get_PDF_catalogo(const std::string& lingua,
                                                                         const std::string& articolo,
                                                                         const std::string& id,
                                                                         const std::string& code,
                                                                         const std::string& config,
                                                                         const std::string& files) const {
  return Call<PDF_Vordex_Response>("Get_PDF_catalogo", {{"lingua", lingua},
                                                        {"articolo", articolo},
                                                        {"id", id},
                                                        {"code", code},
                                                        {"config", config},
                                                        {"files", files}});
}

}  // namespace zo
