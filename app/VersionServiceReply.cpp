#include "app/VersionServiceReply.h"

#include <cstring>
#include <type_traits>

#include <pugixml.hpp>

#include "app/SoapReply.h"

namespace zo {
namespace {

void Read(const pugi::xml_node& node, std::string_view name, TOptionalText& value) {
  ReadSoapField(node, name, value);
}

void Read(const pugi::xml_node& node, std::string_view name, std::int32_t& value) {
  ReadSoapField(node, name, value);
}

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
    if (std::strchr(" \t\r\n", c)) continue;
    const int digit = c == '=' ? 0 : Base64Digit(c);
    if (digit < 0 || (padding > 0 && c != '=') || (c == '=' && ++padding > 2))
      throw EVersionServiceError(std::string(name) + " is not base64");
    bits = bits << 6 | static_cast<std::uint32_t>(digit);
    if (++count % 4 == 0) {
      for (int shift = 16; shift >= 8 * padding; shift -= 8) bytes.push_back(static_cast<std::uint8_t>(bits >> shift));
      bits = 0;
    }
  }
  if (count % 4 != 0) throw EVersionServiceError(std::string(name) + " is not base64");
  value = std::move(bytes);
}

void ReadObject(const pugi::xml_node& node, Lamp& lamp);
void ReadObject(const pugi::xml_node& node, ColoreAccessorio& colour);
void ReadObject(const pugi::xml_node& node, Accessory& accessory);
void ReadObject(const pugi::xml_node& node, ProductImageHirez& image);
void ReadObject(const pugi::xml_node& node, Linea& line);
void ReadObject(const pugi::xml_node& node, Ottica& optic);

// An array element holds one child element per item.
template <typename T>
void Read(const pugi::xml_node& node, std::string_view name, TOptionalArray<T>& value) {
  const pugi::xml_node element = XmlChild(node, name);
  if (!element) return;
  std::vector<T> items;
  for (pugi::xml_node child = element.first_child(); child; child = child.next_sibling()) {
    if (child.type() != pugi::node_element) continue;
    if constexpr (std::is_same_v<T, std::string>) {
      items.push_back(XmlElementText(child));
    } else {
      ReadObject(child, items.emplace_back());
    }
  }
  value = std::move(items);
}

void ReadObject(const pugi::xml_node& node, Lamp& lamp) {
  Read(node, "Cod_Lamp", lamp.Cod_Lamp);
  Read(node, "Lampada", lamp.Lampada);
  Read(node, "Numero_Lampade", lamp.Numero_Lampade);
  Read(node, "Tipologia", lamp.Tipologia);
  Read(node, "Descrizione", lamp.Descrizione);
}

void ReadObject(const pugi::xml_node& node, ColoreAccessorio& colour) {
  Read(node, "Cod_Colore", colour.Cod_Colore);
  Read(node, "Descrizione", colour.Descrizione);
}

void ReadObject(const pugi::xml_node& node, Accessory& accessory) {
  Read(node, "Cod_Acc", accessory.Cod_Acc);
  Read(node, "Accessorio", accessory.Accessorio);
  Read(node, "Tipologia", accessory.Tipologia);
  Read(node, "Descrizione", accessory.Descrizione);
  Read(node, "Colori", accessory.Colori);
}

template <typename T>
void ReadImageFields(const pugi::xml_node& node, T& image) {
  Read(node, "CodiceImage", image.CodiceImage);
  Read(node, "CodiceDrawing", image.CodiceDrawing);
  Read(node, "FotoImage", image.FotoImage);
  Read(node, "FotoDrawing", image.FotoDrawing);
  Read(node, "FotoThumbnail", image.FotoThumbnail);
  Read(node, "UrlImage", image.UrlImage);
  Read(node, "UrlDrawing", image.UrlDrawing);
  Read(node, "UrlThumbnail", image.UrlThumbnail);
  Read(node, "StreamImage", image.StreamImage);
  Read(node, "StreamDrawing", image.StreamDrawing);
  Read(node, "StreamThumbnail", image.StreamThumbnail);
}

void ReadObject(const pugi::xml_node& node, ProductImageHirez& image) {
  Read(node, "Cod_Art", image.Cod_Art);
  Read(node, "ProductCode", image.ProductCode);
  ReadImageFields(node, image);
}

void ReadObject(const pugi::xml_node& node, Linea& line) {
  Read(node, "IdLinea", line.IdLinea);
  Read(node, "DescLinea", line.DescLinea);
}

void ReadObject(const pugi::xml_node& node, Ottica& optic) {
  Read(node, "IdOttica", optic.IdOttica);
  Read(node, "DescOttica", optic.DescOttica);
}

template <typename T>
void ReadError(const pugi::xml_node& node, T& result) {
  Read(node, "ErrorCode", result.ErrorCode);
  Read(node, "ErrorName", result.ErrorName);
}

// Loads the reply, finds the result and fills a fresh object, so that a
// failure leaves the caller's object untouched.
template <typename T, typename Fill>
void ParseWith(std::string_view reply, std::string_view operation, T& result, Fill fill) {
  TSoapReply parsed;
  LoadSoapReply(reply, parsed);
  const pugi::xml_node node = SoapResult(parsed, operation);
  T read;
  fill(node, read);
  ReadError(node, read);
  result = std::move(read);
}

}  // namespace

void ParseReply(std::string_view reply, std::string_view operation, CheckVersionResponse& result) {
  ParseWith(reply, operation, result, [](const pugi::xml_node& node, CheckVersionResponse& read) {
    Read(node, "MajorVersion", read.MajorVersion);
    Read(node, "MinorVersion", read.MinorVersion);
    Read(node, "DataVersion", read.DataVersion);
    Read(node, "LinkSetupEsterno", read.LinkSetupEsterno);
    Read(node, "LinkDataEsterno", read.LinkDataEsterno);
    Read(node, "LinkSetupInterno", read.LinkSetupInterno);
  });
}

void ParseReply(std::string_view reply, std::string_view operation, PhotometricDataResponse& result) {
  ParseWith(reply, operation, result, [](const pugi::xml_node& node, PhotometricDataResponse& read) {
    if (XmlChild(node, "DataProduct")) read.DataProduct.emplace();
  });
}

void ParseReply(std::string_view reply, std::string_view operation, CertificationsResponse& result) {
  ParseWith(reply, operation, result, [](const pugi::xml_node& node, CertificationsResponse& read) {
    Read(node, "CertProduct", read.CertProduct);
  });
}

void ParseReply(std::string_view reply, std::string_view operation, ImageResponse& result) {
  ParseWith(reply, operation, result, [](const pugi::xml_node& node, ImageResponse& read) {
    Read(node, "FotoImage", read.FotoImage);
    Read(node, "FotoDrawing", read.FotoDrawing);
    Read(node, "FotoThumbnail", read.FotoThumbnail);
  });
}

void ParseReply(std::string_view reply, std::string_view operation, ImageHirezResponse& result) {
  ParseWith(reply, operation, result,
            [](const pugi::xml_node& node, ImageHirezResponse& read) { ReadImageFields(node, read); });
}

void ParseReply(std::string_view reply, std::string_view operation, ListImageHirezResponse& result) {
  ParseWith(reply, operation, result, [](const pugi::xml_node& node, ListImageHirezResponse& read) {
    Read(node, "ListaProductImageHirez", read.ListaProductImageHirez);
  });
}

void ParseReply(std::string_view reply, std::string_view operation, AccessoriesResponse& result) {
  ParseWith(reply, operation, result, [](const pugi::xml_node& node, AccessoriesResponse& read) {
    Read(node, "Cod_Art", read.Cod_Art);
    Read(node, "Articolo", read.Articolo);
    Read(node, "Accessories", read.Accessories);
  });
}

void ParseReply(std::string_view reply, std::string_view operation, LampsResponse& result) {
  ParseWith(reply, operation, result, [](const pugi::xml_node& node, LampsResponse& read) {
    Read(node, "Cod_Art", read.Cod_Art);
    Read(node, "Articolo", read.Articolo);
    Read(node, "Lamps", read.Lamps);
  });
}

void ParseReply(std::string_view reply, std::string_view operation, CLOLinesOpticsResponse& result) {
  ParseWith(reply, operation, result, [](const pugi::xml_node& node, CLOLinesOpticsResponse& read) {
    Read(node, "Lines", read.Lines);
    Read(node, "Optics", read.Optics);
  });
}

void ParseReply(std::string_view reply, std::string_view operation, CLOEnelCodeResponse& result) {
  ParseWith(reply, operation, result, [](const pugi::xml_node& node, CLOEnelCodeResponse& read) {
    Read(node, "EnelCode", read.EnelCode);
    Read(node, "Ente", read.Ente);
  });
}

void ParseReply(std::string_view reply, std::string_view operation, PDF_Vordex_Response& result) {
  ParseWith(reply, operation, result, [](const pugi::xml_node& node, PDF_Vordex_Response& read) {
    Read(node, "NomePDF", read.NomePDF);
    Read(node, "ContenutoPDF", read.ContenutoPDF);
  });
}

}  // namespace zo
