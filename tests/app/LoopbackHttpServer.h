#pragma once
// A one-thread HTTP server on 127.0.0.1 for tests of the web-service clients:
// it answers every request with the same canned reply, or with the reply a
// handler picks for the request (when silent, never answers), and keeps the
// raw bytes of the requests.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace zo::test {

struct THttpReply {
  int status = 200;
  std::string body;
  bool silent = false;  // reads the request and never answers
};

class LoopbackHttpServer {
 public:
  // Picks the reply from the request's head and body.
  using THandler = std::function<THttpReply(const std::string& head, const std::string& body)>;

  explicit LoopbackHttpServer(THttpReply reply)
      : LoopbackHttpServer([reply = std::move(reply)](const std::string&, const std::string&) { return reply; }) {}
  explicit LoopbackHttpServer(THandler handler) : handler_(std::move(handler)) {
    listener_ = socket(AF_INET, SOCK_STREAM, 0);
    if (listener_ < 0) throw std::runtime_error("socket");
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(listener_, 4) != 0 ||
        getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
      throw std::runtime_error("bind");
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { Serve(); });
  }
  ~LoopbackHttpServer() {
    stop_ = true;
    thread_.join();
    close(listener_);
  }
  LoopbackHttpServer(const LoopbackHttpServer&) = delete;
  LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

  int Port() const { return port_; }
  int Requests() const { return requests_; }
  // The last request: head and body.
  std::string Head() const {
    std::lock_guard lock(mutex_);
    return head_;
  }
  std::string Body() const {
    std::lock_guard lock(mutex_);
    return body_;
  }
  // The first line of every request so far, in order.
  std::vector<std::string> RequestLines() const {
    std::lock_guard lock(mutex_);
    return lines_;
  }

  // A loopback port on which nothing listens.
  static int ClosedPort() {
    LoopbackHttpServer probe(THttpReply{});
    return probe.Port();
  }

 private:
  bool Wait(int fd) const {
    pollfd entry{fd, POLLIN, 0};
    while (!stop_)
      if (poll(&entry, 1, 20) > 0) return true;
    return false;
  }

  void Serve() {
    while (Wait(listener_)) {
      const int client = accept(listener_, nullptr, nullptr);
      if (client < 0) continue;
      Handle(client);
      close(client);
    }
  }

  void Handle(int client) {
    std::string data;
    std::size_t headEnd = std::string::npos;
    std::size_t wanted = 0;
    char buffer[4096];
    while (headEnd == std::string::npos || data.size() < headEnd + 4 + wanted) {
      if (!Wait(client)) return;
      const ssize_t got = read(client, buffer, sizeof buffer);
      if (got <= 0) return;
      data.append(buffer, static_cast<std::size_t>(got));
      if (headEnd == std::string::npos && (headEnd = data.find("\r\n\r\n")) != std::string::npos) {
        const auto field = data.find("Content-Length: ");
        if (field != std::string::npos && field < headEnd) wanted = std::stoul(data.substr(field + 16));
      }
    }
    {
      std::lock_guard lock(mutex_);
      head_ = data.substr(0, headEnd + 4);
      body_ = data.substr(headEnd + 4);
      lines_.push_back(head_.substr(0, head_.find("\r\n")));
    }
    ++requests_;
    const THttpReply reply = handler_(Head(), Body());
    if (reply.silent) {
      Wait(client);  // until the client gives up or the server stops
      return;
    }
    const std::string answer = "HTTP/1.1 " + std::to_string(reply.status) +
                               " Canned\r\nContent-Type: text/xml; charset=utf-8\r\nContent-Length: " +
                               std::to_string(reply.body.size()) + "\r\nConnection: close\r\n\r\n" + reply.body;
    for (std::size_t sent = 0; sent < answer.size();) {
      const ssize_t wrote = send(client, answer.data() + sent, answer.size() - sent, MSG_NOSIGNAL);
      if (wrote <= 0) return;
      sent += static_cast<std::size_t>(wrote);
    }
  }

  THandler handler_;
  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::atomic<int> requests_{0};
  mutable std::mutex mutex_;
  std::string head_;
  std::string body_;
  std::vector<std::string> lines_;
  std::thread thread_;
};

}  // namespace zo::test
