#pragma once
// Writing the data classes of the version-check web service as the service's
// XML. An object is an element holding one child element per property, in
// declaration order: an optional property only when it is set (its
// "specified" flag), an integer always; bytes in base64; an array holds one
// element per item, named after the item's class ("string" for texts). The
// elements carry no namespace prefix: they take the default namespace of the
// document they are written into. Raises EWebServiceError for a text holding
// a control character that XML cannot carry.

#include <string>
#include <string_view>

#include "app/VersionServiceTypes.h"

namespace zo {

std::string WriteServiceObject(std::string_view element, const CheckVersionResponse& object);
std::string WriteServiceObject(std::string_view element, const PhotometricDataResponse& object);
std::string WriteServiceObject(std::string_view element, const DataProduct& object);
std::string WriteServiceObject(std::string_view element, const CertificationsResponse& object);
std::string WriteServiceObject(std::string_view element, const ImageResponse& object);
std::string WriteServiceObject(std::string_view element, const ImageHirezResponse& object);
std::string WriteServiceObject(std::string_view element, const ListImageHirezResponse& object);
std::string WriteServiceObject(std::string_view element, const ProductImageHirez& object);
std::string WriteServiceObject(std::string_view element, const AccessoriesResponse& object);
std::string WriteServiceObject(std::string_view element, const Accessory& object);
std::string WriteServiceObject(std::string_view element, const ColoreAccessorio& object);
std::string WriteServiceObject(std::string_view element, const LampsResponse& object);
std::string WriteServiceObject(std::string_view element, const Lamp& object);
std::string WriteServiceObject(std::string_view element, const CLOLinesOpticsResponse& object);
std::string WriteServiceObject(std::string_view element, const Linea& object);
std::string WriteServiceObject(std::string_view element, const Ottica& object);
std::string WriteServiceObject(std::string_view element, const CLOEnelCodeResponse& object);
std::string WriteServiceObject(std::string_view element, const PDF_Vordex_Response& object);

}  // namespace zo
