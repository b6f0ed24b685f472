/*
 * Pins down the text that BuildXmlElement makes and how it is escaped. Plain strings are escaped
 * on their way into an element, while a TXmlMarkup counts as finished and is nested as it stands,
 * so larger documents are built from the inside out. The last test parses such a document with
 * pugixml to show that the texts survive the round trip.
 */
#include "config/BuildXmlElement.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <string>

namespace zo {
namespace {

TEST(BuildXmlElement, ShapesByAttributesAndContent) {
  struct Case {
    std::string name, content;
    std::vector<TXmlAttribute> attributes;
    std::string expected;
  };
  // Attributes without content close the element in its own tag; with neither, or with an empty
  // name, the result is empty text. The apostrophe may stay as it is because attribute values are
  // put in double quotes.
  const Case cases[] = {
      {"ver", "1.2", {}, "<ver>1.2</ver>"},
      {"att", "", {{"id", "LUNG"}}, "<att id=\"LUNG\" />"},
      {"att", "", {{"id", "LUNG"}, {"kind", "7"}}, "<att id=\"LUNG\" kind=\"7\" />"},
      {"att", "1200", {{"id", "LUNG"}}, "<att id=\"LUNG\">1200</att>"},
      {"att", "", {}, ""},
      {"", "1200", {{"id", "LUNG"}}, ""},
      {"d", "A&B <x> \"q\" 'a'", {{"v", "<\"&'>"}},
       "<d v=\"&lt;&quot;&amp;'&gt;\">A&amp;B &lt;x&gt; &quot;q&quot; 'a'</d>"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(BuildXmlElement(c.name, c.content, c.attributes).Text, c.expected) << c.name << "|" << c.content;
}

TEST(BuildXmlElement, MarkupMadeEarlierIsWrappedUnchanged) {
  // The ampersand of x&y must be escaped once: a second pass by the wrapping element would escape
  // the entity itself.
  const TXmlMarkup inner = BuildXmlElement("a", "x&y") + BuildXmlElement("b", "", {{"k", "<"}});
  EXPECT_EQ(inner.Text, "<a>x&amp;y</a><b k=\"&lt;\" />");
  EXPECT_EQ(BuildXmlElement("root", inner).Text, "<root><a>x&amp;y</a><b k=\"&lt;\" /></root>");
  EXPECT_EQ(BuildXmlElement("root", TXmlMarkup{}).Text, "");
}

// A document of descriptions holding every reserved character reads back
// with the texts as they were given.
TEST(BuildXmlElement, DocumentReadsBackThroughAnXmlParser) {
  const std::string description = "Profilo 35 & 50 <IP40> \"opale\" > 2'";
  const std::string value = "A&B<C>\"D\"";
  TXmlMarkup attributes;
  // The description travels as element content and the value as an attribute, so both ways of
  // escaping are read back.
  attributes += BuildXmlElement("att_attrib", BuildXmlElement("desc", description),
                                {{"name", "OTTICA"}, {"value", value}});
  attributes += BuildXmlElement("att_attrib", "", {{"name", "<&>"}});
  const TXmlMarkup root = BuildXmlElement("att_root", BuildXmlElement("app", "Zo & co") + attributes);

  pugi::xml_document document;
  ASSERT_TRUE(document.load_string(root.Text.c_str())) << root.Text;
  const pugi::xml_node top = document.child("att_root");
  EXPECT_STREQ(top.child_value("app"), "Zo & co");
  const pugi::xml_node first = top.child("att_attrib");
  EXPECT_EQ(std::string(first.attribute("value").value()), value);
  EXPECT_EQ(std::string(first.child_value("desc")), description);
  EXPECT_STREQ(first.next_sibling("att_attrib").attribute("name").value(), "<&>");
}

}  // namespace
}  // namespace zo
