#pragma once
// A tiny HTTP server on 127.0.0.1 for tests: it answers up to `answers` requests with
// one fixed status and body, then stops. Every wait is bounded, so a test that never
// connects does not hang. `hold` keeps each connection open without answering
// until the server is destroyed (a collector that never replies).
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace test {

class LocalHttpServer {
 public:
  LocalHttpServer(int status, std::string body, int answers = 1, bool hold = false)
      : status_(status), body_(std::move(body)), answers_(answers), hold_(hold) {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    int one = 1;
    ::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    if (::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 && ::listen(fd_, 8) == 0) {
      socklen_t len = sizeof addr;
      ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
      port_ = ntohs(addr.sin_port);
      thread_ = std::thread([this] { serve(); });
    }
  }
  ~LocalHttpServer() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    if (fd_ >= 0) ::close(fd_);
  }
  LocalHttpServer(const LocalHttpServer&) = delete;
  LocalHttpServer& operator=(const LocalHttpServer&) = delete;

  int port() const { return port_; }
  std::string address(const std::string& path = "/") const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }
  // The raw requests received so far (head and body).
  std::vector<std::string> requests() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
  }

 private:
  static constexpr int kPollMs = 50;
  static constexpr int kLifetimeMs = 10000;

  void serve() {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kLifetimeMs);
    std::vector<int> held;
    int served = 0;
    while (!stop_ && served < answers_ && std::chrono::steady_clock::now() < until) {
      pollfd p{fd_, POLLIN, 0};
      if (::poll(&p, 1, kPollMs) <= 0) continue;
      const int c = ::accept(fd_, nullptr, nullptr);
      if (c < 0) continue;
      std::string request = read_request(c, until);
      {
        std::lock_guard<std::mutex> lock(mutex_);
        requests_.push_back(request);
      }
      ++served;
      if (hold_) {
        held.push_back(c);
        continue;
      }
      const std::string reply = "HTTP/1.1 " + std::to_string(status_) + " X\r\nContent-Type: application/json\r\n" +
                                "Content-Length: " + std::to_string(body_.size()) +
                                "\r\nConnection: close\r\n\r\n" + body_;
      (void)!::send(c, reply.data(), reply.size(), MSG_NOSIGNAL);  // the client may have gone
      ::close(c);
    }
    while (hold_ && !stop_ && std::chrono::steady_clock::now() < until) {
      std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
    }
    for (int c : held) ::close(c);
  }

  // Head, then as many body bytes as Content-Length gives.
  std::string read_request(int c, std::chrono::steady_clock::time_point until) {
    std::string in;
    char buf[4096];
    size_t need = std::string::npos;
    while (!stop_ && std::chrono::steady_clock::now() < until) {
      const size_t head = in.find("\r\n\r\n");
      if (head != std::string::npos) {
        if (need == std::string::npos) {
          need = head + 4;
          const size_t cl = in.find("Content-Length: ");
          if (cl != std::string::npos && cl < head) need += std::stoul(in.substr(cl + 16));
        }
        if (in.size() >= need) break;
      }
      pollfd p{c, POLLIN, 0};
      if (::poll(&p, 1, kPollMs) <= 0) continue;
      const ssize_t n = ::read(c, buf, sizeof buf);
      if (n <= 0) break;
      in.append(buf, static_cast<size_t>(n));
    }
    return in;
  }

  int status_;
  std::string body_;
  int answers_;
  bool hold_;
  int fd_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::thread thread_;
  mutable std::mutex mutex_;
  std::vector<std::string> requests_;
};

}  // namespace test
