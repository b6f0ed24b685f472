#pragma once
// The client of the configurator web service on the shared SOAP layer
// (app/SoapClient.h): one synchronous call per operation, in the order the
// service declares them. Failures raise EWebServiceError with the reason.

#include <cstdint>
#include <string>
#include <string_view>

#include "app/SoapClient.h"
#include "ui/model/ConfiguratorServiceTypes.h"

namespace zo {

struct TConfiguratorServiceEndpoint : TSoapEndpoint {
  TConfiguratorServiceEndpoint() { Path = "/qxwsconfiguratore.asmx"; }
};

// The settings file's section "ConfiguratorService", keys as ReadSoapEndpoint
// reads them; a missing key keeps the default.
TConfiguratorServiceEndpoint ReadConfiguratorServiceEndpoint(const std::string& iniFile);

// Fills `result` from the reply to `operation`; raises EWebServiceError for a
// fault, a reply that is not XML, one without the result element and a
// HasError that is not a Boolean.
void ParseReply(std::string_view reply, std::string_view operation, ResponseMessage& result);

class ServiceConfiguratoreSoap {
 public:
  explicit ServiceConfiguratoreSoap(TConfiguratorServiceEndpoint endpoint) : endpoint_(std::move(endpoint)) {}

  const TConfiguratorServiceEndpoint& Endpoint() const { return endpoint_; }

  ResponseMessage RequestCheckTools(const std::string& culture, const std::string& productId) const;
  ResponseMessage RequestConfiguration(const std::string& culture, const std::string& productId) const;
  ResponseMessage RequestConfigurationData(const std::string& culture, const std::string& configurationid) const;
  ResponseMessage RequestDocuments(const std::string& culture, const std::string& configurationid,
                                   const std::string& productId) const;
  ResponseMessage RequestPhotometricImageFiles(const std::string& culture, const std::string& requestcode) const;
  ResponseMessage RequestPhotometricImageApplicationFiles(const std::string& culture,
                                                          const std::string& requestcode) const;
  ResponseMessage RequestParametricDiagram(const std::string& culture, const std::string& requestcode) const;
  ResponseMessage FastCalc(const std::string& culture, const std::string& requestcode,
                           const ArrayOfParameter& calculatorparameters) const;
  ResponseMessage CalculateParametricDiagram(const std::string& culture, const std::string& requestcode,
                                             const std::string& diagram, const ArrayOfParameter& parameters) const;
  ResponseMessage RequestCreateTree(const std::string& culture, const std::string& productId,
                                    const std::string& family, const std::string& configurationid) const;
  ResponseMessage RequestCreateXml(const std::string& culture, const std::string& productId,
                                   const std::string& family, const std::string& configurationid) const;
  ResponseMessage RequestAttachment(const std::string& culture, const std::string& productId,
                                    const std::string& family, const std::string& configurationid) const;
  ResponseMessage RequestDataDetails(std::int32_t commandid, std::int32_t subcommand, const std::string& culture,
                                     const std::string& productId, const std::string& family,
                                     const ArrayOfParameter& modattribs, const ArrayOfParameter& specifiers,
                                     bool cache, const ArrayOfRequestCode& requestCodes,
                                     const std::string& configurationId, const ArrayOfParameter& parameters) const;
  void RemoveAllCacheData() const;
  ResponseMessage RequestData(const std::string& xml) const;

 private:
  // Posts the request of `operation` around its parameter elements and reads
  // the result.
  ResponseMessage Call(std::string_view operation, const std::string& parametersXml) const;
  std::string Post(std::string_view operation, const std::string& parametersXml) const;

  TConfiguratorServiceEndpoint endpoint_;
};

}  // namespace zo
