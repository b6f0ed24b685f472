/*
 * Turns a data class back into the XML that the reply reader understands. A public
 * WriteServiceObject passes its object to Written, which starts an empty string and has
 * WriteObject append to it. WriteObject puts the tags around a walk over the properties, and the
 * Write overload for each property type adds its element or, for an unset optional, nothing.
 * Arrays and nested objects lead back to WriteObject, so the one string grows in document order.
 */
#include "app/VersionServiceWriter.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <type_traits>
#include <vector>

#include "app/SoapClient.h"
#include "app/VersionServiceProperties.h"

namespace zo {
namespace {

// The name is appended unescaped, so it must already be a valid XML element name; the same holds
// for Close.
void Open(std::string& xml, std::string_view name) {
  xml += '<';
  xml += name;
  xml += '>';
}

void Close(std::string& xml, std::string_view name) {
  xml += "</";
  xml += name;
  xml += '>';
}

std::string Base64(const std::vector<std::uint8_t>& bytes) {
  static constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string text;
  // Four digits for each group of three bytes, rounded up: 4 bytes give (4 + 2) / 3 * 4 = 8.
  text.reserve((bytes.size() + 2) / 3 * 4);
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    const std::size_t count = std::min<std::size_t>(3, bytes.size() - i);
    std::uint32_t bits = 0;
    // Bytes missing from the last group count as zero, so the 24 bits are always complete.
    for (std::size_t j = 0; j < 3; ++j) bits = bits << 8 | (j < count ? bytes[i + j] : 0u);
    // `count` bytes need count + 1 digits and the rest is '='. The bytes 0x41 0x42 give the bits
    // 0x414200, thus the digits 16, 20 and 8 and one '=': "QUI=".
    for (std::size_t j = 0; j < 4; ++j) text += j <= count ? kDigits[bits >> (18 - 6 * j) & 63] : '=';
  }
  return text;
}

// Declared ahead because the array and nested-object overloads call it before its definition.
template <typename T>
void WriteObject(std::string& xml, std::string_view name, const T& object);

// Has no unset state, so a 0 that came from a missing element is written as an explicit 0.
void Write(std::string& xml, std::string_view name, std::int32_t value) {
  Open(xml, name);
  xml += std::to_string(value);
  Close(xml, name);
}

void Write(std::string& xml, std::string_view name, const TOptionalText& value) {
  if (!value) return;
  Open(xml, name);
  // May raise for a text that XML cannot carry. The partly built string belongs to Written and is
  // dropped with it, so the caller never sees half an object.
  xml += XmlEscaped(*value);
  Close(xml, name);
}

void Write(std::string& xml, std::string_view name, const TOptionalBytes& value) {
  if (!value) return;
  Open(xml, name);
  xml += Base64(*value);
  Close(xml, name);
}

template <typename T>
void Write(std::string& xml, std::string_view name, const TOptionalArray<T>& value) {
  if (!value) return;
  // The tags are written even without items: a set but empty Lamps becomes <Lamps></Lamps>, which
  // the reader restores as set and empty.
  Open(xml, name);
  for (const T& item : *value) {
    if constexpr (std::is_same_v<T, std::string>) {
      // Wrapping the item makes it a set optional, so the text overload escapes it and writes its
      // element even when the text is empty.
      Write(xml, ArrayItemName<T>(), TOptionalText(item));
    } else {
      WriteObject(xml, ArrayItemName<T>(), item);
    }
  }
  Close(xml, name);
}

// A nested object.
template <typename T>
void Write(std::string& xml, std::string_view name, const std::optional<T>& value) {
  if (value) WriteObject(xml, name, *value);
}

template <typename T>
void WriteObject(std::string& xml, std::string_view name, const T& object) {
  Open(xml, name);
  // The overload is chosen by the static type of each property, so a property of a new type needs
  // a Write here and a Read in the reader.
  VisitProperties(object, [&xml](std::string_view property, const auto& value) { Write(xml, property, value); });
  Close(xml, name);
}

template <typename T>
std::string Written(std::string_view element, const T& object) {
  std::string xml;
  WriteObject(xml, element, object);
  return xml;
}

}  // namespace

// The caller names the outermost element; it need not match the class name.
std::string WriteServiceObject(std::string_view element, const CheckVersionResponse& object) {
  return Written(element, object);
}
std::string WriteServiceObject(std::string_view element, const PhotometricDataResponse& object) {
  return Written(element, object);
}
// Gives just the opening and closing tag, as DataProduct has no properties.
std::string WriteServiceObject(std::string_view element, const DataProduct& object) {
  return Written(element, object);
}
std::string WriteServiceObject(std::string_view element, const CertificationsResponse& object) {
  return Written(element, object);
}
std::string WriteServiceObject(std::string_view element, const ImageResponse& object) {
  return Written(element, object);
}
std::string WriteServiceObject(std::string_view element, const ImageHirezResponse& object) {
  return Written(element, object);
}
std::string WriteServiceObject(std::string_view element, const ListImageHirezResponse& object) {
  return Written(element, object);
}
// Unlike the ParseReply overloads, these also take the item classes, so one item can be written on
// its own.
std::string WriteServiceObject(std::string_view element, const ProductImageHirez& object) {
  return Written(element, object);
}
std::string WriteServiceObject(std::string_view element, const AccessoriesResponse& object) {
  return Written(element, object);
}
std::string WriteServiceObject(std::string_view element, const Accessory& object) {
  return Written(element, object);
}
std::string WriteServiceObject(std::string_view element, const ColoreAccessorio& object) {
  return Written(element, object);
}
std::string WriteServiceObject(std::string_view element, const LampsResponse& object) {
  return Written(element, object);
}
std::string WriteServiceObject(std::string_view element, const Lamp& object) { return Written(element, object); }
std::string WriteServiceObject(std::string_view element, const CLOLinesOpticsResponse& object) {
  return Written(element, object);
}
std::string WriteServiceObject(std::string_view element, const Linea& object) { return Written(element, object); }
std::string WriteServiceObject(std::string_view element, const Ottica& object) { return Written(element, object); }
std::string WriteServiceObject(std::string_view element, const CLOEnelCodeResponse& object) {
  return Written(element, object);
}
std::string WriteServiceObject(std::string_view element, const PDF_Vordex_Response& object) {
  return Written(element, object);
}

}  // namespace zo
