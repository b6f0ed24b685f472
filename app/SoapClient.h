#pragma once
// The request side shared by the SOAP clients: SOAP 1.1, document/literal,
// UTF-8, one synchronous HTTP POST per call (see HttpTransfer). A request
// element is named after its operation and holds one child per parameter.

#include <chrono>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/HttpTransfer.h"

namespace zo {

struct TSoapEndpoint {
  std::string Scheme = "http";
  std::string Host;  // none by default: a call without a host fails at once
  int Port = 80;
  std::string Path;
  std::string Namespace = "http://tempuri.org/";  // SOAPAction = Namespace + operation
  std::chrono::milliseconds Timeout{10000};

  std::string Url() const;
};

// Overwrites `endpoint` with the keys of `section` in the settings file:
// "Scheme", "Host", "Port", "Path", "Namespace", "TimeoutSeconds"; a missing
// key keeps what `endpoint` holds.
void ReadSoapEndpoint(const std::string& iniFile, const char* section, TSoapEndpoint& endpoint);

// The text as XML element content. Raises EWebServiceError for a control
// character that XML 1.0 cannot carry.
std::string XmlEscaped(std::string_view text);

// One parameter of a request: element name and its plain text.
using TSoapParameter = std::pair<std::string, std::string>;

// The request document of `operation` around `parametersXml`, written as is.
std::string SoapEnvelope(std::string_view nameSpace, std::string_view operation, std::string_view parametersXml);
// The request document of `operation` with its text parameters in order.
std::string SoapRequest(std::string_view nameSpace, std::string_view operation,
                        const std::vector<TSoapParameter>& parameters);

// Posts `request` for `operation` and answers the body of a 200 reply;
// raises EWebServiceError otherwise (a fault's faultstring is the reason).
// `service` names the service in the error of an endpoint without a host.
std::string PostSoap(const TSoapEndpoint& endpoint, std::string_view service, std::string_view operation,
                     const std::string& request);

}  // namespace zo
