/*
 * Turns plain texts into element markup. The plain-text overload escapes its text and delegates to
 * the markup overload, which alone decides between nothing, a self-closed element and an opening
 * and closing pair.
 */
#include "config/BuildXmlElement.h"

namespace zo {

std::string EscapeXmlText(std::string_view text) {
  std::string escaped;
  escaped.reserve(text.size());
  // One pass over the source, so the ampersand of an entity just written is not escaped again.
  // Bytes of multi-byte characters reach the default case and stay intact.
  for (const char c : text) {
    switch (c) {
      case '&':
        escaped += "&amp;";
        break;
      case '<':
        escaped += "&lt;";
        break;
      case '>':
        escaped += "&gt;";
        break;
      case '"':
        escaped += "&quot;";
        break;
      default:
        escaped += c;
    }
  }
  return escaped;
}

TXmlMarkup BuildXmlElement(std::string_view name, std::string_view text, const std::vector<TXmlAttribute>& attributes) {
  return BuildXmlElement(name, TXmlMarkup{EscapeXmlText(text)}, attributes);
}

TXmlMarkup BuildXmlElement(std::string_view name, const TXmlMarkup& content,
                           const std::vector<TXmlAttribute>& attributes) {
  if (name.empty() || (content.Text.empty() && attributes.empty())) return {};
  std::string element = "<";
  element += name;
  for (const TXmlAttribute& attribute : attributes)
    element += " " + attribute.Name + "=\"" + EscapeXmlText(attribute.Value) + "\"";
  // Only attributes can have brought an element without content this far.
  if (content.Text.empty()) return {element + " />"};
  element += ">";
  element += content.Text;
  element += "</";
  element += name;
  element += ">";
  return {element};
}

}  // namespace zo
