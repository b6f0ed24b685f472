// The replies of the version service read into their data classes: optional
// elements and their flags, arrays of objects, base64 bytes, prefixes.

#include <gtest/gtest.h>

#include "app/VersionServiceReply.h"

namespace zo {
namespace {

// Wraps the fields in the nesting the reader looks for: Envelope, Body, then the operation's name
// with "Response" and with "Result". The prefix is a parameter because a sender may bind the
// envelope's namespace to any prefix.
std::string Reply(const std::string& operation, const std::string& fields, const std::string& prefix = "soap") {
  return "<?xml version=\"1.0\" encoding=\"utf-8\"?><" + prefix + ":Envelope xmlns:" + prefix +
         "=\"http://schemas.xmlsoap.org/soap/envelope/\"><" + prefix + ":Body><" + operation +
         "Response xmlns=\"http://tempuri.org/\"><" + operation + "Result>" + fields + "</" + operation +
         "Result></" + operation + "Response></" + prefix + ":Body></" + prefix + ":Envelope>";
}

// The code is a plain number that falls back to 0, whereas the texts are optional, so only they
// can tell an absent element from an empty one. The reply uses the prefix "s" to show that the
// prefix itself does not matter.
TEST(VersionServiceReply, AbsentElementsStayUnsetAndAnAbsentCodeReadsZero) {
  CheckVersionResponse response;
  ParseReply(Reply("CheckVersionApplication", "<MajorVersion>12</MajorVersion><DataVersion/>", "s"),
             "CheckVersionApplication", response);
  EXPECT_EQ(response.MajorVersion, "12");
  EXPECT_EQ(response.DataVersion, "");  // present and empty: set
  EXPECT_FALSE(response.MinorVersion);
  EXPECT_FALSE(response.ErrorName);
  EXPECT_EQ(response.ErrorCode, 0);
}

TEST(VersionServiceReply, TextsKeepEntitiesCdataAndUtf8) {
  CheckVersionResponse response;
  ParseReply(Reply("CheckVersionApplication",
                   "<ErrorCode> -4 </ErrorCode><ErrorName>R&amp;D &lt;Caf\xC3\xA9&gt; <![CDATA[x<y]]></ErrorName>"),
             "CheckVersionApplication", response);
  // Blanks around a number are ignored, while the text below keeps its inner blanks and joins the
  // CDATA section to what stands before it.
  EXPECT_EQ(response.ErrorCode, -4);
  EXPECT_EQ(response.ErrorName, "R&D <Caf\xC3\xA9> x<y");
}

TEST(VersionServiceReply, ArraysOwnTheirObjectsWithTheirOwnFlags) {
  LampsResponse lamps;
  ParseReply(Reply("GetLamps",
                   "<Cod_Art>A1</Cod_Art><Lamps><Lamp><Cod_Lamp>L1</Cod_Lamp><Lampada>LED</Lampada>"
                   "<Numero_Lampade>2</Numero_Lampade></Lamp><Lamp><Numero_Lampade>1</Numero_Lampade></Lamp>"
                   "</Lamps>"),
             "GetLamps", lamps);
  ASSERT_TRUE(lamps.Lamps);
  ASSERT_EQ(lamps.Lamps->size(), 2u);
  EXPECT_EQ((*lamps.Lamps)[0].Cod_Lamp, "L1");
  EXPECT_EQ((*lamps.Lamps)[0].Numero_Lampade, 2);
  // The second lamp has only a number. Its other fields must be unset and not carry over "L1" and
  // "LED" from the lamp before.
  EXPECT_FALSE((*lamps.Lamps)[1].Cod_Lamp);
  EXPECT_FALSE((*lamps.Lamps)[1].Lampada);
  EXPECT_EQ((*lamps.Lamps)[1].Numero_Lampade, 1);
  EXPECT_FALSE(lamps.Articolo);

  AccessoriesResponse accessories;
  ParseReply(Reply("GetAccessories",
                   "<Accessories><Accessory><Cod_Acc>X</Cod_Acc><Colori><ColoreAccessorio><Cod_Colore>9010"
                   "</Cod_Colore></ColoreAccessorio><ColoreAccessorio><Descrizione>Black</Descrizione>"
                   "</ColoreAccessorio></Colori></Accessory><Accessory/></Accessories>"),
             "GetAccessories", accessories);
  // The empty <Accessory/> still counts as an object, which is why there are two; its Colori stays
  // unset.
  ASSERT_EQ(accessories.Accessories->size(), 2u);
  const Accessory& first = (*accessories.Accessories)[0];
  ASSERT_EQ(first.Colori->size(), 2u);
  EXPECT_EQ((*first.Colori)[0].Cod_Colore, "9010");
  EXPECT_EQ((*first.Colori)[1].Descrizione, "Black");
  EXPECT_FALSE((*accessories.Accessories)[1].Colori);

  CertificationsResponse certifications;
  ParseReply(Reply("GetCertifications", "<CertProduct><string>CE</string><string/></CertProduct>"),
             "GetCertifications", certifications);
  // In an array of plain strings an empty element is an entry of its own, so it is kept as "" and
  // not skipped.
  EXPECT_EQ(certifications.CertProduct, (std::vector<std::string>{"CE", ""}));

  CLOLinesOpticsResponse lines;
  ParseReply(Reply("GetCLOLinesOptics", "<Lines><Linea><IdLinea>3</IdLinea></Linea></Lines><Optics/>"),
             "GetCLOLinesOptics", lines);
  EXPECT_EQ(lines.Lines->at(0).IdLinea, 3);
  EXPECT_FALSE(lines.Lines->at(0).DescLinea);
  // A list that is present but empty is set with no entries, unlike a list that is absent from the
  // reply.
  EXPECT_TRUE(lines.Optics && lines.Optics->empty());

  PhotometricDataResponse data;
  ParseReply(Reply("ProductDataLinesAll", "<DataProduct/>"), "ProductDataLinesAll", data);
  EXPECT_TRUE(data.DataProduct);
}

TEST(VersionServiceReply, BytesAreBase64) {
  struct TCase {
    const char* text;
    std::vector<std::uint8_t> bytes;  // decoded by hand
  };
  // In the first row "AAEC" gives 00 01 02; in "/w==" the digits 63 and 48 are the bits 111111
  // 110000, whose first eight make FF. Blanks and line breaks between digits are skipped, and an
  // empty element gives no bytes.
  const TCase cases[] = {
      {"AAEC/w==", {0x00, 0x01, 0x02, 0xFF}},
      {"TWFu", {'M', 'a', 'n'}},
      {"TWE=", {'M', 'a'}},
      {" TW\nE= ", {'M', 'a'}},
      {"", {}},
  };
  for (const TCase& c : cases) {
    PDF_Vordex_Response pdf;
    ParseReply(Reply("Get_PDF_catalogo", std::string("<ContenutoPDF>") + c.text + "</ContenutoPDF>"),
               "Get_PDF_catalogo", pdf);
    EXPECT_EQ(pdf.ContenutoPDF, c.bytes) << c.text;
  }
  // Each one breaks a different rule: a group of three characters, a digit after the padding, a
  // single digit (six bits, too few for a byte), a character outside the alphabet, and padding at
  // the front.
  for (const char* bad : {"TWE", "TW=E", "T===", "TWE*", "=TWE"}) {
    ImageHirezResponse image;
    EXPECT_THROW(ParseReply(Reply("GetImages_Hirez", std::string("<StreamImage>") + bad + "</StreamImage>"),
                            "GetImages_Hirez", image),
                 EVersionServiceError)
        << bad;
  }
}

TEST(VersionServiceReply, AFailedReadLeavesTheResultAsItWas) {
  CheckVersionResponse response;
  response.MajorVersion = "keep";
  // The last reply is the telling one: its MajorVersion is good and comes before an ErrorCode one
  // above the 32-bit maximum. A reader that filled the caller's object as it went along would
  // already have replaced "keep".
  for (const std::string& reply :
       {std::string("<x/>"), std::string(), Reply("Other", "<MajorVersion>1</MajorVersion>"),
        Reply("CheckVersionApplication", "<MajorVersion>1</MajorVersion><ErrorCode>2147483648</ErrorCode>")}) {
    EXPECT_THROW(ParseReply(reply, "CheckVersionApplication", response), EVersionServiceError) << reply;
    EXPECT_EQ(response.MajorVersion, "keep");
  }
}

}  // namespace
}  // namespace zo
