// The data classes of the version service written as the service's XML:
// references written by hand from the format, and every response class read
// back from a reply holding what was written.

#include <gtest/gtest.h>

#include "SoapEnvelopes.h"
#include "app/HttpTransfer.h"
#include "app/VersionServiceReply.h"
#include "app/VersionServiceWriter.h"

namespace zo {
namespace {

// A default Lamp still yields its count as 0, because an integer has no unset state, while its
// unset texts leave no element at all. Expected strings are compared whole, so the order of the
// elements counts too.
TEST(VersionServiceWriter, WritesOnlyTheSetPropertiesAndAlwaysTheIntegers) {
  EXPECT_EQ(WriteServiceObject("Lamp", Lamp{}), "<Lamp><Numero_Lampade>0</Numero_Lampade></Lamp>");
  // Set but empty differs from unset: the fourth member "" gives an empty Tipologia element, the
  // nullopt after it gives nothing.
  EXPECT_EQ(WriteServiceObject("Lamp", Lamp{"L&1", "T5 <HE>", 2, "", std::nullopt}),
            "<Lamp><Cod_Lamp>L&amp;1</Cod_Lamp><Lampada>T5 &lt;HE&gt;</Lampada>"
            "<Numero_Lampade>2</Numero_Lampade><Tipologia></Tipologia></Lamp>");
  // The two UTF-8 bytes of the accented letter pass through unchanged, not as a character
  // reference.
  EXPECT_EQ(WriteServiceObject("Ottica", Ottica{-7, "Caf\xC3\xA9"}),
            "<Ottica><IdOttica>-7</IdOttica><DescOttica>Caf\xC3\xA9</DescOttica></Ottica>");
  EXPECT_EQ(WriteServiceObject("DataProduct", DataProduct{}), "<DataProduct></DataProduct>");
  EXPECT_EQ(WriteServiceObject("R", PhotometricDataResponse{DataProduct{}, 0, "x"}),
            "<R><DataProduct></DataProduct><ErrorCode>0</ErrorCode><ErrorName>x</ErrorName></R>");
  // XML 1.0 has no way to carry U+0001, not even escaped, so the writer has to throw instead of
  // producing a document no parser accepts.
  EXPECT_THROW(WriteServiceObject("Lamp", Lamp{"a\x01", {}, 1, {}, {}}), EWebServiceError);
}

TEST(VersionServiceWriter, WritesArraysItemByItemUnderTheItemClassName) {
  AccessoriesResponse accessories;
  // The second accessory and the second colour have nothing set; each must still give an empty
  // element, or the list would lose an item.
  accessories.Accessories = std::vector<Accessory>{
      Accessory{"X", {}, {}, {}, std::vector<ColoreAccessorio>{{"9010", {}}, {}}}, {}};
  accessories.ErrorCode = 3;
  EXPECT_EQ(WriteServiceObject("GetAccessoriesResult", accessories),
            "<GetAccessoriesResult><Accessories><Accessory><Cod_Acc>X</Cod_Acc><Colori><ColoreAccessorio>"
            "<Cod_Colore>9010</Cod_Colore></ColoreAccessorio><ColoreAccessorio></ColoreAccessorio></Colori>"
            "</Accessory><Accessory></Accessory></Accessories><ErrorCode>3</ErrorCode></GetAccessoriesResult>");
  // Plain strings have no class of their own, so their items go under "string".
  EXPECT_EQ(WriteServiceObject("R", CertificationsResponse{std::vector<std::string>{"CE", "ENEC"}, 0, {}}),
            "<R><CertProduct><string>CE</string><string>ENEC</string></CertProduct><ErrorCode>0</ErrorCode></R>");
  // A list that is set but empty keeps its element, while the unset members around it vanish.
  EXPECT_EQ(WriteServiceObject("R", LampsResponse{{}, {}, std::vector<Lamp>{}, 0, {}}),
            "<R><Lamps></Lamps><ErrorCode>0</ErrorCode></R>");
}

TEST(VersionServiceWriter, WritesBytesInBase64) {
  // The lengths cover each remainder of three: one byte over pads with "==", two with "=", none
  // with nothing. For 0xFF the bits split into 111111 and 110000, that is 63 and 48, hence "/w==".
  const std::pair<std::vector<std::uint8_t>, const char*> cases[] = {
      {{}, ""}, {{0xFF}, "/w=="}, {{0, 255}, "AP8="}, {{0, 255, 10}, "AP8K"}, {{0, 255, 10, 'M'}, "AP8KTQ=="}};
  for (const auto& [bytes, base64] : cases) {
    EXPECT_EQ(WriteServiceObject("R", PDF_Vordex_Response{{}, bytes, 0, {}}),
              std::string("<R><ContenutoPDF>") + base64 + "</ContenutoPDF><ErrorCode>0</ErrorCode></R>");
  }
}

// Wraps the written object as a SOAP reply and parses it into a fresh T. Both element names derive
// from the operation: "GetLamps" gives GetLampsResponse around GetLampsResult. A property lost on
// either side keeps its default in the result, so the caller's comparison fails.
template <typename T>
T ReadBack(const std::string& operation, const T& written) {
  T read;
  // The writer adds no namespace, so the inner elements inherit the default one declared here.
  ParseReply(test::Envelope("<" + operation + "Response xmlns=\"http://tempuri.org/\">" +
                            WriteServiceObject(operation + "Result", written) + "</" + operation + "Response>"),
             operation, read);
  return read;
}

TEST(VersionServiceWriter, EveryResponseReadsBackAsWritten) {
  // Values that raw XML text could not hold or would take for markup; seven bytes also leave one
  // over, so the padding is read back too.
  const std::vector<std::uint8_t> bytes{0, 1, 2, 253, 254, 255, '<'};
  const CheckVersionResponse version{"13", "0", "", "http://a/?x=1&y=2", {}, "\\\\server\\setup", 2, "late"};
  EXPECT_EQ(ReadBack("CheckUserVersionApplication", version), version);
  const PhotometricDataResponse photometric{DataProduct{}, -1, {}};
  EXPECT_EQ(ReadBack("PhotometricDataProductLines", photometric), photometric);
  // The empty string in the middle must return as an item, or three names would become two.
  const CertificationsResponse certifications{std::vector<std::string>{"CE", "", "IP<65>"}, 0, "none"};
  EXPECT_EQ(ReadBack("GetCertifications", certifications), certifications);
  const ImageResponse images{"a.jpg", {}, "t.jpg", 0, {}};
  EXPECT_EQ(ReadBack("GetImages", images), images);
  ImageHirezResponse hirez;
  hirez.CodiceImage = "I1";
  hirez.UrlThumbnail = "http://x/t.png";
  hirez.StreamImage = bytes;
  hirez.StreamThumbnail = std::vector<std::uint8_t>{};
  EXPECT_EQ(ReadBack("GetImages_Hirez", hirez), hirez);
  ProductImageHirez product;
  product.Cod_Art = "A1";
  product.StreamDrawing = bytes;
  const ListImageHirezResponse list{std::vector<ProductImageHirez>{product, {}}, 0, {}};
  EXPECT_EQ(ReadBack("GetProductImages_Hirez", list), list);
  AccessoriesResponse accessories{"A1", "Art", std::vector<Accessory>{{"X", "Acc", "T", "D", {}}}, 0, {}};
  (*accessories.Accessories)[0].Colori = std::vector<ColoreAccessorio>{{"9010", "White"}, {{}, "Black"}};
  EXPECT_EQ(ReadBack("GetAccessories", accessories), accessories);
  const LampsResponse lamps{"A1", {}, std::vector<Lamp>{{"L1", "LED", 2, {}, "d"}, {}}, 0, {}};
  EXPECT_EQ(ReadBack("GetLamps", lamps), lamps);
  const CLOLinesOpticsResponse lines{std::vector<Linea>{{1, "Line"}, {2, {}}}, std::vector<Ottica>{}, 0, {}};
  EXPECT_EQ(ReadBack("GetCLOLinesOptics", lines), lines);
  const CLOEnelCodeResponse enel{"E1", "Ente", 0, {}};
  EXPECT_EQ(ReadBack("GetCLOEnelCode", enel), enel);
  const PDF_Vordex_Response pdf{"sheet.pdf", bytes, 0, {}};
  EXPECT_EQ(ReadBack("Get_PDF_catalogo", pdf), pdf);
}

}  // namespace
}  // namespace zo
