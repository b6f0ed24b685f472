#pragma once
// One element of the configuration document, built as text from the inside
// out: an element's text becomes the content of the element around it.
// Plain texts (descriptions, values, attribute values) are escaped, so that
// a description holding "&" or "<" reads back as it was written; markup
// made here is wrapped unchanged, never escaped a second time.

#include <string>
#include <string_view>
#include <vector>

namespace zo {

// Element text made by BuildXmlElement, or several joined.
struct TXmlMarkup {
  std::string Text;

  TXmlMarkup& operator+=(const TXmlMarkup& other) {
    Text += other.Text;
    return *this;
  }
  bool operator==(const TXmlMarkup&) const = default;
};

inline TXmlMarkup operator+(TXmlMarkup first, const TXmlMarkup& second) { return first += second; }

struct TXmlAttribute {
  std::string Name;
  std::string Value;
};

// "&", "<", ">" and the double quote as entities; everything else unchanged.
std::string EscapeXmlText(std::string_view text);

// <name attributes>content</name>, or <name attributes /> without content.
// Nothing at all for an empty name, and for neither content nor attributes.
TXmlMarkup BuildXmlElement(std::string_view name, std::string_view text,
                           const std::vector<TXmlAttribute>& attributes = {});
TXmlMarkup BuildXmlElement(std::string_view name, const TXmlMarkup& content,
                           const std::vector<TXmlAttribute>& attributes = {});

}  // namespace zo
