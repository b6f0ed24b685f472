/*
 * Lets one generic function handle each data class without naming its members. A VisitProperties
 * overload is picked by the class of the object and hands the visitor each element name with a
 * reference to the matching member; the type of that member then decides how it is read or
 * written. The reader passes a mutable object and assigns through the reference, the writer passes
 * a const one. The order of the visit calls sets the order of the written elements, while reading
 * finds elements by name.
 */
#pragma once
// The properties of each data class of the version-check web service, in
// declaration order and under their XML element names: the one list that both
// the reader and the writer of the classes walk. VisitProperties(object,
// visit) calls visit(name, property) for each; the object may be const.

#include <concepts>
#include <string_view>
#include <type_traits>

#include "app/VersionServiceTypes.h"

namespace zo {

// Self is deduced as `const Lamp` for a const object and as `Lamp` otherwise; dropping the const
// lets one overload serve both. The constraint is also what tells the overloads apart, since their
// parameter lists are otherwise the same.
template <typename Self, typename Class>
concept ServiceObject = std::same_as<std::remove_const_t<Self>, Class>;

// The response classes share no base class, so this works by member name: a class passed here must
// have both ErrorCode and ErrorName.
template <typename Self, typename Visit>
void VisitErrorProperties(Self& o, Visit&& visit) {
  visit("ErrorCode", o.ErrorCode);
  visit("ErrorName", o.ErrorName);
}

template <ServiceObject<CheckVersionResponse> Self, typename Visit>
void VisitProperties(Self& o, Visit&& visit) {
  visit("MajorVersion", o.MajorVersion);
  visit("MinorVersion", o.MinorVersion);
  visit("DataVersion", o.DataVersion);
  visit("LinkSetupEsterno", o.LinkSetupEsterno);
  visit("LinkDataEsterno", o.LinkDataEsterno);
  visit("LinkSetupInterno", o.LinkSetupInterno);
  // `visit` is passed on as an lvalue, not forwarded, so the same visitor stays usable throughout
  // the walk.
  VisitErrorProperties(o, visit);
}

// With nothing to visit, a DataProduct is read without looking at its content and written as an
// element with no children.
template <ServiceObject<DataProduct> Self, typename Visit>
void VisitProperties(Self&, Visit&&) {}

template <ServiceObject<PhotometricDataResponse> Self, typename Visit>
void VisitProperties(Self& o, Visit&& visit) {
  // This is an optional nested object, so the visitor goes down into the DataProduct overload only
  // when there is one to read or write.
  visit("DataProduct", o.DataProduct);
  VisitErrorProperties(o, visit);
}

template <ServiceObject<CertificationsResponse> Self, typename Visit>
void VisitProperties(Self& o, Visit&& visit) {
  // An array of plain texts, whose items have no properties of their own to visit.
  visit("CertProduct", o.CertProduct);
  VisitErrorProperties(o, visit);
}

template <ServiceObject<ImageResponse> Self, typename Visit>
void VisitProperties(Self& o, Visit&& visit) {
  visit("FotoImage", o.FotoImage);
  visit("FotoDrawing", o.FotoDrawing);
  visit("FotoThumbnail", o.FotoThumbnail);
  VisitErrorProperties(o, visit);
}

// The image properties that ImageHirezResponse and ProductImageHirez share.
template <typename Self, typename Visit>
void VisitImageHirezProperties(Self& o, Visit&& visit) {
  // Both classes must keep these member names, or this template stops compiling for the one that
  // changed.
  visit("CodiceImage", o.CodiceImage);
  visit("CodiceDrawing", o.CodiceDrawing);
  visit("FotoImage", o.FotoImage);
  visit("FotoDrawing", o.FotoDrawing);
  visit("FotoThumbnail", o.FotoThumbnail);
  visit("UrlImage", o.UrlImage);
  visit("UrlDrawing", o.UrlDrawing);
  visit("UrlThumbnail", o.UrlThumbnail);
  // The three streams are byte members, carried as base64 in the XML; the properties above them
  // are texts.
  visit("StreamImage", o.StreamImage);
  visit("StreamDrawing", o.StreamDrawing);
  visit("StreamThumbnail", o.StreamThumbnail);
}

template <ServiceObject<ImageHirezResponse> Self, typename Visit>
void VisitProperties(Self& o, Visit&& visit) {
  VisitImageHirezProperties(o, visit);
  VisitErrorProperties(o, visit);
}

// An item has no error pair: the ListImageHirezResponse around it carries one for the whole list.
template <ServiceObject<ProductImageHirez> Self, typename Visit>
void VisitProperties(Self& o, Visit&& visit) {
  visit("Cod_Art", o.Cod_Art);
  visit("ProductCode", o.ProductCode);
  VisitImageHirezProperties(o, visit);
}

template <ServiceObject<ListImageHirezResponse> Self, typename Visit>
void VisitProperties(Self& o, Visit&& visit) {
  visit("ListaProductImageHirez", o.ListaProductImageHirez);
  VisitErrorProperties(o, visit);
}

template <ServiceObject<ColoreAccessorio> Self, typename Visit>
void VisitProperties(Self& o, Visit&& visit) {
  visit("Cod_Colore", o.Cod_Colore);
  visit("Descrizione", o.Descrizione);
}

template <ServiceObject<Accessory> Self, typename Visit>
void VisitProperties(Self& o, Visit&& visit) {
  visit("Cod_Acc", o.Cod_Acc);
  visit("Accessorio", o.Accessorio);
  visit("Tipologia", o.Tipologia);
  visit("Descrizione", o.Descrizione);
  // An array inside an array item, so reading or writing accessories recurses twice: from response
  // to Accessory, then to ColoreAccessorio.
  visit("Colori", o.Colori);
}

template <ServiceObject<AccessoriesResponse> Self, typename Visit>
void VisitProperties(Self& o, Visit&& visit) {
  visit("Cod_Art", o.Cod_Art);
  visit("Articolo", o.Articolo);
  visit("Accessories", o.Accessories);
  VisitErrorProperties(o, visit);
}

template <ServiceObject<Lamp> Self, typename Visit>
void VisitProperties(Self& o, Visit&& visit) {
  visit("Cod_Lamp", o.Cod_Lamp);
  visit("Lampada", o.Lampada);
  // An integer among optional texts: it is written even when it is 0, while the texts around it
  // are skipped when unset.
  visit("Numero_Lampade", o.Numero_Lampade);
  visit("Tipologia", o.Tipologia);
  visit("Descrizione", o.Descrizione);
}

template <ServiceObject<LampsResponse> Self, typename Visit>
void VisitProperties(Self& o, Visit&& visit) {
  visit("Cod_Art", o.Cod_Art);
  visit("Articolo", o.Articolo);
  visit("Lamps", o.Lamps);
  VisitErrorProperties(o, visit);
}

template <ServiceObject<Linea> Self, typename Visit>
void VisitProperties(Self& o, Visit&& visit) {
  visit("IdLinea", o.IdLinea);
  visit("DescLinea", o.DescLinea);
}

template <ServiceObject<Ottica> Self, typename Visit>
void VisitProperties(Self& o, Visit&& visit) {
  visit("IdOttica", o.IdOttica);
  visit("DescOttica", o.DescOttica);
}

template <ServiceObject<CLOLinesOpticsResponse> Self, typename Visit>
void VisitProperties(Self& o, Visit&& visit) {
  // The items of Lines are Linea elements and those of Optics are Ottica elements; ArrayItemName
  // below supplies these names.
  visit("Lines", o.Lines);
  visit("Optics", o.Optics);
  VisitErrorProperties(o, visit);
}

template <ServiceObject<CLOEnelCodeResponse> Self, typename Visit>
void VisitProperties(Self& o, Visit&& visit) {
  visit("EnelCode", o.EnelCode);
  visit("Ente", o.Ente);
  VisitErrorProperties(o, visit);
}

template <ServiceObject<PDF_Vordex_Response> Self, typename Visit>
void VisitProperties(Self& o, Visit&& visit) {
  visit("NomePDF", o.NomePDF);
  // Bytes, so the content goes through the base64 overloads and not through the text ones.
  visit("ContenutoPDF", o.ContenutoPDF);
  VisitErrorProperties(o, visit);
}

// The element name of one item of an array of this class ("string" for texts,
// the XML Schema type).
template <typename Item>
constexpr std::string_view ArrayItemName();
// The writer takes item names from here; the reader accepts item elements of other names too. An
// array of a new class needs its own specialization, as the general template has no body. Being
// constexpr makes these functions inline, so several source files can include them.
template <> constexpr std::string_view ArrayItemName<std::string>() { return "string"; }
template <> constexpr std::string_view ArrayItemName<ProductImageHirez>() { return "ProductImageHirez"; }
template <> constexpr std::string_view ArrayItemName<Accessory>() { return "Accessory"; }
template <> constexpr std::string_view ArrayItemName<ColoreAccessorio>() { return "ColoreAccessorio"; }
template <> constexpr std::string_view ArrayItemName<Lamp>() { return "Lamp"; }
template <> constexpr std::string_view ArrayItemName<Linea>() { return "Linea"; }
template <> constexpr std::string_view ArrayItemName<Ottica>() { return "Ottica"; }

}  // namespace zo
