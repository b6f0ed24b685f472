#pragma once
// The data classes of the version-check web service, named as the service
// names its XML elements. An optional element the reply left out is an empty
// std::optional (its "specified" flag unset); integers and Booleans are always
// present and read 0 or false when the element is missing. Arrays and nested
// objects are held by value, so a response owns everything it refers to.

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
  std::int32_t ErrorCode = 0;
  TOptionalText ErrorName;
};

struct DataProduct {};

struct PhotometricDataResponse {
  std::optional<zo::DataProduct> DataProduct;
  std::int32_t ErrorCode = 0;
  TOptionalText ErrorName;
};

struct CertificationsResponse {
  TOptionalArray<std::string> CertProduct;  // ArrayOfString
  std::int32_t ErrorCode = 0;
  TOptionalText ErrorName;
};

struct ImageResponse {
  TOptionalText FotoImage;
  TOptionalText FotoDrawing;
  TOptionalText FotoThumbnail;
  std::int32_t ErrorCode = 0;
  TOptionalText ErrorName;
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
  TOptionalBytes StreamImage;
  TOptionalBytes StreamDrawing;
  TOptionalBytes StreamThumbnail;
  std::int32_t ErrorCode = 0;
  TOptionalText ErrorName;
};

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
};

struct ListImageHirezResponse {
  TOptionalArray<ProductImageHirez> ListaProductImageHirez;  // ArrayOfProductImageHirez
  std::int32_t ErrorCode = 0;
  TOptionalText ErrorName;
};

struct ColoreAccessorio {
  TOptionalText Cod_Colore;
  TOptionalText Descrizione;
};

struct Accessory {
  TOptionalText Cod_Acc;
  TOptionalText Accessorio;
  TOptionalText Tipologia;
  TOptionalText Descrizione;
  TOptionalArray<ColoreAccessorio> Colori;  // ArrayOfColoreAccessorio
};

struct AccessoriesResponse {
  TOptionalText Cod_Art;
  TOptionalText Articolo;
  TOptionalArray<Accessory> Accessories;  // ArrayOfAccessory
  std::int32_t ErrorCode = 0;
  TOptionalText ErrorName;
};

struct Lamp {
  TOptionalText Cod_Lamp;
  TOptionalText Lampada;
  std::int32_t Numero_Lampade = 0;
  TOptionalText Tipologia;
  TOptionalText Descrizione;
};

struct LampsResponse {
  TOptionalText Cod_Art;
  TOptionalText Articolo;
  TOptionalArray<Lamp> Lamps;  // ArrayOfLamp
  std::int32_t ErrorCode = 0;
  TOptionalText ErrorName;
};

struct Linea {
  std::int32_t IdLinea = 0;
  TOptionalText DescLinea;
};

struct Ottica {
  std::int32_t IdOttica = 0;
  TOptionalText DescOttica;
};

struct CLOLinesOpticsResponse {
  TOptionalArray<Linea> Lines;    // ArrayOfLinea
  TOptionalArray<Ottica> Optics;  // ArrayOfOttica
  std::int32_t ErrorCode = 0;
  TOptionalText ErrorName;
};

struct CLOEnelCodeResponse {
  TOptionalText EnelCode;
  TOptionalText Ente;
  std::int32_t ErrorCode = 0;
  TOptionalText ErrorName;
};

struct PDF_Vordex_Response {
  TOptionalText NomePDF;
  TOptionalBytes ContenutoPDF;
  std::int32_t ErrorCode = 0;
  TOptionalText ErrorName;
};

}  // namespace zo
