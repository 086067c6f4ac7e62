#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace kestrel::raster {

// The threads that draw the bands of a large frame, made on first use and
// kept for the process: one per core, at most 16. The environment variable
// KESTREL_RASTER_THREADS, read once at that first use, sets another number
// (1: the calling thread alone; anything not a number counts as 1). The
// pictures are the same whatever the number: only the time changes.
class RasterPool {
  public:
    static RasterPool& shared();

    // The workers and the caller.
    std::size_t threads() const { return workers_.size() + 1; }

    // job(i) for every i in [0, count), spread over the workers and the
    // caller; returns when all are done.
    void run(int count, const std::function<void(int)>& job);

    RasterPool(const RasterPool&) = delete;
    RasterPool& operator=(const RasterPool&) = delete;

  private:
    RasterPool();
    ~RasterPool();
    void work(const std::function<void(int)>& job, int count);
    bool awaitWork(uint64_t seen);
    void loop();

    std::vector<std::thread> workers_;
    std::mutex running_, mutex_;
    std::condition_variable wake_;
    const std::function<void(int)>* job_ = nullptr;
    int count_ = 0;
    std::atomic<int> next_{0}, busy_{0}, sleepers_{0};
    std::atomic<uint64_t> generation_{0};
    std::atomic<bool> stop_{false};
};

}  // namespace kestrel::raster
