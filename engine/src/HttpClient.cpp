/*
 * Sends HTTP GET requests from a background thread and hands the answers back on the main thread.
 * send() files the request under an id and queues a plain Job; the worker runs jobs one after
 * another and stores a Result for each that was not cut short by a stop. A Network frame service
 * calls dispatchCompletions() once per tick, which matches results to requests by id and runs
 * their callbacks. Stopping the worker drops whatever is undelivered without calling back, and a
 * later send() starts it again.
 */
#include "kestrel/HttpClient.h"

#include <curl/curl.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <thread>

#include "kestrel/Director.h"
#include "kestrel/Log.h"

namespace kestrel {

// --- HttpRequest ------------------------------------------------------------

HttpRequest::HttpRequest() = default;
HttpRequest::~HttpRequest() = default;

HttpRequest* HttpRequest::create() {
    return createAutoreleased<HttpRequest>([](HttpRequest&) { return true; });
}

// A target with selector and a plain callback exclude each other: setting one clears the other, so
// the latest call decides.
void HttpRequest::setResponseCallback(Ref* target, HttpSelector selector) {
    target_ = target;
    selector_ = selector;
    callback_ = nullptr;
}

void HttpRequest::setResponseCallback(Callback callback) {
    target_ = nullptr;
    selector_ = nullptr;
    callback_ = std::move(callback);
}

const char* HttpRequest::typeName(Type type) {
    switch (type) {
        case Type::Get:
            return "GET";
    }
    return "GET";
}

void HttpRequest::deliver(HttpClient* client, HttpResponse* response) {
    if (target_ && selector_) {
        // Keeps the target alive through its own completion even if the
        // completion drops the last other reference to the request.
        RefPtr<Ref> target = target_;
        (target.get()->*selector_)(client, response);
    } else if (callback_) {
        // Runs a copy, so a callback that sets another one on the request does not destroy the
        // function being executed.
        Callback callback = callback_;
        callback(client, response);
    }
}

// --- The worker ---------------------------------------------------------------
//
// Only plain data crosses threads: the worker never touches a Ref, so the
// reference counts stay single-threaded. Requests wait on the main thread in
// `outstanding`, keyed by the id their job and result carry.

namespace {

// Holds copies of the settings as they were at send(), so later changes to timeouts or transport
// do not reach a job already queued.
struct Job {
    std::uint64_t id = 0;
    std::string url;
    long connectMs = 0;
    long totalMs = 0;
    HttpClient::Transport transport;
};

struct Result {
    std::uint64_t id = 0;
    int code = 0;
    bool completed = false;
    std::string error;
    std::vector<char> body;
};

// Zero, negative and NaN give 0, which curl reads as its default connect limit or as no total
// limit. A tiny positive value must therefore not round down to 0: 0.0004 s becomes 1 ms, while
// 2.5 s becomes 2500. The upper cap fits a 32-bit long.
long toMilliseconds(double seconds) {
    if (!(seconds > 0)) return 0;
    const double ms = seconds * 1000.0;
    if (ms < 1.0) return 1;
    if (ms > 1e9) return 1000000000L;
    return static_cast<long>(ms);
}

void initialiseCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

struct HttpClient::Worker {
    // Guarded by mutex.
    std::mutex mutex;
    std::condition_variable wake;  // the worker: a job or a stop
    std::condition_variable idle;  // waiters: a job has finished
    std::deque<Job> queue;
    std::deque<Result> arrived;
    bool busy = false;
    // Atomic because the transfer loop and curl's progress callback read it without taking the
    // mutex.
    std::atomic<bool> stopping{false};

    std::thread thread;
    // Created before the thread starts and cleaned up after it is joined; in between, the main
    // thread uses it just for curl_multi_wakeup(), which may be called from another thread.
    CURLM* multi = nullptr;

    // Main thread only.
    std::map<std::uint64_t, RefPtr<HttpRequest>> outstanding;
    std::uint64_t nextId = 1;

    void start();
    void stop();
    void run();
    Result perform(const Job& job);
};

// Does nothing while the thread exists, so send() can call it each time.
void HttpClient::Worker::start() {
    if (thread.joinable()) return;
    initialiseCurlOnce();
    multi = curl_multi_init();
    stopping = false;
    thread = std::thread([this] { run(); });
}

void HttpClient::Worker::stop() {
    if (thread.joinable()) {
        {
            std::lock_guard<std::mutex> lock(mutex);
            // Set under the mutex so the worker cannot miss it between testing its condition and
            // going to sleep.
            stopping = true;
            queue.clear();
        }
        wake.notify_all();
        // Interrupts a poll in progress; the transfer loop then sees the flag.
        curl_multi_wakeup(multi);
        // Waits for the job in hand. A curl transfer is interrupted, but a custom transport runs
        // until it returns.
        thread.join();
        curl_multi_cleanup(multi);
        multi = nullptr;
    }
    {
        std::lock_guard<std::mutex> lock(mutex);
        queue.clear();
        arrived.clear();
        busy = false;
        stopping = false;
    }
    idle.notify_all();
    // Released after the map is emptied: a target's destructor may send again.
    std::map<std::uint64_t, RefPtr<HttpRequest>> dropped;
    // The swap leaves the worker fully reset before the requests are released at the end of the
    // function.
    dropped.swap(outstanding);
}

void HttpClient::Worker::run() {
    for (;;) {
        Job job;
        {
            std::unique_lock<std::mutex> lock(mutex);
            wake.wait(lock, [this] { return stopping || !queue.empty(); });
            if (stopping) return;
            // The job leaves the queue and busy is raised under one lock, so waitUntilIdle()
            // cannot see an empty queue and an idle worker while a job is in hand. The lock is
            // then released for the transfer, so the main thread can go on queueing.
            job = std::move(queue.front());
            queue.pop_front();
            busy = true;
        }
        Result result;
        if (job.transport) {
            HttpOutcome outcome = job.transport(job.url);
            result.id = job.id;
            result.code = outcome.code;
            result.completed = outcome.completed;
            result.error = std::move(outcome.error);
            result.body = std::move(outcome.body);
        } else {
            result = perform(job);
        }
        {
            std::lock_guard<std::mutex> lock(mutex);
            busy = false;
            // Stored under the same lock that clears busy: a waiter that sees the worker idle will
            // also find the result in arrived.
            if (!stopping) arrived.push_back(std::move(result));
        }
        idle.notify_all();
    }
}

namespace {

// May be called many times for one body. Returning any count other than the one received would
// make curl fail the transfer.
size_t appendBody(char* data, size_t size, size_t count, void* user) {
    auto* body = static_cast<std::vector<char>*>(user);
    body->insert(body->end(), data, data + size * count);
    return size * count;
}

// A non-zero return makes curl abort the transfer.
int abortWhenStopping(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<std::atomic<bool>*>(user)->load() ? 1 : 0;
}

}  // namespace

// Drives a single transfer through the multi interface, because its poll can be woken by stop()
// where a blocking easy call could not.
Result HttpClient::Worker::perform(const Job& job) {
    Result result;
    result.id = job.id;
    CURL* easy = curl_easy_init();
    if (!easy) {
        result.error = "could not create a transfer";
        return result;
    }
    // Curl writes into this buffer during the transfer, so it has to last until the handle is
    // cleaned up.
    char errorText[CURL_ERROR_SIZE] = {0};
    curl_easy_setopt(easy, CURLOPT_URL, job.url.c_str());
    curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    // Keeps curl from using signals, which affect the whole process and do not suit a worker
    // thread.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    // One connection per exchange: hits are rare, and an idle connection kept
    // open in the cache would outlive its exchange on the server's side.
    curl_easy_setopt(easy, CURLOPT_FORBID_REUSE, 1L);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, job.connectMs);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, job.totalMs);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorText);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, appendBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &result.body);
    // Curl calls the progress function only when this option is switched off.
    curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, abortWhenStopping);
    curl_easy_setopt(easy, CURLOPT_XFERINFODATA, &stopping);

    CURLcode code = CURLE_OK;
    bool finished = false;
    if (curl_multi_add_handle(multi, easy) != CURLM_OK) {
        code = CURLE_FAILED_INIT;
        finished = true;
    }
    while (!finished && !stopping) {
        int running = 0;
        if (curl_multi_perform(multi, &running) != CURLM_OK) {
            code = CURLE_FAILED_INIT;
            break;
        }
        int queued = 0;
        while (CURLMsg* message = curl_multi_info_read(multi, &queued)) {
            if (message->msg == CURLMSG_DONE && message->easy_handle == easy) {
                code = message->data.result;
                finished = true;
            }
        }
        if (finished || running == 0) break;
        // Sleeps until there is network activity, a wakeup or one second has passed, so the stop
        // flag is tested again at least that often.
        curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
    }
    // Leaving the loop without a DONE message counts as a failure, not as an empty success.
    if (!finished && !stopping && code == CURLE_OK) code = CURLE_FAILED_INIT;
    // A stop overrides even a transfer that had just finished.
    if (stopping) code = CURLE_ABORTED_BY_CALLBACK;

    if (code == CURLE_OK) {
        long status = 0;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
        result.code = static_cast<int>(status);
        // Completed means that an HTTP answer arrived, whatever its status: a 404 gives code 404
        // with completed true, while a refused connection gives code 0, completed false and an
        // error text.
        result.completed = true;
    } else {
        result.error = errorText[0] ? errorText : curl_easy_strerror(code);
        // Drops a partly received body, so a failed result carries no data.
        result.body.clear();
    }
    curl_multi_remove_handle(multi, easy);
    curl_easy_cleanup(easy);
    return result;
}

// --- HttpClient ------------------------------------------------------------------

namespace {
HttpClient* sharedClient = nullptr;
}

HttpClient::HttpClient() : worker_(new Worker()) {}

HttpClient::~HttpClient() {
    worker_->stop();
    delete worker_;
}

HttpClient& HttpClient::shared() {
    // Registered once, with the first client: the completions of whichever
    // shared client there is at the time.
    static const int service = Director::shared().addFrameService(
        [](float) { dispatchSharedCompletions(); }, Director::ServiceStage::Network);
    (void)service;
    if (!sharedClient) sharedClient = new HttpClient();
    return *sharedClient;
}

void HttpClient::dispatchSharedCompletions() {
    if (sharedClient) sharedClient->dispatchCompletions();
}

void HttpClient::destroyInstance() {
    // Let go first: a target released by the shutdown may send again, and
    // that must reach a new client, not the one being taken apart.
    HttpClient* client = sharedClient;
    sharedClient = nullptr;
    delete client;
}

// For the main thread only, since nextId and outstanding are not covered by the mutex.
void HttpClient::send(HttpRequest* request) {
    if (!request) {
        KLOG("http: send without a request ignored");
        return;
    }
    Job job;
    job.id = worker_->nextId++;
    job.url = request->getUrl();
    job.connectMs = toMilliseconds(connectTimeout_);
    job.totalMs = toMilliseconds(totalTimeout_);
    job.transport = transport_;
    // Filed before the job is queued, so a result cannot arrive for an id that is still unknown.
    worker_->outstanding.emplace(job.id, RefPtr<HttpRequest>(request));
    if (sendListener_) sendListener_(*request);
    worker_->start();
    {
        std::lock_guard<std::mutex> lock(worker_->mutex);
        worker_->queue.push_back(std::move(job));
    }
    worker_->wake.notify_one();
}

void HttpClient::dispatchCompletions() {
    std::deque<Result> batch;
    {
        std::lock_guard<std::mutex> lock(worker_->mutex);
        // Takes the whole batch under the lock and delivers without it; a callback that calls
        // send() would otherwise deadlock on the mutex.
        batch.swap(worker_->arrived);
    }
    for (Result& result : batch) {
        // A shutdown from inside a completion empties `outstanding`, so the
        // rest of the batch is dropped like every other undelivered one.
        auto found = worker_->outstanding.find(result.id);
        if (found == worker_->outstanding.end()) continue;
        RefPtr<HttpRequest> request = found->second;
        // Removed before delivery, with the local reference keeping the request alive, so a
        // callback may send the same request again under a new id.
        worker_->outstanding.erase(found);

        auto* response = new HttpResponse();
        response->request_ = request;
        response->code_ = result.code;
        response->completed_ = result.completed;
        response->error_ = std::move(result.error);
        response->body_ = std::move(result.body);
        request->deliver(this, response);
        // Gives up the reference that came with new; a callback that wants the response for longer
        // must retain it.
        response->release();
    }
}

void HttpClient::shutdown() { worker_->stop(); }

// Waits for the worker without delivering anything: results still need dispatchCompletions(). A
// timeout of zero or less tests the state once, and false means that work remained.
bool HttpClient::waitUntilIdle(double timeoutSeconds) {
    std::unique_lock<std::mutex> lock(worker_->mutex);
    const auto limit = std::chrono::duration<double>(timeoutSeconds > 0 ? timeoutSeconds : 0);
    return worker_->idle.wait_for(lock, limit,
                                  [this] { return worker_->queue.empty() && !worker_->busy; });
}

// Counts jobs queued or running; those finished but not yet delivered are in arrivedCount().
std::size_t HttpClient::inFlightCount() const {
    std::lock_guard<std::mutex> lock(worker_->mutex);
    return worker_->queue.size() + (worker_->busy ? 1 : 0);
}

std::size_t HttpClient::arrivedCount() const {
    std::lock_guard<std::mutex> lock(worker_->mutex);
    return worker_->arrived.size();
}

void HttpClient::setConnectTimeout(double seconds) { connectTimeout_ = seconds > 0 ? seconds : 0; }

void HttpClient::setTimeout(double seconds) { totalTimeout_ = seconds > 0 ? seconds : 0; }

}  // namespace kestrel
