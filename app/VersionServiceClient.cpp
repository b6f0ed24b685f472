/*
 * Gives each operation of the version web service a typed method, which pairs its arguments with
 * the parameter names and passes them to Call together with the operation name and the response
 * type. Post builds the request text in the endpoint's namespace and sends it to that endpoint.
 * Parameter values travel as text, so flags and numbers are converted first. The methods do not
 * check their arguments: an empty or malformed value is passed on as it is.
 */
#include "app/VersionServiceClient.h"

namespace zo {
namespace {

// Gives the lower-case words that XML Schema accepts for a boolean; std::to_string would give "1"
// or "0".
std::string BoolText(bool value) { return value ? "true" : "false"; }

}  // namespace

// Starts from a default-constructed endpoint, so a field that ReadSoapEndpoint does not set keeps
// its default.
TVersionServiceEndpoint ReadVersionServiceEndpoint(const std::string& iniFile) {
  TVersionServiceEndpoint endpoint;
  ReadSoapEndpoint(iniFile, "VersionCheck", endpoint);
  return endpoint;
}

// The operation name goes both into the request text and to PostSoap; taking the two from one
// argument keeps them the same.
std::string QuenluxCheckVersionApplicationSoap::Post(std::string_view operation,
                                                     const std::vector<TSoapParameter>& parameters) const {
  return PostSoap(endpoint_, "version service", operation, SoapRequest(endpoint_.Namespace, operation, parameters));
}

// Sends the application name alone; the start-up check uses CheckUserVersionApplication instead,
// which adds the user and the configuration.
CheckVersionResponse QuenluxCheckVersionApplicationSoap::CheckVersionApplication(
    const std::string& ApplicationName) const {
  return Call<CheckVersionResponse>("CheckVersionApplication", {{"ApplicationName", ApplicationName}});
}

// The start-up check passes the program's file name, the user and its ConfCode, which travels
// under the name "Config". It looks at ErrorCode first and reads the version numbers only when
// that is 0.
CheckVersionResponse QuenluxCheckVersionApplicationSoap::CheckUserVersionApplication(
    const std::string& ApplicationName, const std::string& UserApp, const std::string& Config) const {
  return Call<CheckVersionResponse>("CheckUserVersionApplication",
                                    {{"ApplicationName", ApplicationName}, {"UserApp", UserApp}, {"Config", Config}});
}

// User comes last here, but before Lingua in GetCertifications and the methods like it. As all of
// them are strings, a swapped pair still compiles, so check the order at each call.
PhotometricDataResponse QuenluxCheckVersionApplicationSoap::PhotometricDataProductByCodeOrLine(
    const std::string& ProductCode, const std::string& Tipo, const std::string& Lingua,
    const std::string& User) const {
  return Call<PhotometricDataResponse>(
      "PhotometricDataProductByCodeOrLine",
      {{"ProductCode", ProductCode}, {"Tipo", Tipo}, {"Lingua", Lingua}, {"User", User}});
}

// Needs no product code, and answers with the same type as the query by code or line, so one
// routine can read both results.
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

// Cod_Art and ProductCode are both passed on; nothing here chooses between them or demands that
// one is filled. ImageStream must be a real bool: a string literal in its place, even "false",
// would compile and count as true, because a pointer converts to bool.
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

// The two date limits are plain strings, neither parsed nor compared here, so the caller must
// write them in the form the service expects.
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

// Takes the same arguments and gives the same response type as PhotometricDataProductByCodeOrLine;
// the operation name alone tells the service which one is meant.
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

// The response type is named apart from the operation, and the compiler cannot tell whether the
// two belong together, so change them as a pair.
LampsResponse QuenluxCheckVersionApplicationSoap::GetLamps(const std::string& ProductCode, const std::string& User,
                                                           const std::string& Lingua) const {
  return Call<LampsResponse>("GetLamps", {{"ProductCode", ProductCode}, {"User", User}, {"Lingua", Lingua}});
}

// Language is a number here, where other methods take a Lingua string. std::to_string writes plain
// decimal digits: 2 goes out as "2".
CLOLinesOpticsResponse QuenluxCheckVersionApplicationSoap::GetCLOLinesOptics(int Language) const {
  return Call<CLOLinesOpticsResponse>("GetCLOLinesOptics", {{"Language", std::to_string(Language)}});
}

// The parameter name is "code" in small letters, not "ProductCode"; XML names are case-sensitive,
// so the spelling has to stay as it is.
CLOEnelCodeResponse QuenluxCheckVersionApplicationSoap::GetCLOEnelCode(const std::string& code) const {
  return Call<CLOEnelCodeResponse>("GetCLOEnelCode", {{"code", code}});
}

// With six strings in a row, a swapped pair passes the compiler unnoticed; the names in the list
// show which position feeds which parameter.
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
