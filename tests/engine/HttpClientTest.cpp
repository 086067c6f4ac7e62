/*
 * Tests the shared HTTP client against a live server on the loopback interface, against ports that
 * refuse or never finish a connection, and against a replaced transport. A test sends through the
 * client, waits until nothing is in flight, and then dispatches, which is when completions run, on
 * the test's own thread. Completion targets copy what they are given into plain records, so
 * results can be checked after the callback has returned. The client is one shared object, so the
 * fixture's teardown shuts it down and puts its settings back before the next test. Reference
 * counts matter as much as answers here: several tests drop their own references early and count
 * which targets are still alive.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "EventFormat.h"
#include "kestrel/AutoreleasePool.h"
#include "kestrel/HttpClient.h"

using kestrel::HttpClient;
using kestrel::HttpRequest;
using kestrel::HttpResponse;

namespace {

// A real server on 127.0.0.1 with an ephemeral port. "/slow" holds its answer
// until the test lets it go, so time-outs and shutdowns meet a live exchange.
class LocalServer {
  public:
    LocalServer() {
        // This route has to be registered before the catch-all below, because httplib takes the
        // first pattern that matches and "/.*" matches "/slow" as well.
        server_.Get(
            R"(/slow.*)", [this](const httplib::Request& request, httplib::Response& response) {
                {
                    std::unique_lock<std::mutex> lock(mutex_);
                    targets_.push_back(request.target);
                    ++slowArrivals_;
                    changed_.notify_all();
                    // The wait gives up the mutex while it sleeps, so targets() and release() can
                    // still get in. Once released_ is set, later "/slow" requests pass straight
                    // through, and the 20 seconds bound a wait that nobody ends.
                    changed_.wait_for(lock, std::chrono::seconds(20), [this] { return released_; });
                }
                response.set_content("late", "text/plain");
            });
        server_.Get(R"(/.*)", [this](const httplib::Request& request, httplib::Response& response) {
            {
                std::lock_guard<std::mutex> lock(mutex_);
                targets_.push_back(request.target);
                methods_.push_back(request.method);
            }
            // The path leaves out the query while the target keeps it. A request for
            // "/collect?v=1" is therefore recorded in full but answered with "hello from
            // /collect".
            if (request.path == "/missing") {
                response.status = 404;
                response.set_content("no such page", "text/plain");
            } else {
                response.set_content("hello from " + request.path, "text/plain");
            }
        });
        // Binding happens before the thread starts, so port_ is final by the time url() or the
        // server thread can read it.
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // Spins until the server reports that it is running, for at most 10 seconds. Reaching the
        // limit raises no error here; it would show up in the test's own expectations.
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!server_.is_running() && std::chrono::steady_clock::now() < limit)
            std::this_thread::yield();
    }

    ~LocalServer() {
        // A handler parked in "/slow" would hold up the join until its 20 seconds are over, so it
        // is let go before the server is stopped.
        release();
        server_.stop();
        thread_.join();
    }

    std::string url(const std::string& pathAndQuery) const {
        return "http://127.0.0.1:" + std::to_string(port_) + pathAndQuery;
    }

    std::vector<std::string> targets() {
        std::lock_guard<std::mutex> lock(mutex_);
        return targets_;
    }
    std::vector<std::string> methods() {
        std::lock_guard<std::mutex> lock(mutex_);
        return methods_;
    }

    // Returns true once at least count requests have entered the "/slow" handler, or false after
    // 10 seconds. Tests use it to be sure an exchange really is under way before they disturb it.
    bool waitForSlowArrivals(int count) {
        std::unique_lock<std::mutex> lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(10),
                                 [&] { return slowArrivals_ >= count; });
    }

    void release() {
        std::lock_guard<std::mutex> lock(mutex_);
        // The flag is not reset, so after one call "/slow" answers at once for the rest of this
        // server's life.
        released_ = true;
        changed_.notify_all();
    }

  private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    // Guards the two lists, slowArrivals_ and released_, which the handlers touch on server
    // threads while the test reads or sets them on its own.
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::string> targets_;
    // Filled by the catch-all route only; "/slow" requests add to targets_ but not to this list.
    std::vector<std::string> methods_;
    int slowArrivals_ = 0;
    bool released_ = false;
};

// A port on 127.0.0.1 that is bound but not listening: connecting is refused,
// and nobody else can take the port while the test runs.
class RefusingPort {
  public:
    RefusingPort() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        address_.sin_family = AF_INET;
        address_.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the system pick a free port, which getsockname then writes back into
        // address_ for url() to use.
        address_.sin_port = 0;
        ::bind(fd_, reinterpret_cast<sockaddr*>(&address_), sizeof address_);
        socklen_t length = sizeof address_;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address_), &length);
    }
    ~RefusingPort() { ::close(fd_); }
    std::string url(const std::string& path) const {
        // sin_port is in network byte order. Port 8080 is 0x1F90, which a little-endian machine
        // would read as 0x901F, or 36895, without ntohs.
        return "http://127.0.0.1:" + std::to_string(ntohs(address_.sin_port)) + path;
    }

  protected:
    int fd_ = -1;
    sockaddr_in address_{};
};

// A port on 127.0.0.1 whose accept queue is full: the handshake of a new
// connection never completes, so only the connect time-out ends the wait.
class FullPort : public RefusingPort {
  public:
    // The base constructor has already bound the socket, so listening is all that is missing. On
    // Linux a backlog of 0 still leaves room for one finished connection, which is why more than
    // one filler is used.
    FullPort() {
        ::listen(fd_, 0);
        // Never accepted, these fill the queue.
        for (int i = 0; i < 2; ++i) {
            // Non-blocking, because a connect that finds the queue full would otherwise stall this
            // constructor.
            const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
            ::connect(fd, reinterpret_cast<sockaddr*>(&address_), sizeof address_);
            // The descriptors stay open for the object's lifetime; closing one early would end the
            // connection that is there to occupy the queue.
            fillers_.push_back(fd);
        }
    }
    ~FullPort() {
        for (int fd : fillers_) ::close(fd);
    }

  private:
    std::vector<int> fillers_;
};

// What a completion saw, copied by value so that a test can look at it without keeping the
// response.
struct Seen {
    bool called = false;
    std::thread::id thread;
    HttpClient* client = nullptr;
    std::string tag;
    // Starts at -1 because 0 is the code of an exchange that got no answer; the two cases must
    // stay distinguishable.
    int code = -1;
    bool completed = false;
    std::string error;
    std::string body;
};

// A completion target that counts its own lives.
class Receiver : public kestrel::Ref {
  public:
    // Static, since tests read it after the last receiver may have been deleted. Tests that rely
    // on it set it to zero first, and then count only the receivers they make.
    static int alive;
    // Counts calls across all receivers and, unlike calls, can still be read when the receiver
    // itself is gone.
    static int completions;
    Receiver() { ++alive; }
    ~Receiver() override { --alive; }

    void onHttpRequestCompleted(HttpClient* client, HttpResponse* response) {
        seen.called = true;
        seen.thread = std::this_thread::get_id();
        seen.client = client;
        seen.tag = response->getHttpRequest()->getTag();
        seen.code = response->getResponseCode();
        seen.completed = response->isCompleted();
        seen.error = response->getErrorBuffer();
        // Copies by range rather than as a C string, so a zero byte in the body would not cut it
        // short.
        seen.body.assign(response->getResponseData().begin(), response->getResponseData().end());
        ++calls;
        ++completions;
    }

    Seen seen;
    int calls = 0;
};
int Receiver::alive = 0;
int Receiver::completions = 0;

class HttpClientTest : public ::testing::Test {
  protected:
    void TearDown() override {
        HttpClient& client = HttpClient::shared();
        // Comes first so that no exchange is left running while the listener and transport are
        // replaced. Those may be lambdas holding references to locals of the test body, which has
        // ended by now.
        client.shutdown();
        client.setSendListener(nullptr);
        client.setTransport(nullptr);
        client.setConnectTimeout(10);
        client.setTimeout(30);
        // Drained last, to free what the steps above may have autoreleased as well.
        kestrel::AutoreleasePool::drain();
    }

    // Sends a GET with a counted target, dropping every local reference but
    // the target's, which the caller gets back.
    static Receiver* sendTo(const std::string& url, const std::string& tag = "POST test1") {
        auto* receiver = new Receiver();
        auto* request = new HttpRequest();
        request->setUrl(url);
        request->setRequestType(HttpRequest::Type::Get);
        request->setTag(tag);
        request->setResponseCallback(receiver,
                                     kestrel::httpSelector(&Receiver::onHttpRequestCompleted));
        // From here on the client must keep the request alive by itself, and the request its
        // target, because the local reference to the request is dropped on the next line.
        HttpClient::shared().send(request);
        request->release();
        return receiver;
    }

    // Waits, boundedly, for the exchanges to end, then delivers what arrived.
    static void settle() {
        // A failed assertion leaves only this function, so the calling test carries on with
        // nothing dispatched here.
        ASSERT_TRUE(HttpClient::shared().waitUntilIdle(15.0));
        HttpClient::shared().dispatchCompletions();
    }
};

// Tests that talk to a real socket on 127.0.0.1 (CTest label network).
class HttpClientNetworkTest : public HttpClientTest {};

TEST_F(HttpClientNetworkTest, SendsTheUrlAsGivenAndDeliversOnTheMainThreadAtDispatch) {
    LocalServer server;
    const std::string query =
        "/collect?v=1&ul=en-us&t=appview&sr=768x1024&an=Velvetine&a=448166238&tid=UA-1-2"
        "&aid=com.quillmoss.velvetine&cid=VelvetineUA-1-2&_u=.sB&av=29.1.7&_v=ma1b3"
        "&cd=VelvetineMainScreen&qt=2500&z=185";
    std::vector<std::string> sent;
    HttpClient::shared().setSendListener([&](const HttpRequest& request) {
        sent.push_back(runner::EventFormat::httpSent(request));
    });

    Receiver* receiver = sendTo(server.url(query));
    ASSERT_TRUE(HttpClient::shared().waitUntilIdle(15.0));
    // Arrived but not delivered: completions only run inside dispatch.
    EXPECT_FALSE(receiver->seen.called);
    EXPECT_EQ(HttpClient::shared().arrivedCount(), 1u);
    HttpClient::shared().dispatchCompletions();

    ASSERT_EQ(receiver->calls, 1);
    EXPECT_EQ(receiver->seen.thread, std::this_thread::get_id());
    EXPECT_EQ(receiver->seen.client, &HttpClient::shared());
    EXPECT_EQ(receiver->seen.tag, "POST test1");
    EXPECT_EQ(receiver->seen.code, 200);
    EXPECT_TRUE(receiver->seen.completed);
    EXPECT_EQ(receiver->seen.error, "");
    EXPECT_EQ(receiver->seen.body, "hello from /collect");
    // The server's view of the request line: the whole query must arrive unchanged, with no
    // parameter re-encoded or re-ordered.
    EXPECT_EQ(server.targets(), std::vector<std::string>{query});
    EXPECT_EQ(server.methods(), std::vector<std::string>{"GET"});
    EXPECT_EQ(sent, std::vector<std::string>{"http GET " + server.url(query)});

    // Delivered once only.
    HttpClient::shared().dispatchCompletions();
    EXPECT_EQ(receiver->calls, 1);
    receiver->release();
}

TEST_F(HttpClientNetworkTest, CompletedMeansTheExchangeFinishedWhateverTheStatus) {
    LocalServer server;
    RefusingPort refusing;
    // Far below the 20 seconds for which "/slow" holds its answer, so that case ends by the
    // client's time-out and not by a late reply.
    HttpClient::shared().setTimeout(0.25);
    struct Case {
        const char* name;
        std::string url;
        bool completed;
        int code;
        std::string body;
        const char* errorFragment;  // nullptr: no error text
    };
    // A 404 counts as completed, because the server did answer. The refused and the timed-out
    // exchange do not, and both report code 0 with an empty body.
    const std::vector<Case> cases = {
        {"ok", server.url("/ok"), true, 200, "hello from /ok", nullptr},
        {"not found", server.url("/missing"), true, 404, "no such page", nullptr},
        {"refused", refusing.url("/collect"), false, 0, "", ""},
        {"slow", server.url("/slow"), false, 0, "", "timed out"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Receiver* receiver = sendTo(c.url, c.name);
        settle();
        ASSERT_EQ(receiver->calls, 1);
        EXPECT_EQ(receiver->seen.tag, c.name);
        EXPECT_EQ(receiver->seen.completed, c.completed);
        EXPECT_EQ(receiver->seen.code, c.code);
        EXPECT_EQ(receiver->seen.body, c.body);
        // An empty fragment is found at position 0 of any text, so the "refused" case asks only
        // for some error, whatever its wording.
        if (c.errorFragment) {
            EXPECT_NE(receiver->seen.error, "");
            EXPECT_NE(receiver->seen.error.find(c.errorFragment), std::string::npos)
                << receiver->seen.error;
        } else {
            EXPECT_EQ(receiver->seen.error, "");
        }
        receiver->release();
    }
}

TEST_F(HttpClientNetworkTest, AConnectionThatIsNeverTakenEndsAtTheConnectTimeOut) {
    FullPort full;
    // Only the connect limit is lowered; the total time-out stays as it was, so a quick end can
    // only come from the connect limit.
    HttpClient::shared().setConnectTimeout(0.2);
    const auto start = std::chrono::steady_clock::now();
    Receiver* receiver = sendTo(full.url("/collect"));
    settle();
    const double waited =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ASSERT_EQ(receiver->calls, 1);
    EXPECT_FALSE(receiver->seen.completed);
    EXPECT_EQ(receiver->seen.code, 0);
    // "Failed to connect ... Timeout was reached", or "Connection timed out".
    EXPECT_NE(receiver->seen.error.find("onnect"), std::string::npos) << receiver->seen.error;
    // The lower bound shows that the client really waited and was not refused at once. It sits a
    // little under 0.2 to allow for timer slack.
    EXPECT_GE(waited, 0.15);
    EXPECT_LT(waited, 10.0);  // the 30 s total time-out had no say
    receiver->release();
}

TEST_F(HttpClientNetworkTest, TheTargetLivesUntilItsCompletionHasRun) {
    LocalServer server;
    Receiver::alive = 0;
    Receiver::completions = 0;
    Receiver* receiver = sendTo(server.url("/collect?cd=VelvetineLevelScreen"));
    // After this the request, held by the client, is the only thing keeping the receiver alive.
    receiver->release();  // the scene that owned it is gone
    ASSERT_TRUE(HttpClient::shared().waitUntilIdle(15.0));
    // Empties the pool between arrival and delivery, which shows that the receiver is held by more
    // than a pending autorelease.
    kestrel::AutoreleasePool::drain();
    EXPECT_EQ(Receiver::alive, 1);

    // The completion still reaches it; afterwards nothing holds it any more.
    HttpClient::shared().dispatchCompletions();
    // Both checks go through the static counters, as the receiver has been deleted by now and its
    // pointer must not be used.
    EXPECT_EQ(Receiver::completions, 1);
    EXPECT_EQ(Receiver::alive, 0);
}

TEST_F(HttpClientNetworkTest, FunctionCallbacksAndResendingFromACompletion) {
    LocalServer server;
    std::vector<std::string> bodies;
    std::function<void(HttpClient*, HttpResponse*)> onDone;
    // Captures itself by reference so that it can be handed to the second request too. It
    // therefore has to outlive both exchanges, which settle() sees to.
    onDone = [&](HttpClient* client, HttpResponse* response) {
        bodies.emplace_back(response->getResponseData().begin(), response->getResponseData().end());
        // Only the first answer sends again; without this condition every completion would start
        // another exchange.
        if (bodies.size() == 1) {
            HttpRequest* again = HttpRequest::create();
            again->setUrl(server.url("/second"));
            again->setResponseCallback(onDone);
            client->send(again);
        }
    };
    HttpRequest* first = HttpRequest::create();
    first->setUrl(server.url("/first"));
    first->setResponseCallback(onDone);
    HttpClient::shared().send(first);
    // Drops the pool's reference to the first request, leaving it to the client to keep the
    // request until its completion has run.
    kestrel::AutoreleasePool::drain();

    settle();
    // The second request is sent from inside this dispatch and has to wait for a later one, so one
    // body is expected here and two after the next settle().
    EXPECT_EQ(bodies, std::vector<std::string>{"hello from /first"});
    kestrel::AutoreleasePool::drain();
    settle();
    EXPECT_EQ(bodies, (std::vector<std::string>{"hello from /first", "hello from /second"}));
}

TEST_F(HttpClientNetworkTest, CompletionsArriveInTheOrderSent) {
    LocalServer server;
    std::vector<std::string> order;
    for (const char* path : {"/a", "/b", "/c", "/d"}) {
        HttpRequest* request = HttpRequest::create();
        request->setUrl(server.url(path));
        request->setTag(path);
        // Each request carries its path as its tag, so the tags collected at delivery spell out
        // the order directly.
        request->setResponseCallback([&order](HttpClient*, HttpResponse* response) {
            order.push_back(response->getHttpRequest()->getTag());
        });
        HttpClient::shared().send(request);
    }
    kestrel::AutoreleasePool::drain();
    settle();
    EXPECT_EQ(order, (std::vector<std::string>{"/a", "/b", "/c", "/d"}));
}

TEST_F(HttpClientNetworkTest, ShutdownWithAnExchangeInFlightDeliversNothingAndReleasesTargets) {
    LocalServer server;
    Receiver::alive = 0;
    Receiver* inFlight = sendTo(server.url("/slow?first"));
    Receiver* queued = sendTo(server.url("/ok?second"));
    // Without this wait, shutdown could come before the first exchange had reached the server, and
    // the test would no longer cover one in flight.
    ASSERT_TRUE(server.waitForSlowArrivals(1));
    // Counts the request waiting behind the slow one as well as the one on the wire.
    EXPECT_EQ(HttpClient::shared().inFlightCount(), 2u);
    inFlight->release();
    queued->release();
    EXPECT_EQ(Receiver::alive, 2);

    // The server is still withholding its answer, since release() comes later, so the shutdown has
    // to cope with an exchange that has had no reply.
    HttpClient::shared().shutdown();
    EXPECT_EQ(HttpClient::shared().inFlightCount(), 0u);
    EXPECT_EQ(Receiver::alive, 0);  // released without a call
    HttpClient::shared().dispatchCompletions();
    // The queued exchange never went out.
    for (const std::string& target : server.targets())
        EXPECT_EQ(target.find("second"), std::string::npos);

    // The client is usable again afterwards.
    server.release();
    Receiver* later = sendTo(server.url("/ok?third"));
    settle();
    EXPECT_EQ(later->calls, 1);
    EXPECT_EQ(later->seen.code, 200);
    later->release();
}

TEST_F(HttpClientNetworkTest, ShutdownDropsCompletionsThatArrivedButWereNotDispatched) {
    LocalServer server;
    Receiver::alive = 0;
    Receiver* receiver = sendTo(server.url("/ok"));
    receiver->release();
    ASSERT_TRUE(HttpClient::shared().waitUntilIdle(15.0));
    // The answer is in but undelivered, which is the state this test needs before it shuts the
    // client down.
    EXPECT_EQ(HttpClient::shared().arrivedCount(), 1u);
    HttpClient::shared().shutdown();
    EXPECT_EQ(HttpClient::shared().arrivedCount(), 0u);
    EXPECT_EQ(Receiver::alive, 0);
}

// A target that sends once more as it goes, the way a node's clean-up might.
class Resender : public kestrel::Ref {
  public:
    Resender(std::string url, int* answers) : url_(std::move(url)), answers_(answers) {}
    ~Resender() override {
        HttpRequest* request = HttpRequest::create();
        request->setUrl(url_);
        // The callback runs after this object is gone, so it captures a copy of the pointer;
        // capturing this would leave it dangling.
        int* answers = answers_;
        request->setResponseCallback([answers](HttpClient*, HttpResponse*) { ++*answers; });
        HttpClient::shared().send(request);
    }
    // Does nothing; it exists so that the object can be a request's target and be held by it.
    void onHttpRequestCompleted(HttpClient*, HttpResponse*) {}

  private:
    std::string url_;
    // Points at a counter in the test, which must outlive the exchange started by the destructor.
    int* answers_;
};

TEST_F(HttpClientNetworkTest, ATargetThatSendsAsTheClientGoesReachesANewClient) {
    LocalServer server;
    int answers = 0;
    for (bool destroy : {false, true}) {
        SCOPED_TRACE(destroy ? "destroyed" : "shut down");
        auto* target = new Resender(server.url("/again"), &answers);
        HttpRequest* request = HttpRequest::create();
        request->setUrl(server.url("/first"));
        request->setResponseCallback(target,
                                     kestrel::httpSelector(&Resender::onHttpRequestCompleted));
        HttpClient::shared().send(request);
        // With this reference gone and the pool drained, the undelivered request alone holds the
        // target, so its destructor runs when the client lets go.
        target->release();
        kestrel::AutoreleasePool::drain();
        ASSERT_TRUE(HttpClient::shared().waitUntilIdle(15.0));
        // Letting go of the undelivered request lets go of the target, which sends.
        if (destroy)
            HttpClient::destroyInstance();
        else
            HttpClient::shared().shutdown();
        kestrel::AutoreleasePool::drain();
        // Asks for the shared client afresh, so the request sent by the destructor must have
        // reached a client that works after the shutdown or destruction. Each round adds one
        // answer, which makes two.
        settle();
    }
    EXPECT_EQ(answers, 2);
}

TEST_F(HttpClientTest, AReplacedTransportAnswersInsteadOfTheNetwork) {
    std::vector<std::string> asked;
    std::mutex askedMutex;
    HttpClient::shared().setTransport([&](const std::string& url) {
        // The transport may be called away from the test's thread, so the list is locked while it
        // grows. The check further down reads it after settle(), when no exchange is left.
        std::lock_guard<std::mutex> lock(askedMutex);
        asked.push_back(url);
        kestrel::HttpOutcome outcome;
        if (url.find("fail") != std::string::npos) {
            outcome.error = "network disabled";
        } else {
            outcome.completed = true;
            outcome.code = 404;
            outcome.body = {'n', 'o'};
        }
        return outcome;
    });
    // The ".invalid" top-level domain is reserved and does not resolve, so a request that slipped
    // past the transport could not get an answer from a real host.
    Receiver* answered = sendTo("http://analytics.invalid/collect?cd=X");
    Receiver* failed = sendTo("http://analytics.invalid/fail");
    settle();
    EXPECT_EQ(asked, (std::vector<std::string>{"http://analytics.invalid/collect?cd=X",
                                               "http://analytics.invalid/fail"}));
    EXPECT_TRUE(answered->seen.completed);
    EXPECT_EQ(answered->seen.code, 404);
    EXPECT_EQ(answered->seen.body, "no");
    EXPECT_FALSE(failed->seen.completed);
    EXPECT_EQ(failed->seen.error, "network disabled");
    answered->release();
    failed->release();
}

TEST_F(HttpClientTest, WaitingWithNothingSentReturnsAtOnce) {
    // A limit of zero still gives true, because nothing is outstanding and there is nothing to
    // wait for.
    EXPECT_TRUE(HttpClient::shared().waitUntilIdle(0));
    HttpClient::shared().send(nullptr);  // ignored, logged
    EXPECT_EQ(HttpClient::shared().inFlightCount(), 0u);
}

}  // namespace
