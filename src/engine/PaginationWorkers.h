#pragma once

#include "engine/PaginationContext.h"

#include <condition_variable>
#include <cstddef>
#include <deque>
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
    // Work handed to the workers: work(worker, item) for every item below a
    // count, each exactly once, on whichever worker is free, in item order.
    class Batch {
    public:
        // Until `item` is done.
        void Wait(std::size_t item);
        // Until every item is done.
        void WaitAll();
        // No item is started from now on; returns when the started ones are
        // done (what the items work on may then go).
        void Finish();
        // Items not done yet.
        std::size_t Pending();

    private:
        friend class PaginationWorkers;
        Batch(PaginationWorkers& owner, std::size_t items,
              std::function<void(int, std::size_t)> work)
            : owner_(owner), items_(items), work_(std::move(work)), done_(items, false) {}

        PaginationWorkers& owner_;
        std::size_t items_;
        std::function<void(int, std::size_t)> work_;
        std::size_t next_ = 0;    // the next item to hand out
        std::size_t running_ = 0; // items started and not done
        std::size_t finished_ = 0;
        int itemWaiters_ = 0; // threads in Wait(item)
        std::vector<bool> done_;
    };

    // `threads` of at least 1.
    explicit PaginationWorkers(int threads);
    ~PaginationWorkers();
    PaginationWorkers(const PaginationWorkers&) = delete;
    PaginationWorkers& operator=(const PaginationWorkers&) = delete;

    int Count() const { return static_cast<int>(contexts_.size()); }
    PaginationContext& Context(int worker) { return *contexts_[static_cast<std::size_t>(worker)]; }
    // Blocks in use from all the workers' allocators, and their pieces' bytes.
    long BlocksInUse() const;
    std::size_t PieceBytes() const;
    // Closes what the workers' readers keep open from one file to the next
    // (the directory of the last one). Only while no work is handed out.
    void CloseInputs();

    // Calls work(worker, item) for every item below `items`, spread over
    // the workers (each item exactly once, on whichever worker is free),
    // ahead of any work queued before; returns when all are done.
    void Run(std::size_t items, const std::function<void(int worker, std::size_t item)>& work);
    // The same without waiting, behind the work queued before: the batch
    // tells when its items are done. Finish it before what the work uses goes.
    std::shared_ptr<Batch> Submit(std::size_t items,
                                  std::function<void(int worker, std::size_t item)> work);
    // The same ahead of the work queued before: short work that the thread
    // handing it out soon waits for.
    std::shared_ptr<Batch> SubmitFirst(std::size_t items,
                                       std::function<void(int worker, std::size_t item)> work);

    // How many threads the batch commands paginate on: MARLINDE_THREADS when
    // it is a number from 1 to 1024, else every core of the machine.
    static int ThreadsWanted();

private:
    void Work(int worker);
    std::shared_ptr<Batch>
    Queue(std::size_t items, std::function<void(int worker, std::size_t item)> work, bool first);

    std::vector<std::unique_ptr<PaginationContext>> contexts_;
    std::vector<std::thread> threads_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    // Batches with items not yet handed out, the first one's first.
    std::deque<std::shared_ptr<Batch>> queue_;
    bool stopping_ = false;
    int sleeping_ = 0; // workers waiting for work
};

} // namespace marlinde
