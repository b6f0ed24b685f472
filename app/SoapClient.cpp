/*
 * Builds SOAP 1.1 request texts and sends them over HTTP. SoapRequest escapes the parameter values
 * and hands them to SoapEnvelope; the finished text goes to PostSoap with an endpoint that
 * ReadSoapEndpoint can fill. The namespace enters twice, in the envelope and in the SOAPAction
 * header, so the caller must build the request with the endpoint's own Namespace.
 */
#include "app/SoapClient.h"

#include "app/SoapReply.h"
#include "platform/IniFile.h"

namespace zo {

// A colon anywhere in Host marks it as IPv6, so a port belongs in Port and not in Host. Path is
// appended directly and needs its own leading slash.
std::string TSoapEndpoint::Url() const {
  // An IPv6 address is bracketed in a URL, so that its colons are not read as the port's.
  const bool ipv6 = Host.find(':') != std::string::npos && !Host.starts_with('[');
  return Scheme + "://" + (ipv6 ? "[" + Host + "]" : Host) + ":" + std::to_string(Port) + Path;
}

void ReadSoapEndpoint(const std::string& iniFile, const char* section, TSoapEndpoint& endpoint) {
  const TIniFile ini(iniFile);
  endpoint.Scheme = ini.ReadString(section, "Scheme", endpoint.Scheme);
  endpoint.Host = ini.ReadString(section, "Host", endpoint.Host);
  endpoint.Port = ini.ReadInteger(section, "Port", endpoint.Port);
  endpoint.Path = ini.ReadString(section, "Path", endpoint.Path);
  endpoint.Namespace = ini.ReadString(section, "Namespace", endpoint.Namespace);
  const auto seconds =
      ini.ReadInteger(section, "TimeoutSeconds", static_cast<std::int32_t>(endpoint.Timeout.count() / 1000));
  // Zero or a negative number keeps the timeout already set.
  if (seconds > 0) endpoint.Timeout = std::chrono::seconds(seconds);
}

std::string XmlEscaped(std::string_view text) {
  std::string xml;
  xml.reserve(text.size());
  for (const char c : text) {
    switch (c) {
      case '&': xml += "&amp;"; break;
      case '<': xml += "&lt;"; break;
      case '>': xml += "&gt;"; break;
      // An XML parser turns a bare carriage return into a line feed; the character reference
      // brings it through unchanged.
      case '\r': xml += "&#13;"; break;
      default:
        // XML 1.0 has no way to carry the other control characters.
        if (static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n')
          throw EWebServiceError("a request text holds a control character");
        // Bytes from 0x80 up pass as they are, which leaves UTF-8 sequences whole.
        xml += c;
    }
  }
  return xml;
}

std::string SoapEnvelope(std::string_view nameSpace, std::string_view operation, std::string_view parametersXml) {
  std::string xml =
      "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
      "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\" "
      "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\">"
      "<soap:Body><";
  // The operation name goes in unescaped, so it must be a valid XML name. The default namespace
  // set on it also covers unprefixed parameter elements inside.
  xml += operation;
  xml += " xmlns=\"" + XmlEscaped(nameSpace) + "\">";
  xml += parametersXml;
  xml += "</";
  xml += operation;
  xml += "></soap:Body></soap:Envelope>";
  return xml;
}

std::string SoapRequest(std::string_view nameSpace, std::string_view operation,
                        const std::vector<TSoapParameter>& parameters) {
  std::string xml;
  for (const auto& [name, value] : parameters) xml += "<" + name + ">" + XmlEscaped(value) + "</" + name + ">";
  return SoapEnvelope(nameSpace, operation, xml);
}

std::string PostSoap(const TSoapEndpoint& endpoint, std::string_view service, std::string_view operation,
                     const std::string& request) {
  if (endpoint.Host.empty()) throw EWebServiceError("no " + std::string(service) + " host is set");
  if (endpoint.Scheme != "http" && endpoint.Scheme != "https")
    throw EWebServiceError("unsupported scheme " + endpoint.Scheme);
  THttpRequest post;
  post.Url = endpoint.Url();
  post.Headers = {"Content-Type: text/xml; charset=utf-8",
                  "SOAPAction: \"" + endpoint.Namespace + std::string(operation) + "\"",
                  "Expect:"};  // no 100-continue round trip
  post.PostBody = request;
  post.Timeout = endpoint.Timeout;
  THttpResponse reply = HttpTransfer(post);
  // SOAP 1.1 servers send faults with status 500, so the body of a failed reply is first searched
  // for the server's own reason. A fault under status 200 passes here and is left to SoapResult.
  if (reply.Status != 200) {
    std::string reason;
    if (IsSoapFault(reply.Body, reason)) throw EWebServiceError("SOAP fault: " + reason);
    throw EWebServiceError("HTTP status " + std::to_string(reply.Status));
  }
  return std::move(reply.Body);
}

}  // namespace zo
