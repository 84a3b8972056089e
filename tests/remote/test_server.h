// A real HTTP server on 127.0.0.1, on a port the system picks, serving
// what the test says: a body with a status and a content type, a redirect,
// or an answer that comes late. It counts the requests of every path and
// keeps the User-Agent the last one came with.
#pragma once

#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace zestrun::remote_test {

struct Route {
    std::string body;
    int status = 200;
    std::string contentType = "application/json";
    std::string location;  // a redirect's target
    // At 0 the wait in Answer ends at once.
    double delaySeconds = 0.0;
};

inline Route Body(std::string body, int status = 200, std::string contentType = "application/json") {
    Route r;
    r.body = std::move(body);
    r.status = status;
    r.contentType = std::move(contentType);
    return r;
}
inline Route Redirect(int status, std::string location) {
    Route r;
    r.status = status;
    r.location = std::move(location);
    return r;
}
inline Route Late(std::string body, double delaySeconds) {
    Route r = Body(std::move(body));
    r.delaySeconds = delaySeconds;
    return r;
}

class TestServer {
public:
    TestServer() {
        server_.set_tcp_nodelay(true);
        // One handler takes every GET path and looks the route up per request, so a test can add
        // or change routes while the server runs.
        server_.Get(
            ".*", [this](const httplib::Request& request, httplib::Response& response) { Answer(request, response); });
        // Binding comes before the thread starts, so the port is known by the time Url can be
        // called; the loop below then holds the constructor until the server is running.
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~TestServer() {
        {
            // The flag is set under the lock so that a late answer cannot check it, miss the
            // change and then sleep through the notification.
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        server_.stop();
        // The handler uses the members below, so the thread must end before they are destroyed.
        thread_.join();
    }
    TestServer(const TestServer&) = delete;
    TestServer& operator=(const TestServer&) = delete;

    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
    int port() const { return port_; }

    void Serve(const std::string& path, Route route) {
        std::lock_guard lock(mutex_);
        routes_[path] = std::move(route);
    }
    int Hits(const std::string& path) const {
        std::lock_guard lock(mutex_);
        const auto it = hits_.find(path);
        return it == hits_.end() ? 0 : it->second;
    }
    std::string AgentOf(const std::string& path) const {
        std::lock_guard lock(mutex_);
        const auto it = agents_.find(path);
        return it == agents_.end() ? std::string() : it->second;
    }

private:
    void Answer(const httplib::Request& request, httplib::Response& response) {
        std::unique_lock lock(mutex_);
        ++hits_[request.path];
        agents_[request.path] = request.get_header_value("User-Agent");
        const auto it = routes_.find(request.path);
        if (it == routes_.end()) {
            response.status = 404;
            response.set_content("not found", "text/plain");
            return;
        }
        const Route route = it->second;
        // A late answer ends early when the server stops, so no test waits for it.
        wake_.wait_for(lock, std::chrono::duration<double>(route.delaySeconds), [this] { return stopping_; });
        response.status = route.status;
        if (!route.location.empty()) response.set_header("Location", route.location);
        response.set_content(route.body, route.contentType.c_str());
    }

    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    std::map<std::string, Route> routes_;
    std::map<std::string, int> hits_;
    std::map<std::string, std::string> agents_;
};

}  // namespace zestrun::remote_test
