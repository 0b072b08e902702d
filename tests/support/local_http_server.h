#pragma once
// A tiny HTTP server on 127.0.0.1 for tests and benchmarks. Every wait is bounded, so
// a test that never connects does not hang.
//
// Fixed mode: it answers up to `answers` requests with one fixed status and body,
// then stops. `hold` keeps each connection open without answering until the server
// is destroyed (a collector that never replies).
//
// Folder mode (ServeFolder): GET requests are served from a folder by path, each
// connection on its own thread: 404 for a missing file, 302 for a path in
// `redirects`, and the body can be sent slowly, stall after n bytes (the connection
// stays open, silent) or be dropped after n bytes.
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace test {

struct ServeFolder {
  std::string root;
  std::map<std::string, std::string> redirects;  // request path -> Location
  std::size_t chunk = 64 * 1024;                 // bytes per send
  int chunk_delay_ms = 0;                        // pause after each chunk: a slow body
  std::size_t stall_after = std::string::npos;   // bytes sent, then silence
  std::size_t drop_after = std::string::npos;    // bytes sent, then the connection closes
  bool content_length = true;
  int lifetime_ms = 20000;  // the server stops by itself after this
};

class LocalHttpServer {
 public:
  LocalHttpServer(int status, std::string body, int answers = 1, bool hold = false)
      : status_(status), body_(std::move(body)), answers_(answers), hold_(hold) {
    listen_and([this] { serve(); });
  }
  explicit LocalHttpServer(ServeFolder folder) : folder_(std::move(folder)) {
    listen_and([this] { serve_folder(); });
  }
  ~LocalHttpServer() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    for (auto& t : connections_) t.join();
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
  // Folder mode: the request paths, in arrival order.
  std::vector<std::string> paths() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return paths_;
  }

 private:
  static constexpr int kPollMs = 50;
  static constexpr int kLifetimeMs = 10000;

  template <class F>
  void listen_and(F serve_fn) {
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
      thread_ = std::thread(serve_fn);
    }
  }

  void serve_folder() {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(folder_.lifetime_ms);
    while (!stop_ && std::chrono::steady_clock::now() < until) {
      pollfd p{fd_, POLLIN, 0};
      if (::poll(&p, 1, kPollMs) <= 0) continue;
      const int c = ::accept(fd_, nullptr, nullptr);
      if (c < 0) continue;
      connections_.emplace_back([this, c, until] {
        answer_folder(c, until);
        ::close(c);
      });
    }
  }

  // Sends all of data unless the server stops; false when the client went away.
  bool send_all(int c, const char* data, std::size_t n, std::chrono::steady_clock::time_point until) {
    while (n > 0) {
      if (stop_ || std::chrono::steady_clock::now() >= until) return false;
      pollfd p{c, POLLOUT, 0};
      if (::poll(&p, 1, kPollMs) <= 0) continue;
      const ssize_t k = ::send(c, data, n, MSG_NOSIGNAL);
      if (k <= 0) return false;
      data += k;
      n -= static_cast<std::size_t>(k);
    }
    return true;
  }

  void answer_folder(int c, std::chrono::steady_clock::time_point until) {
    const std::string request = read_request(c, until);
    std::string path;
    {
      std::istringstream line(request);
      std::string method;
      line >> method >> path;
    }
    {
      std::lock_guard<std::mutex> lock(mutex_);
      requests_.push_back(request);
      paths_.push_back(path);
    }
    std::string head;
    std::string body;
    if (auto r = folder_.redirects.find(path); r != folder_.redirects.end()) {
      head = "HTTP/1.1 302 Found\r\nLocation: " + r->second + "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
      send_all(c, head.data(), head.size(), until);
      return;
    }
    std::ifstream in;
    if (path.find("..") == std::string::npos && !path.empty() && path[0] == '/') {
      in.open(folder_.root + path, std::ios::binary);
    }
    if (!in) {
      head = "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
      send_all(c, head.data(), head.size(), until);
      return;
    }
    std::ostringstream all;
    all << in.rdbuf();
    body = all.str();
    head = "HTTP/1.1 200 OK\r\nContent-Type: application/zip\r\n";
    if (folder_.content_length) head += "Content-Length: " + std::to_string(body.size()) + "\r\n";
    head += "Connection: close\r\n\r\n";
    if (!send_all(c, head.data(), head.size(), until)) return;
    const std::size_t limit = std::min({body.size(), folder_.stall_after, folder_.drop_after});
    for (std::size_t at = 0; at < limit;) {
      const std::size_t n = std::min(folder_.chunk, limit - at);
      if (!send_all(c, body.data() + at, n, until)) return;
      at += n;
      if (folder_.chunk_delay_ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(folder_.chunk_delay_ms));
    }
    if (limit < body.size() && folder_.stall_after <= folder_.drop_after) {
      while (!stop_ && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
      }
    }
  }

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

  int status_ = 0;
  std::string body_;
  int answers_ = 0;
  bool hold_ = false;
  ServeFolder folder_;
  std::vector<std::thread> connections_;
  std::vector<std::string> paths_;
  int fd_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::thread thread_;
  mutable std::mutex mutex_;
  std::vector<std::string> requests_;
};

}  // namespace test
