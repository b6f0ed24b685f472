/*
 * Gives the caller typed methods for the operations of the web service, sharing one stored
 * endpoint. The private Call sends a request through Post and hands the reply text to the
 * ParseReply overload of the response type, so the caller gets a filled object or an exception.
 * The endpoint is the only member, so nothing passes from one call to the next.
 */
#pragma once
// The client of the version-check web service on the shared SOAP layer
// (SoapClient.h). Failures raise EVersionServiceError with the reason.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/SoapClient.h"
#include "app/VersionServiceReply.h"
#include "app/VersionServiceTypes.h"

namespace zo {

// Replaces only the port and the path; the other fields keep what TSoapEndpoint gives them.
struct TVersionServiceEndpoint : TSoapEndpoint {
  TVersionServiceEndpoint() {
    Port = 8086;
    Path = "/QuenluxCheckVersionApplication.asmx";
  }
};

// Where the settings file keeps the endpoint: section "VersionCheck", keys
// "Scheme", "Host", "Port", "Path", "Namespace", "TimeoutSeconds"; a missing
// key keeps the default above.
TVersionServiceEndpoint ReadVersionServiceEndpoint(const std::string& iniFile);

// An ErrorCode in the reply raises nothing while the object is filled: it comes back as data, so a
// caller has to look at it even when no exception was thrown.
class QuenluxCheckVersionApplicationSoap {
 public:
  explicit QuenluxCheckVersionApplicationSoap(TVersionServiceEndpoint endpoint) : endpoint_(std::move(endpoint)) {}

  const TVersionServiceEndpoint& Endpoint() const { return endpoint_; }

  CheckVersionResponse CheckVersionApplication(const std::string& ApplicationName) const;
  CheckVersionResponse CheckUserVersionApplication(const std::string& ApplicationName, const std::string& UserApp,
                                                   const std::string& Config) const;
  // The four methods that return PhotometricDataResponse tell only whether a DataProduct element
  // came, with the error pair, because DataProduct has no properties to fill.
  PhotometricDataResponse PhotometricDataProductByCodeOrLine(const std::string& ProductCode, const std::string& Tipo,
                                                             const std::string& Lingua, const std::string& User) const;
  PhotometricDataResponse PhotometricDataProductLines(const std::string& Lingua) const;
  // User comes before Lingua here, but after it in the two ByCodeOrLine methods. Both are strings,
  // so swapped arguments still compile.
  CertificationsResponse GetCertifications(const std::string& ProductCode, const std::string& User,
                                           const std::string& Lingua) const;
  ImageResponse GetImages(const std::string& ProductCode, const std::string& User, const std::string& Lingua) const;
  ImageHirezResponse GetImages_Hirez(const std::string& Cod_Art, const std::string& ProductCode, bool ImageStream,
                                     const std::string& User, const std::string& Lingua) const;
  ListImageHirezResponse GetProductImages_Hirez(const std::string& Cod_Art, const std::string& ProductCode,
                                                const std::string& DateTimeFrom, const std::string& DateTimeTo,
                                                bool ImageStream, const std::string& User,
                                                const std::string& Lingua) const;
  PhotometricDataResponse ProductDataByCodeOrLine(const std::string& ProductCode, const std::string& Tipo,
                                                  const std::string& Lingua, const std::string& User) const;
  PhotometricDataResponse ProductDataLinesAll(const std::string& Lingua) const;
  AccessoriesResponse GetAccessories(const std::string& ProductCode, const std::string& User,
                                     const std::string& Lingua) const;
  LampsResponse GetLamps(const std::string& ProductCode, const std::string& User, const std::string& Lingua) const;
  // The language is a number here; the other methods that take one take a text.
  CLOLinesOpticsResponse GetCLOLinesOptics(int Language) const;
  CLOEnelCodeResponse GetCLOEnelCode(const std::string& code) const;
  PDF_Vordex_Response Get_PDF_catalogo(const std::string& lingua, const std::string& articolo, const std::string& id,
                                       const std::string& code, const std::string& config,
                                       const std::string& files) const;

  // Posts the request of `operation` and answers the body of the reply.
  std::string Post(std::string_view operation, const std::vector<TSoapParameter>& parameters) const;

 private:
  // T appears only as the return type, so the caller must name it, as in Call<LampsResponse>(...).
  // It needs a ParseReply overload, which the type of `result` selects.
  template <typename T>
  T Call(std::string_view operation, const std::vector<TSoapParameter>& parameters) const {
    T result;
    // The same operation name goes to the request and to the parser, which looks for the result
    // element of that operation.
    ParseReply(Post(operation, parameters), operation, result);
    return result;
  }

  TVersionServiceEndpoint endpoint_;
};

}  // namespace zo
