#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "kestrel/Ref.h"

namespace kestrel {

class HttpClient;
class HttpResponse;

// The completion of a request: a member function of the request's target.
using HttpSelector = void (Ref::*)(HttpClient* client, HttpResponse* response);

template <class T>
constexpr HttpSelector httpSelector(void (T::*member)(HttpClient*, HttpResponse*)) {
    return static_cast<HttpSelector>(member);
}

// One exchange to send. The URL goes out exactly as given: nothing is escaped.
// The target of the completion is retained by the request, so it lives until
// the completion has run even when everybody else has let go of it.
class HttpRequest : public Ref {
  public:
    enum class Type { Get };
    using Callback = std::function<void(HttpClient* client, HttpResponse* response)>;

    HttpRequest();
    ~HttpRequest() override;
    // Autoreleased, like every created engine object.
    static HttpRequest* create();

    void setUrl(const std::string& url) { url_ = url; }
    const std::string& getUrl() const { return url_; }
    void setRequestType(Type type) { type_ = type; }
    Type getRequestType() const { return type_; }
    void setTag(const std::string& tag) { tag_ = tag; }
    const std::string& getTag() const { return tag_; }

    // Either form replaces the other.
    void setResponseCallback(Ref* target, HttpSelector selector);
    void setResponseCallback(Callback callback);
    Ref* getTarget() const { return target_.get(); }

    static const char* typeName(Type type);

  private:
    friend class HttpClient;
    void deliver(HttpClient* client, HttpResponse* response);

    std::string url_;
    Type type_ = Type::Get;
    std::string tag_;
    RefPtr<Ref> target_;
    HttpSelector selector_ = nullptr;
    Callback callback_;
};

// The outcome of one exchange, handed to the completion on the main thread.
// "Completed" says the exchange with the server finished, whatever its
// status: a 404 is completed, a refused connection or a time-out is not.
class HttpResponse : public Ref {
  public:
    HttpRequest* getHttpRequest() const { return request_.get(); }
    int getResponseCode() const { return code_; }
    bool isCompleted() const { return completed_; }
    const std::string& getErrorBuffer() const { return error_; }
    const std::vector<char>& getResponseData() const { return body_; }

  private:
    friend class HttpClient;
    HttpResponse() = default;

    RefPtr<HttpRequest> request_;
    int code_ = 0;
    bool completed_ = false;
    std::string error_;
    std::vector<char> body_;
};

// What a transport reports for one exchange.
struct HttpOutcome {
    bool completed = false;
    int code = 0;
    std::string error;
    std::vector<char> body;
};

// The shared asynchronous client. Exchanges run one after another on a single
// worker thread; their completions wait in a queue until the main thread
// calls dispatchCompletions() (the director does so once per tick). Every
// method is for the main thread.
class HttpClient {
  public:
    using SendListener = std::function<void(const HttpRequest& request)>;
    // Carries out one GET on the worker thread in place of libcurl.
    using Transport = std::function<HttpOutcome(const std::string& url)>;

    static HttpClient& shared();
    // Shuts the client down and frees it; the next shared() makes a new one.
    static void destroyInstance();

    // Queues the exchange and retains the request until its completion has run.
    void send(HttpRequest* request);
    // Runs the completions that have arrived, in the order they arrived.
    // Completions arriving meanwhile wait for the next call.
    void dispatchCompletions();
    // Run once per tick by a frame service of the director: nothing when no
    // client was made.
    static void dispatchSharedCompletions();
    // Cancels queued exchanges, aborts the one in flight and joins the worker.
    // No completion runs for any exchange not yet delivered: their requests
    // (and so their targets) are released without a call. The client stays
    // usable; a later send starts a new worker.
    void shutdown();

    // Blocks until no exchange is queued or in flight, at most the given time.
    // True when idle. Arrived completions still wait for dispatchCompletions().
    bool waitUntilIdle(double timeoutSeconds);
    // Exchanges queued or in flight.
    std::size_t inFlightCount() const;
    // Completions arrived and not yet dispatched.
    std::size_t arrivedCount() const;

    // Time-outs in seconds for exchanges sent from now on; 0 means none.
    void setConnectTimeout(double seconds);
    double getConnectTimeout() const { return connectTimeout_; }
    void setTimeout(double seconds);
    double getTimeout() const { return totalTimeout_; }

    // Replaces libcurl for exchanges sent from now on (tests and the headless
    // runner keep the network out this way); an empty one restores libcurl.
    // Queueing, threads and delivery stay exactly the same; the transport
    // must return, since shutdown waits for it.
    void setTransport(Transport transport) { transport_ = std::move(transport); }

    // Told of every request as it is sent.
    void setSendListener(SendListener listener) { sendListener_ = std::move(listener); }

    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

  private:
    struct Worker;

    HttpClient();
    ~HttpClient();

    double connectTimeout_ = 10.0;
    double totalTimeout_ = 30.0;
    SendListener sendListener_;
    Transport transport_;
    Worker* worker_;
};

}  // namespace kestrel
