/*
 * Parses a SOAP reply and takes typed values out of it. LoadSoapReply fills a TSoapReply,
 * SoapResult walks from its Body to the result element, and the ReadSoapField overloads copy
 * single fields from a node. Nodes are only handles into the parsed Document, so the TSoapReply
 * must outlive the nodes taken from it; the copied values do not depend on it.
 */
#include "app/SoapReply.h"

#include <charconv>

namespace zo {
namespace {

std::string_view Trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

}  // namespace

std::string_view XmlLocalName(const pugi::xml_node& node) {
  const std::string_view name = node.name();
  const auto colon = name.find(':');
  return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

pugi::xml_node XmlChild(const pugi::xml_node& parent, std::string_view name) {
  // Looks at direct children only. An empty parent has none, so lookups can be chained and a
  // missing step simply ends in an empty node.
  for (pugi::xml_node child = parent.first_child(); child; child = child.next_sibling())
    if (child.type() == pugi::node_element && XmlLocalName(child) == name) return child;
  return {};
}

std::string XmlElementText(const pugi::xml_node& element) {
  std::string text;
  // Text inside nested elements is not gathered. An element without text gives an empty string.
  for (pugi::xml_node child = element.first_child(); child; child = child.next_sibling())
    if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) text += child.value();
  return text;
}

void LoadSoapReply(std::string_view reply, TSoapReply& parsed) {
  const pugi::xml_parse_result loaded =
      parsed.Document.load_buffer(reply.data(), reply.size(), pugi::parse_default, pugi::encoding_auto);
  if (!loaded) throw EWebServiceError(std::string("reply is not XML: ") + loaded.description());
  const pugi::xml_node envelope = parsed.Document.document_element();
  if (XmlLocalName(envelope) != "Envelope") throw EWebServiceError("reply is not a SOAP envelope");
  parsed.Body = XmlChild(envelope, "Body");
  if (!parsed.Body) throw EWebServiceError("reply has no SOAP body");
}

void ThrowSoapFault(const TSoapReply& parsed) {
  if (const pugi::xml_node fault = XmlChild(parsed.Body, "Fault"))
    throw EWebServiceError("SOAP fault: " + XmlElementText(XmlChild(fault, "faultstring")));
}

pugi::xml_node SoapResult(const TSoapReply& parsed, std::string_view operation) {
  // The fault is checked first so that the server's reason is reported rather than a missing
  // result. Operation "GetPrice" then leads to "GetPriceResponse" and, inside it,
  // "GetPriceResult".
  ThrowSoapFault(parsed);
  const std::string op(operation);
  const pugi::xml_node response = XmlChild(parsed.Body, op + "Response");
  const pugi::xml_node result = response ? XmlChild(response, op + "Result") : pugi::xml_node();
  if (!result) throw EWebServiceError("reply lacks " + op + "Result");
  return result;
}

bool IsSoapFault(std::string_view reply, std::string& reason) {
  TSoapReply parsed;
  try {
    LoadSoapReply(reply, parsed);
  } catch (const EWebServiceError&) {
    // A reply that is no SOAP envelope, such as an HTML error page, is no fault; PostSoap then
    // reports the HTTP status. `reason` stays untouched.
    return false;
  }
  const pugi::xml_node fault = XmlChild(parsed.Body, "Fault");
  if (!fault) return false;
  reason = XmlElementText(XmlChild(fault, "faultstring"));
  return true;
}

void ReadSoapField(const pugi::xml_node& node, std::string_view name, TOptionalText& value) {
  // A present but empty element sets an empty text, which keeps it distinct from a missing one.
  if (const pugi::xml_node element = XmlChild(node, name)) value = XmlElementText(element);
}

void ReadSoapField(const pugi::xml_node& node, std::string_view name, std::int32_t& value) {
  const pugi::xml_node element = XmlChild(node, name);
  if (!element) return;
  const std::string text = XmlElementText(element);
  std::string_view digits = Trimmed(text);
  // xsd:int allows a leading plus, which std::from_chars refuses; "+5" is read as "5".
  if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // The whole text must be used up, so "12x" is refused, as is a number beyond 32 bits such as
  // 3000000000.
  if (digits.empty() || error != std::errc() || end != digits.data() + digits.size())
    throw EWebServiceError("'" + text + "' in " + std::string(name) + " is not a valid integer");
}

void ReadSoapField(const pugi::xml_node& node, std::string_view name, bool& value) {
  const pugi::xml_node element = XmlChild(node, name);
  if (!element) return;
  const std::string text = XmlElementText(element);
  const std::string_view word = Trimmed(text);
  if (word == "true" || word == "1")
    value = true;
  else if (word == "false" || word == "0")
    value = false;
  else
    throw EWebServiceError("'" + text + "' in " + std::string(name) + " is not a valid Boolean");
}

}  // namespace zo
