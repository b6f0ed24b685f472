/*
 * Feeds one run of bytes to the fault check and then to ParseReply for twelve pairs of reply type
 * and operation. The results are discarded; what counts is that bad input ends in
 * EVersionServiceError and in no other way.
 */
#include "tests/app/fuzz/VersionReplyFuzzEntry.h"

#include <string>
#include <string_view>

#include "app/VersionServiceReply.h"

namespace zo::fuzz {
namespace {

template <typename T>
void Read(std::string_view reply, std::string_view operation) {
  // A fresh result for each call, so nothing carries over between parses.
  T result;
  try {
    ParseReply(reply, operation, result);
  } catch (const EVersionServiceError&) {
  }
}

}  // namespace

void ReadVersionReplyBytes(const std::uint8_t* data, std::size_t size) {
  const std::string_view reply(reinterpret_cast<const char*>(data), size);
  std::string reason;
  // Stands outside the try block, so an exception thrown here reaches the caller.
  IsSoapFault(reply, reason);
  Read<CheckVersionResponse>(reply, "CheckUserVersionApplication");
  Read<CheckVersionResponse>(reply, "CheckVersionApplication");
  Read<PhotometricDataResponse>(reply, "PhotometricDataProductLines");
  Read<CertificationsResponse>(reply, "GetCertifications");
  Read<ImageResponse>(reply, "GetImages");
  Read<ImageHirezResponse>(reply, "GetImages_Hirez");
  Read<ListImageHirezResponse>(reply, "GetProductImages_Hirez");
  Read<AccessoriesResponse>(reply, "GetAccessories");
  Read<LampsResponse>(reply, "GetLamps");
  Read<CLOLinesOpticsResponse>(reply, "GetCLOLinesOptics");
  Read<CLOEnelCodeResponse>(reply, "GetCLOEnelCode");
  Read<PDF_Vordex_Response>(reply, "Get_PDF_catalogo");
}

}  // namespace zo::fuzz
