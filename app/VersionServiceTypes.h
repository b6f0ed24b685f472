/*
 * Plain value structs that carry a reply from the parser to the caller, or into the writer that
 * turns them into XML. The response classes end in ErrorCode and ErrorName; item classes such as
 * Lamp have neither and sit in the array of a response. Members are reached through the
 * VisitProperties overload of their class. A member added here without a visit call there keeps
 * its default after reading and is left out of the XML, yet still counts in the comparison.
 */
#pragma once
// The data classes of the version-check web service, named as the service
// names its XML elements. An optional element the reply left out is an empty
// std::optional (its "specified" flag unset); integers and Booleans are always
// present and read 0 or false when the element is missing. Arrays and nested
// objects are held by value, so a response owns everything it refers to.
// VersionServiceProperties.h lists their properties for reading and writing.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/SoapTypes.h"

namespace zo {

struct CheckVersionResponse {
  TOptionalText MajorVersion;
  TOptionalText MinorVersion;
  TOptionalText DataVersion;
  TOptionalText LinkSetupEsterno;
  TOptionalText LinkDataEsterno;
  TOptionalText LinkSetupInterno;
  // 0 can mean that the service sent 0 or that the element was missing; the two cannot be told
  // apart afterwards.
  std::int32_t ErrorCode = 0;
  TOptionalText ErrorName;
  // Compares member by member, so an unset text differs from one that is set but empty.
  bool operator==(const CheckVersionResponse&) const = default;
};

// Has no members, so two of them are always equal; what matters is whether the optional around it
// is set.
struct DataProduct {
  bool operator==(const DataProduct&) const = default;
};

struct PhotometricDataResponse {
  // The zo:: is needed because the member has the same name as its class and hides it inside this
  // struct.
  std::optional<zo::DataProduct> DataProduct;
  std::int32_t ErrorCode = 0;
  TOptionalText ErrorName;
  bool operator==(const PhotometricDataResponse&) const = default;
};

struct CertificationsResponse {
  // Unset when the element was missing, set with no items when it came without children.
  TOptionalArray<std::string> CertProduct;  // ArrayOfString
  std::int32_t ErrorCode = 0;
  TOptionalText ErrorName;
  bool operator==(const CertificationsResponse&) const = default;
};

// The three pictures are texts here; only the Hirez classes and PDF_Vordex_Response have byte
// members.
struct ImageResponse {
  TOptionalText FotoImage;
  TOptionalText FotoDrawing;
  TOptionalText FotoThumbnail;
  std::int32_t ErrorCode = 0;
  TOptionalText ErrorName;
  bool operator==(const ImageResponse&) const = default;
};

struct ImageHirezResponse {
  TOptionalText CodiceImage;
  TOptionalText CodiceDrawing;
  TOptionalText FotoImage;
  TOptionalText FotoDrawing;
  TOptionalText FotoThumbnail;
  TOptionalText UrlImage;
  TOptionalText UrlDrawing;
  TOptionalText UrlThumbnail;
  // Holds the decoded bytes; base64 exists only in the XML.
  TOptionalBytes StreamImage;
  TOptionalBytes StreamDrawing;
  TOptionalBytes StreamThumbnail;
  std::int32_t ErrorCode = 0;
  TOptionalText ErrorName;
  bool operator==(const ImageHirezResponse&) const = default;
};

// Repeats the eleven image members of ImageHirezResponse under the same names, because
// VisitImageHirezProperties serves both classes by name. Rename a member in both or in neither.
struct ProductImageHirez {
  TOptionalText Cod_Art;
  TOptionalText ProductCode;
  TOptionalText CodiceImage;
  TOptionalText CodiceDrawing;
  TOptionalText FotoImage;
  TOptionalText FotoDrawing;
  TOptionalText FotoThumbnail;
  TOptionalText UrlImage;
  TOptionalText UrlDrawing;
  TOptionalText UrlThumbnail;
  TOptionalBytes StreamImage;
  TOptionalBytes StreamDrawing;
  TOptionalBytes StreamThumbnail;
  bool operator==(const ProductImageHirez&) const = default;
};

struct ListImageHirezResponse {
  // Each item has its own Cod_Art and ProductCode, so one list can cover several products.
  TOptionalArray<ProductImageHirez> ListaProductImageHirez;  // ArrayOfProductImageHirez
  std::int32_t ErrorCode = 0;
  TOptionalText ErrorName;
  bool operator==(const ListImageHirezResponse&) const = default;
};

struct ColoreAccessorio {
  TOptionalText Cod_Colore;
  TOptionalText Descrizione;
  bool operator==(const ColoreAccessorio&) const = default;
};

struct Accessory {
  TOptionalText Cod_Acc;
  TOptionalText Accessorio;
  TOptionalText Tipologia;
  TOptionalText Descrizione;
  // Each accessory owns its colours, so copying an Accessory copies them as well.
  TOptionalArray<ColoreAccessorio> Colori;  // ArrayOfColoreAccessorio
  bool operator==(const Accessory&) const = default;
};

struct AccessoriesResponse {
  TOptionalText Cod_Art;
  TOptionalText Articolo;
  TOptionalArray<Accessory> Accessories;  // ArrayOfAccessory
  std::int32_t ErrorCode = 0;
  TOptionalText ErrorName;
  bool operator==(const AccessoriesResponse&) const = default;
};

struct Lamp {
  TOptionalText Cod_Lamp;
  TOptionalText Lampada;
  // Not optional, so a lamp whose reply lacks the count reads as 0.
  std::int32_t Numero_Lampade = 0;
  TOptionalText Tipologia;
  TOptionalText Descrizione;
  bool operator==(const Lamp&) const = default;
};

struct LampsResponse {
  TOptionalText Cod_Art;
  TOptionalText Articolo;
  TOptionalArray<Lamp> Lamps;  // ArrayOfLamp
  std::int32_t ErrorCode = 0;
  TOptionalText ErrorName;
  bool operator==(const LampsResponse&) const = default;
};

struct Linea {
  // An Id of 0 may likewise stand for a missing element; DescLinea, being optional, shows its
  // absence.
  std::int32_t IdLinea = 0;
  TOptionalText DescLinea;
  bool operator==(const Linea&) const = default;
};

struct Ottica {
  std::int32_t IdOttica = 0;
  TOptionalText DescOttica;
  bool operator==(const Ottica&) const = default;
};

// The two arrays are independent: either can be unset while the other holds items.
struct CLOLinesOpticsResponse {
  TOptionalArray<Linea> Lines;    // ArrayOfLinea
  TOptionalArray<Ottica> Optics;  // ArrayOfOttica
  std::int32_t ErrorCode = 0;
  TOptionalText ErrorName;
  bool operator==(const CLOLinesOpticsResponse&) const = default;
};

struct CLOEnelCodeResponse {
  TOptionalText EnelCode;
  TOptionalText Ente;
  std::int32_t ErrorCode = 0;
  TOptionalText ErrorName;
  bool operator==(const CLOEnelCodeResponse&) const = default;
};

struct PDF_Vordex_Response {
  TOptionalText NomePDF;
  // Being held by value, the whole document is duplicated when the response is copied; move the
  // response where it can be large.
  TOptionalBytes ContenutoPDF;
  std::int32_t ErrorCode = 0;
  TOptionalText ErrorName;
  bool operator==(const PDF_Vordex_Response&) const = default;
};

}  // namespace zo
