/*
 * Splits one job at a time over a fixed set of worker threads and the thread that asks. run
 * publishes the job under a new generation_ and then works alongside the others, each thread
 * taking indices from next_ until they run out. Between jobs the workers wait in awaitWork,
 * spinning first and then sleeping on wake_, until the generation changes or stop_ is set.
 */
#include "RasterPool.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>

namespace kestrel::raster {

RasterPool& RasterPool::shared() {
    static RasterPool pool;
    return pool;
}

RasterPool::RasterPool() {
    unsigned n = std::thread::hardware_concurrency();
    if (const char* forced = std::getenv("KESTREL_RASTER_THREADS")) n = unsigned(std::atoi(forced));
    // hardware_concurrency may give 0, which becomes 1; a setting of -1 turns into a huge unsigned
    // value and becomes 16.
    n = std::clamp(n, 1u, 16u);
    for (unsigned i = 1; i < n; ++i) workers_.emplace_back([this] { loop(); });
}

RasterPool::~RasterPool() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_.store(true);
    }
    wake_.notify_all();
    for (std::thread& t : workers_) t.join();
}

void RasterPool::run(int count, const std::function<void(int)>& job) {
    std::lock_guard<std::mutex> one(running_);
    job_ = &job;
    count_ = count;
    next_.store(0);
    busy_.store(int(workers_.size()));
    // Last of the fields to be set: a worker that sees the new number reads job_ and count_ at
    // once.
    generation_.fetch_add(1);
    if (sleepers_.load() > 0) {
        // A sleeper checks generation_ under this mutex, so the notification cannot fall between
        // its check and its wait.
        std::lock_guard<std::mutex> lock(mutex_);
        wake_.notify_all();
    }
    work(job, count);
    while (busy_.load() != 0) std::this_thread::yield();
    // All workers have counted down by now, so none still uses the caller's job.
    job_ = nullptr;
}

void RasterPool::work(const std::function<void(int)>& job, int count) {
    for (int i = next_.fetch_add(1); i < count; i = next_.fetch_add(1)) job(i);
}

// Frames come in quick succession while a picture is being made: a worker
// waits a little before it sleeps, since waking it costs more.
bool RasterPool::awaitWork(uint64_t seen) {
    const auto start = std::chrono::steady_clock::now();
    for (int spin = 0;; ++spin) {
        if (generation_.load() != seen || stop_.load()) return !stop_.load();
        if ((spin & 63) == 63 &&
            std::chrono::steady_clock::now() - start > std::chrono::microseconds(300))
            break;
        std::this_thread::yield();
    }
    std::unique_lock<std::mutex> lock(mutex_);
    sleepers_.fetch_add(1);
    wake_.wait(lock, [&] { return stop_.load() || generation_.load() != seen; });
    sleepers_.fetch_sub(1);
    return !stop_.load();
}

void RasterPool::loop() {
    uint64_t seen = 0;
    while (awaitWork(seen)) {
        seen = generation_.load();
        work(*job_, count_);
        busy_.fetch_sub(1);
    }
}

}  // namespace kestrel::raster
