/*
 * Turns the text of a SOAP reply into one of the response classes. A public ParseReply passes its
 * class to ParseWith, which loads the XML, finds the result element and lets ReadObject walk the
 * properties. For each property the matching Read overload looks up the child element by name;
 * arrays and nested objects call ReadObject again. A missing array, byte or nested element leaves
 * the member as it was constructed.
 */
#include "app/VersionServiceReply.h"

#include <cstring>
#include <type_traits>

#include <pugixml.hpp>

#include "app/SoapReply.h"
#include "app/VersionServiceProperties.h"

namespace zo {
namespace {

// This and the integer overload give ReadSoapField the common name Read, which the visitor in
// ReadObject calls for every property type.
void Read(const pugi::xml_node& node, std::string_view name, TOptionalText& value) {
  ReadSoapField(node, name, value);
}

void Read(const pugi::xml_node& node, std::string_view name, std::int32_t& value) {
  ReadSoapField(node, name, value);
}

// Maps a character to its six-bit value, for example 'a' to 26 and '0' to 52, or to -1 outside the
// alphabet. The '=' is left to the caller.
int Base64Digit(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

void Read(const pugi::xml_node& node, std::string_view name, TOptionalBytes& value) {
  const pugi::xml_node element = XmlChild(node, name);
  if (!element) return;
  const std::string text = XmlElementText(element);
  std::vector<std::uint8_t> bytes;
  std::uint32_t bits = 0;
  int count = 0;
  int padding = 0;
  for (const char c : text) {
    // Line breaks and blanks do not count towards a group of four, so wrapped base64 is accepted.
    if (std::strchr(" \t\r\n", c)) continue;
    // Padding enters as a zero digit, so the last group also reaches four characters and 24 bits.
    const int digit = c == '=' ? 0 : Base64Digit(c);
    // Once a '=' has been seen only another may follow, and at most two are allowed. `padding` is
    // raised inside the last test, so it already counts the current character.
    if (digit < 0 || (padding > 0 && c != '=') || (c == '=' && ++padding > 2))
      throw EVersionServiceError(std::string(name) + " is not base64");
    bits = bits << 6 | static_cast<std::uint32_t>(digit);
    if (++count % 4 == 0) {
      // Each '=' drops one byte from the low end. "QUI=" gives the bits 0x414200 with padding 1,
      // so shifts 16 and 8 yield 0x41 and 0x42; "QQ==" yields only 0x41.
      for (int shift = 16; shift >= 8 * padding; shift -= 8) bytes.push_back(static_cast<std::uint8_t>(bits >> shift));
      bits = 0;
    }
  }
  if (count % 4 != 0) throw EVersionServiceError(std::string(name) + " is not base64");
  // Assigned last, so bad input leaves the member alone. An element without digits gives a set but
  // empty value, unlike a missing one.
  value = std::move(bytes);
}

// Declared ahead because the array and nested-object overloads call it, while it calls them.
template <typename T>
void ReadObject(const pugi::xml_node& node, T& object);

// An array element holds one child element per item.
template <typename T>
void Read(const pugi::xml_node& node, std::string_view name, TOptionalArray<T>& value) {
  const pugi::xml_node element = XmlChild(node, name);
  if (!element) return;
  std::vector<T> items;
  for (pugi::xml_node child = element.first_child(); child; child = child.next_sibling()) {
    // Comments and loose text between the items are not items.
    if (child.type() != pugi::node_element) continue;
    if constexpr (std::is_same_v<T, std::string>) {
      items.push_back(XmlElementText(child));
    } else {
      // The item is filled in place. The reference stays valid because `items` does not grow until
      // the next round.
      ReadObject(child, items.emplace_back());
    }
  }
  value = std::move(items);
}

// A nested object.
template <typename T>
void Read(const pugi::xml_node& node, std::string_view name, std::optional<T>& value) {
  const pugi::xml_node element = XmlChild(node, name);
  if (!element) return;
  T read;
  ReadObject(element, read);
  value = std::move(read);
}

template <typename T>
void ReadObject(const pugi::xml_node& node, T& object) {
  VisitProperties(object, [&node](std::string_view name, auto& property) { Read(node, name, property); });
}

// Loads the reply, finds the result and fills a fresh object, so that a
// failure leaves the caller's object untouched.
template <typename T>
void ParseWith(std::string_view reply, std::string_view operation, T& result) {
  // Must outlive the ReadObject call: a pugi node is only a handle into its loaded document.
  TSoapReply parsed;
  LoadSoapReply(reply, parsed);
  T read;
  ReadObject(SoapResult(parsed, operation), read);
  result = std::move(read);
}

}  // namespace

// The overloads from here on only fix T for ParseWith. A new response class needs one too, along
// with its VisitProperties.
void ParseReply(std::string_view reply, std::string_view operation, CheckVersionResponse& result) {
  ParseWith(reply, operation, result);
}

void ParseReply(std::string_view reply, std::string_view operation, PhotometricDataResponse& result) {
  ParseWith(reply, operation, result);
}

void ParseReply(std::string_view reply, std::string_view operation, CertificationsResponse& result) {
  ParseWith(reply, operation, result);
}

void ParseReply(std::string_view reply, std::string_view operation, ImageResponse& result) {
  ParseWith(reply, operation, result);
}

void ParseReply(std::string_view reply, std::string_view operation, ImageHirezResponse& result) {
  ParseWith(reply, operation, result);
}

void ParseReply(std::string_view reply, std::string_view operation, ListImageHirezResponse& result) {
  ParseWith(reply, operation, result);
}

void ParseReply(std::string_view reply, std::string_view operation, AccessoriesResponse& result) {
  ParseWith(reply, operation, result);
}

void ParseReply(std::string_view reply, std::string_view operation, LampsResponse& result) {
  ParseWith(reply, operation, result);
}

void ParseReply(std::string_view reply, std::string_view operation, CLOLinesOpticsResponse& result) {
  ParseWith(reply, operation, result);
}

void ParseReply(std::string_view reply, std::string_view operation, CLOEnelCodeResponse& result) {
  ParseWith(reply, operation, result);
}

void ParseReply(std::string_view reply, std::string_view operation, PDF_Vordex_Response& result) {
  ParseWith(reply, operation, result);
}

}  // namespace zo
