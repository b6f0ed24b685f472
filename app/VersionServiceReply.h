#pragma once
// Reading the replies of the version-check web service: SOAP 1.1 envelopes
// whose Body holds <Operation>Response/<Operation>Result. Elements are found
// by their local name, whatever prefix the server gives them.

#include <string>
#include <string_view>

#include "app/SoapReply.h"
#include "app/VersionServiceTypes.h"

namespace zo {

// A call that failed: the version check fails as every web call does.
using EVersionServiceError = EWebServiceError;

// Each fills `result` from the reply to `operation`; raises
// EVersionServiceError for a fault, a reply that is not XML, one without the
// result element and a value that is not of its type.
void ParseReply(std::string_view reply, std::string_view operation, CheckVersionResponse& result);
void ParseReply(std::string_view reply, std::string_view operation, PhotometricDataResponse& result);
void ParseReply(std::string_view reply, std::string_view operation, CertificationsResponse& result);
void ParseReply(std::string_view reply, std::string_view operation, ImageResponse& result);
void ParseReply(std::string_view reply, std::string_view operation, ImageHirezResponse& result);
void ParseReply(std::string_view reply, std::string_view operation, ListImageHirezResponse& result);
void ParseReply(std::string_view reply, std::string_view operation, AccessoriesResponse& result);
void ParseReply(std::string_view reply, std::string_view operation, LampsResponse& result);
void ParseReply(std::string_view reply, std::string_view operation, CLOLinesOpticsResponse& result);
void ParseReply(std::string_view reply, std::string_view operation, CLOEnelCodeResponse& result);
void ParseReply(std::string_view reply, std::string_view operation, PDF_Vordex_Response& result);

}  // namespace zo
