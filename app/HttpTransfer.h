#pragma once
// One synchronous HTTP request through libcurl, shared by the web-service
// clients and the file downloads: certificates are verified on https, the
// transfer gives up after the time-out, and a body larger than the limit
// ends it with an error. Loopback addresses never go through a proxy.

#include <atomic>
#include <chrono>
#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace zo {

// A web call that failed: transport, HTTP status, SOAP fault or a reply that
// cannot be read. what() is the reason as the engine log shows it.
class EWebServiceError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct THttpResponse {
  long Status = 0;
  std::string Body;
};

struct THttpRequest {
  std::string Url;
  std::vector<std::string> Headers;  // "Name: value" lines
  std::optional<std::string> PostBody;  // a GET without one
  std::chrono::milliseconds Timeout{10000};
  std::size_t MaxBodyBytes = 64u << 20;
  std::string UserAgent;  // no User-Agent header when empty
  // When given and set (from any thread), the transfer ends at once with an error.
  const std::atomic<bool>* Cancel = nullptr;
};

// Raises EWebServiceError when no response arrives; any status is answered.
THttpResponse HttpTransfer(const THttpRequest& request);

}  // namespace zo
