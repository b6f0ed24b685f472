#pragma once
// Reading the replies of the SOAP services: SOAP 1.1 envelopes whose Body
// holds <Operation>Response/<Operation>Result. Elements are found by their
// local name, whatever prefix the server gives them.

#include <string>
#include <string_view>

#include <pugixml.hpp>

#include "app/HttpTransfer.h"
#include "app/SoapTypes.h"

namespace zo {

std::string_view XmlLocalName(const pugi::xml_node& node);
// The first child element of that local name, or an empty node.
pugi::xml_node XmlChild(const pugi::xml_node& parent, std::string_view name);
// The text of the element: every text and CDATA piece below it, in order.
std::string XmlElementText(const pugi::xml_node& element);

struct TSoapReply {
  pugi::xml_document Document;
  pugi::xml_node Body;
};

// Raises EWebServiceError for a reply that is not XML or not an envelope.
void LoadSoapReply(std::string_view reply, TSoapReply& parsed);
// The <operation>Result element; raises EWebServiceError for a fault or a
// reply without it.
pugi::xml_node SoapResult(const TSoapReply& parsed, std::string_view operation);
// Raises EWebServiceError when the body holds a fault.
void ThrowSoapFault(const TSoapReply& parsed);

// True when the reply is a SOAP fault; `reason` is then its faultstring.
bool IsSoapFault(std::string_view reply, std::string& reason);

// The optional element `name` of `node`, when present.
void ReadSoapField(const pugi::xml_node& node, std::string_view name, TOptionalText& value);
// Raises EWebServiceError for a text that is not an xsd:int or xsd:boolean.
void ReadSoapField(const pugi::xml_node& node, std::string_view name, std::int32_t& value);
void ReadSoapField(const pugi::xml_node& node, std::string_view name, bool& value);

}  // namespace zo
