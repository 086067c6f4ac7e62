#pragma once

#include <httplib.h>

#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// An analytics collection endpoint on 127.0.0.1 that records what it is
// asked: "/collect" answers with the status the test chooses, 200 unless told.
class CollectServer {
  public:
    CollectServer() {
        server_.Get("/collect", [this](const httplib::Request& request,
                                       httplib::Response& response) {
            std::lock_guard<std::mutex> lock(mutex_);
            targets_.push_back(request.target);
            response.status = status_;
            response.set_content(status_ == 200 ? "collected" : "no collector here", "text/plain");
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!server_.is_running() && std::chrono::steady_clock::now() < limit)
            std::this_thread::yield();
    }
    ~CollectServer() { stop(); }
    CollectServer(const CollectServer&) = delete;
    CollectServer& operator=(const CollectServer&) = delete;

    // HOST:PORT, as the analytics settings name a host.
    std::string host() const { return "127.0.0.1:" + std::to_string(port_); }
    void answerWith(int status) {
        std::lock_guard<std::mutex> lock(mutex_);
        status_ = status;
    }
    std::vector<std::string> targets() {
        std::lock_guard<std::mutex> lock(mutex_);
        return targets_;
    }
    // No more answers from here on; the destructor does it too.
    void stop() {
        if (!thread_.joinable()) return;
        server_.stop();
        thread_.join();
    }

  private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    std::mutex mutex_;
    int status_ = 200;
    std::vector<std::string> targets_;
};
