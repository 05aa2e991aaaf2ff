#pragma once

#include "engine/PaginationContext.h"

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace marlinde {

// Threads that paginate independent files at once for the batch commands,
// each with a pagination context of its own (reader, scan state and block
// allocator), so that no two threads ever share one. A file paginated by a
// worker keeps using that worker's context, so the workers must outlive the
// files. They ask no questions: their contexts have no prompts.
class PaginationWorkers {
public:
    // `threads` of at least 1.
    explicit PaginationWorkers(int threads);
    ~PaginationWorkers();
    PaginationWorkers(const PaginationWorkers&) = delete;
    PaginationWorkers& operator=(const PaginationWorkers&) = delete;

    int Count() const { return static_cast<int>(contexts_.size()); }
    PaginationContext& Context(int worker) { return *contexts_[static_cast<std::size_t>(worker)]; }
    // Areas held by all the workers' allocators.
    int AreasHeld() const;

    // Calls work(worker, item) for every item below `items`, spread over
    // the workers (each item exactly once, on whichever worker is free);
    // returns when all are done.
    void Run(std::size_t items, const std::function<void(int worker, std::size_t item)>& work);

    // How many threads the batch commands paginate on: MARLINDE_THREADS when
    // it is a number from 1 to 1024, else every core of the machine.
    static int ThreadsWanted();

private:
    void Work(int worker);

    std::vector<std::unique_ptr<PaginationContext>> contexts_;
    std::vector<std::thread> threads_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    const std::function<void(int, std::size_t)>* work_ = nullptr;
    std::size_t items_ = 0;
    std::size_t next_ = 0;     // the next item to hand out
    std::size_t finished_ = 0; // items done
    bool stopping_ = false;
};

} // namespace marlinde
