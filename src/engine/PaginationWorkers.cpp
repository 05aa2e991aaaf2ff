/*
 * Hands the items of queued batches to a fixed set of threads, each using the context at its own
 * index. Queue puts a batch at either end of one deque, and Work takes items from the front batch
 * until none are left to start. One mutex guards the deque and every batch's counters, and is
 * released only while an item runs. Workers sleep on wake_, while threads waiting for results
 * sleep on done_.
 */
#include "engine/PaginationWorkers.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace marlinde {

PaginationWorkers::PaginationWorkers(int threads) {
    const int n = std::max(threads, 1);
    for (int i = 0; i < n; ++i)
        contexts_.push_back(std::make_unique<PaginationContext>());
    // Threads start once contexts_ is complete, so the vector never grows while a worker runs.
    for (int i = 0; i < n; ++i)
        threads_.emplace_back([this, i] { Work(i); });
}

PaginationWorkers::~PaginationWorkers() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Set under the mutex, so a worker between testing its condition and sleeping cannot miss
        // the notification. Started items still run to their end before the join; unstarted ones
        // are dropped.
        stopping_ = true;
    }
    wake_.notify_all();
    for (auto& t : threads_)
        t.join();
}

long PaginationWorkers::BlocksInUse() const {
    long blocks = 0;
    for (const auto& c : contexts_)
        blocks += c->blocks.BlocksInUse();
    return blocks;
}

std::size_t PaginationWorkers::PieceBytes() const {
    std::size_t bytes = 0;
    for (const auto& c : contexts_)
        bytes += c->blocks.PieceBytes();
    return bytes;
}

void PaginationWorkers::CloseInputs() {
    std::lock_guard<std::mutex> lock(mutex_);
    for (const auto& c : contexts_)
        c->sourceIO.CloseInput();
}

void PaginationWorkers::Run(std::size_t items, const std::function<void(int, std::size_t)>& work) {
    if (items == 0)
        return;
    Queue(items, work, true)->WaitAll();
}

std::shared_ptr<PaginationWorkers::Batch>
PaginationWorkers::Submit(std::size_t items, std::function<void(int, std::size_t)> work) {
    return Queue(items, std::move(work), false);
}

std::shared_ptr<PaginationWorkers::Batch>
PaginationWorkers::SubmitFirst(std::size_t items, std::function<void(int, std::size_t)> work) {
    return Queue(items, std::move(work), true);
}

std::shared_ptr<PaginationWorkers::Batch>
PaginationWorkers::Queue(std::size_t items, std::function<void(int, std::size_t)> work,
                         bool first) {
    std::shared_ptr<Batch> batch(new Batch(*this, items, std::move(work)));
    // An empty batch is never queued: with next_ and items_ both 0 its waits return at once.
    if (items == 0)
        return batch;
    bool wake = false;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (first)
            queue_.push_front(batch);
        else
            queue_.push_back(batch);
        wake = sleeping_ > 0;
    }
    // One worker is woken here; each one that takes an item wakes the next
    // while more are left, so that the thread handing out the work does not
    // pay for waking every worker (nor wakes any that would find nothing).
    if (wake)
        wake_.notify_one();
    return batch;
}

void PaginationWorkers::Batch::Wait(std::size_t item) {
    std::unique_lock<std::mutex> lock(owner_.mutex_);
    ++itemWaiters_;
    owner_.done_.wait(lock, [&] { return item >= items_ || done_[item]; });
    --itemWaiters_;
}

void PaginationWorkers::Batch::WaitAll() {
    std::unique_lock<std::mutex> lock(owner_.mutex_);
    owner_.done_.wait(lock, [&] { return next_ >= items_ && running_ == 0; });
}

void PaginationWorkers::Batch::Finish() {
    std::unique_lock<std::mutex> lock(owner_.mutex_);
    // With 10 items and 4 handed out, items_ becomes 4. The batch may stay queued until a worker
    // finds it at the front and drops it.
    items_ = std::min(items_, next_); // nothing more is handed out
    owner_.done_.wait(lock, [&] { return running_ == 0; });
}

std::size_t PaginationWorkers::Batch::Pending() {
    std::lock_guard<std::mutex> lock(owner_.mutex_);
    return items_ > finished_ ? items_ - finished_ : 0;
}

void PaginationWorkers::Work(int worker) {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        while (!stopping_ && queue_.empty()) {
            ++sleeping_;
            wake_.wait(lock);
            --sleeping_;
        }
        if (stopping_)
            return;
        // This copy keeps the batch alive after it leaves the queue, even if the submitter has let
        // go of its handle.
        const std::shared_ptr<Batch> batch = queue_.front();
        if (batch->next_ >= batch->items_) { // finished early
            queue_.pop_front();
            continue;
        }
        // Taking the number under the lock gives each item to one worker. Of 3 items, the last
        // moves next_ from 2 to 3, and the batch leaves the queue before it runs.
        const std::size_t item = batch->next_++;
        if (batch->next_ >= batch->items_)
            queue_.pop_front();
        ++batch->running_;
        // Read after the pop, so taking the last queued item wakes nobody.
        const bool wakeAnother = sleeping_ > 0 && !queue_.empty();
        lock.unlock();
        if (wakeAnother)
            wake_.notify_one();
        // Runs unlocked so other workers can proceed; an exception escaping here would end the
        // program.
        batch->work_(worker, item);
        lock.lock();
        --batch->running_;
        ++batch->finished_;
        // vector<bool> packs its flags into shared words, so even different items' flags must be
        // written under the lock.
        batch->done_[item] = true;
        // Those waiting for the whole batch are woken once, when it is done,
        // rather than once per item.
        if (batch->itemWaiters_ > 0 || (batch->running_ == 0 && batch->next_ >= batch->items_))
            done_.notify_all();
    }
}

int PaginationWorkers::ThreadsWanted() {
    if (const char* text = std::getenv("MARLINDE_THREADS"); text && *text) {
        char* end = nullptr;
        const long n = std::strtol(text, &end, 10);
        // The whole text must be a number: "8" gives 8, while "8x", "0" and "2000" fall through to
        // the core count.
        if (end && *end == '\0' && n >= 1 && n <= 1024)
            return static_cast<int>(n);
    }
    const unsigned cores = std::thread::hardware_concurrency();
    // hardware_concurrency may give 0 when the count is unknown.
    return cores == 0 ? 1 : static_cast<int>(std::min(cores, 1024u));
}

} // namespace marlinde
