/*
 * Turns each operation of the service into one blocking SOAP round trip. The Append overloads
 * render the arguments as XML elements, Parameters joins them in order, Post wraps them in an
 * envelope and sends it, and Call passes the reply to ParseReply, which fills a ResponseMessage.
 * RemoveAllCacheData goes round Call because it has no result to read. The endpoint is the only
 * state, set at construction and read by the calls.
 */
#include "ui/model/ServiceConfiguratoreSoap.h"

#include "app/SoapReply.h"

namespace zo {
namespace {

// Escapes the text but not the name, so callers pass raw values and a name that is already a valid
// element name. Name "culture" with text "it" adds <culture>it</culture>.
void AppendText(std::string& xml, std::string_view name, std::string_view text) {
  xml += "<";
  xml += name;
  xml += ">" + XmlEscaped(text) + "</";
  xml += name;
  xml += ">";
}

// An optional field is written only when set.
void Append(std::string& xml, std::string_view name, const TOptionalText& text) {
  if (text) AppendText(xml, name, *text);
}

// A plain string has no unset state, so an empty one still writes its element, unlike an optional
// text that is not set.
void Append(std::string& xml, std::string_view name, const std::string& text) { AppendText(xml, name, text); }

void Append(std::string& xml, std::string_view name, std::int32_t value) {
  AppendText(xml, name, std::to_string(value));
}

// A string literal passed as a value would choose this overload and be sent as "true", because
// pointer to bool ranks above the conversion to std::string. Pass text values as std::string.
void Append(std::string& xml, std::string_view name, bool value) { AppendText(xml, name, value ? "true" : "false"); }

// The outer element is written even for an empty list, so the service sees an empty array rather
// than a missing parameter.
void Append(std::string& xml, std::string_view name, const ArrayOfParameter& items) {
  xml += "<" + std::string(name) + ">";
  for (const Parameter& item : items) {
    xml += "<Parameter>";
    // The member Name_ travels as the element "Name"; the spelling on the wire is the literal, not
    // the member.
    Append(xml, "Name", item.Name_);
    Append(xml, "Value", item.Value);
    xml += "</Parameter>";
  }
  xml += "</" + std::string(name) + ">";
}

// Same layout as the parameter list: an outer element that is there even when empty, then one
// RequestCode element per item, with Title before Code.
void Append(std::string& xml, std::string_view name, const ArrayOfRequestCode& items) {
  xml += "<" + std::string(name) + ">";
  for (const RequestCode& item : items) {
    xml += "<RequestCode>";
    Append(xml, "Title", item.Title);
    Append(xml, "Code", item.Code);
    xml += "</RequestCode>";
  }
  xml += "</" + std::string(name) + ">";
}

// The parameter elements of a request, named and ordered as the operation
// declares them: Parameters("culture", culture, "productId", productId).
std::string Parameters() { return {}; }

// Writes the first name and value, then recurses on the rest until the empty overload ends it, so
// an odd number of arguments does not compile. With string values "it" and "P1", the names
// "culture" and "productId" give <culture>it</culture><productId>P1</productId>. An Append for a
// built-in or std type must be declared above this template to be found from it.
template <typename T, typename... Rest>
std::string Parameters(std::string_view name, const T& value, const Rest&... rest) {
  std::string xml;
  Append(xml, name, value);
  return xml + Parameters(rest...);
}

}  // namespace

TConfiguratorServiceEndpoint ReadConfiguratorServiceEndpoint(const std::string& iniFile) {
  TConfiguratorServiceEndpoint endpoint;
  ReadSoapEndpoint(iniFile, "ConfiguratorService", endpoint);
  return endpoint;
}

void ParseReply(std::string_view reply, std::string_view operation, ResponseMessage& result) {
  TSoapReply parsed;
  LoadSoapReply(reply, parsed);
  // The node is a pugixml handle and not a copy of the XML, so parsed has to outlive the last
  // field read below.
  const pugi::xml_node node = SoapResult(parsed, operation);
  ResponseMessage read;
  // HasError is only passed on as data: an error the service reports this way does not raise here,
  // so callers must test it before they use the other fields.
  ReadSoapField(node, "HasError", read.HasError);
  ReadSoapField(node, "ConfigId", read.ConfigId);
  ReadSoapField(node, "ErrorMessage", read.ErrorMessage);
  ReadSoapField(node, "XmlResponse", read.XmlResponse);
  ReadSoapField(node, "XmlRequest", read.XmlRequest);
  ReadSoapField(node, "LightBHV", read.LightBHV);
  ReadSoapField(node, "AttachFiles", read.AttachFiles);
  ReadSoapField(node, "ParamDiagram", read.ParamDiagram);
  ReadSoapField(node, "CalcoloK", read.CalcoloK);
  // Fields are gathered in a local and moved out last, so an exception on the way leaves the
  // caller's result as it was.
  result = std::move(read);
}

std::string ServiceConfiguratoreSoap::Post(std::string_view operation, const std::string& parametersXml) const {
  // The operation name goes both to PostSoap and into the envelope, and Call uses it again to find
  // the result, so one spelling has to serve all three.
  return PostSoap(endpoint_, "configurator service", operation,
                  SoapEnvelope(endpoint_.Namespace, operation, parametersXml));
}

ResponseMessage ServiceConfiguratoreSoap::Call(std::string_view operation, const std::string& parametersXml) const {
  ResponseMessage result;
  ParseReply(Post(operation, parametersXml), operation, result);
  return result;
}

ResponseMessage ServiceConfiguratoreSoap::RequestCheckTools(const std::string& culture,
                                                            const std::string& productId) const {
  return Call("RequestCheckTools", Parameters("culture", culture, "productId", productId));
}

ResponseMessage ServiceConfiguratoreSoap::RequestConfiguration(const std::string& culture,
                                                               const std::string& productId) const {
  return Call("RequestConfiguration", Parameters("culture", culture, "productId", productId));
}

ResponseMessage ServiceConfiguratoreSoap::RequestConfigurationData(const std::string& culture,
                                                                   const std::string& configurationid) const {
  // The element is "configurationid" here but "configurationId" in RequestDataDetails. XML names
  // are case-sensitive, so the two are not interchangeable.
  return Call("RequestConfigurationData", Parameters("culture", culture, "configurationid", configurationid));
}

ResponseMessage ServiceConfiguratoreSoap::RequestDocuments(const std::string& culture,
                                                           const std::string& configurationid,
                                                           const std::string& productId) const {
  // Here configurationid comes before productId, while the tree, XML and attachment requests put
  // productId first.
  return Call("RequestDocuments",
              Parameters("culture", culture, "configurationid", configurationid, "productId", productId));
}

ResponseMessage ServiceConfiguratoreSoap::RequestPhotometricImageFiles(const std::string& culture,
                                                                       const std::string& requestcode) const {
  return Call("RequestPhotometricImageFiles", Parameters("culture", culture, "requestcode", requestcode));
}

ResponseMessage ServiceConfiguratoreSoap::RequestPhotometricImageApplicationFiles(
    const std::string& culture, const std::string& requestcode) const {
  // Takes the same parameters as RequestPhotometricImageFiles; only the operation name tells the
  // two requests apart.
  return Call("RequestPhotometricImageApplicationFiles", Parameters("culture", culture, "requestcode", requestcode));
}

ResponseMessage ServiceConfiguratoreSoap::RequestParametricDiagram(const std::string& culture,
                                                                   const std::string& requestcode) const {
  return Call("RequestParametricDiagram", Parameters("culture", culture, "requestcode", requestcode));
}

ResponseMessage ServiceConfiguratoreSoap::FastCalc(const std::string& culture, const std::string& requestcode,
                                                   const ArrayOfParameter& calculatorparameters) const {
  // An empty calculatorparameters list is still sent, as an element without Parameter children.
  return Call("FastCalc", Parameters("culture", culture, "requestcode", requestcode, "calculatorparameters",
                                     calculatorparameters));
}

ResponseMessage ServiceConfiguratoreSoap::CalculateParametricDiagram(const std::string& culture,
                                                                     const std::string& requestcode,
                                                                     const std::string& diagram,
                                                                     const ArrayOfParameter& parameters) const {
  return Call("CalculateParametricDiagram", Parameters("culture", culture, "requestcode", requestcode, "diagram",
                                                       diagram, "parameters", parameters));
}

ResponseMessage ServiceConfiguratoreSoap::RequestCreateTree(const std::string& culture, const std::string& productId,
                                                            const std::string& family,
                                                            const std::string& configurationid) const {
  // All four values are strings, so a swapped pair would compile and go out under the wrong names;
  // keep each value next to its own name.
  return Call("RequestCreateTree", Parameters("culture", culture, "productId", productId, "family", family,
                                              "configurationid", configurationid));
}

ResponseMessage ServiceConfiguratoreSoap::RequestCreateXml(const std::string& culture, const std::string& productId,
                                                           const std::string& family,
                                                           const std::string& configurationid) const {
  return Call("RequestCreateXml", Parameters("culture", culture, "productId", productId, "family", family,
                                             "configurationid", configurationid));
}

ResponseMessage ServiceConfiguratoreSoap::RequestAttachment(const std::string& culture, const std::string& productId,
                                                            const std::string& family,
                                                            const std::string& configurationid) const {
  return Call("RequestAttachment", Parameters("culture", culture, "productId", productId, "family", family,
                                              "configurationid", configurationid));
}

ResponseMessage ServiceConfiguratoreSoap::RequestDataDetails(
    std::int32_t commandid, std::int32_t subcommand, const std::string& culture, const std::string& productId,
    const std::string& family, const ArrayOfParameter& modattribs, const ArrayOfParameter& specifiers, bool cache,
    const ArrayOfRequestCode& requestCodes, const std::string& configurationId,
    const ArrayOfParameter& parameters) const {
  // The types choose the rendering: numbers in decimal, cache as "true" or "false", lists as
  // nested elements. The lists modattribs, specifiers and parameters share one type, so the
  // compiler cannot catch a mix-up between them.
  return Call("RequestDataDetails",
              Parameters("commandid", commandid, "subcommand", subcommand, "culture", culture, "productId", productId,
                         "family", family, "modattribs", modattribs, "specifiers", specifiers, "cache", cache,
                         "requestCodes", requestCodes, "configurationId", configurationId, "parameters",
                         parameters));
}

void ServiceConfiguratoreSoap::RemoveAllCacheData() const {
  // The operation answers nothing: a well-formed envelope without a fault is
  // its success.
  TSoapReply parsed;
  // The fault check is called directly because ParseReply would insist on a result element that
  // this reply does not have. The empty parameter text leaves the operation without arguments.
  LoadSoapReply(Post("RemoveAllCacheData", {}), parsed);
  ThrowSoapFault(parsed);
}

ResponseMessage ServiceConfiguratoreSoap::RequestData(const std::string& xml) const {
  // The whole document is escaped as text, so it reaches the service as the string content of the
  // "xml" element and not as nested elements.
  return Call("RequestData", Parameters("xml", xml));
}

}  // namespace zo
