/*
 * Runs one blocking HTTP request on a curl handle that lives only for the call. The request is
 * turned into curl options, curl_easy_perform then feeds Collect with body bytes and asks
 * CancelRequested whether to stop, and the status is read last. A refused body, a transport
 * failure or a cancellation ends in EWebServiceError. Redirects are not followed, so a 3xx comes
 * back as an ordinary status.
 */
#include "app/HttpTransfer.h"

#include <curl/curl.h>

#include <memory>
#include <string>

namespace zo {
namespace {

struct TCurlDeleter {
  void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
};
struct TSlistDeleter {
  void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

// What Collect needs across calls; overLimit tells a body cut off here from other write errors.
struct TSink {
  std::string* body;
  std::size_t limit;
  bool overLimit = false;
};

std::size_t Collect(char* data, std::size_t size, std::size_t count, void* target) {
  auto& sink = *static_cast<TSink*>(target);
  const std::size_t bytes = size * count;
  // A body of exactly the limit passes: with a limit of 10 and 8 bytes held, 2 more are taken and
  // 3 end the transfer.
  if (sink.body->size() + bytes > sink.limit) {
    sink.overLimit = true;
    return 0;  // ends the transfer with a write error
  }
  sink.body->append(data, bytes);
  return bytes;
}

// curl asks at least once a second, also while no byte comes.
int CancelRequested(void* flag, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  return static_cast<const std::atomic<bool>*>(flag)->load() ? 1 : 0;
}

}  // namespace

THttpResponse HttpTransfer(const THttpRequest& request) {
  std::unique_ptr<CURL, TCurlDeleter> curl(curl_easy_init());
  if (!curl) throw EWebServiceError("HTTP client unavailable");
  std::unique_ptr<curl_slist, TSlistDeleter> headers;
  for (const std::string& line : request.Headers) {
    curl_slist* grown = curl_slist_append(headers.get(), line.c_str());
    if (!grown) throw EWebServiceError("out of memory");
    // The grown list contains the old one, so ownership is given up first; reset alone would free
    // the nodes just extended. When the append fails, headers still owns the old list and frees
    // it.
    headers.release();
    headers.reset(grown);
  }

  THttpResponse response;
  TSink sink{&response.Body, request.MaxBodyBytes};
  char errorText[CURL_ERROR_SIZE] = {};
  const long timeout = static_cast<long>(request.Timeout.count());
  CURL* handle = curl.get();
  curl_easy_setopt(handle, CURLOPT_URL, request.Url.c_str());
  curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(handle, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
  // Bounds the whole transfer, connecting included; curl takes 0 as no limit.
  curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, timeout);
  curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT_MS, timeout);
  curl_easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(handle, CURLOPT_HTTPHEADER, headers.get());
  if (!request.UserAgent.empty()) curl_easy_setopt(handle, CURLOPT_USERAGENT, request.UserAgent.c_str());
  if (request.PostBody) {
    // curl keeps only the pointer, so the request must outlive the transfer. The explicit size
    // lets a body contain zero bytes.
    curl_easy_setopt(handle, CURLOPT_POSTFIELDS, request.PostBody->c_str());
    curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.PostBody->size()));
  }
  curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, Collect);
  curl_easy_setopt(handle, CURLOPT_WRITEDATA, &sink);
  curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, errorText);
  if (request.Cancel) {
    // curl calls the progress function only when NOPROGRESS is 0.
    curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, CancelRequested);
    curl_easy_setopt(handle, CURLOPT_XFERINFODATA, const_cast<std::atomic<bool>*>(request.Cancel));
  }

  const CURLcode code = curl_easy_perform(handle);
  // Tested before the code, which would only report a write error.
  if (sink.overLimit)
    throw EWebServiceError("reply too large (over " + std::to_string(request.MaxBodyBytes) + " bytes)");
  if (code != CURLE_OK)
    throw EWebServiceError(errorText[0] ? std::string(errorText) : std::string(curl_easy_strerror(code)));
  curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &response.Status);
  return response;
}

}  // namespace zo
