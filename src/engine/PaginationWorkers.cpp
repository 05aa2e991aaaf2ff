#include "engine/PaginationWorkers.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace marlinde {

PaginationWorkers::PaginationWorkers(int threads) {
    const int n = std::max(threads, 1);
    for (int i = 0; i < n; ++i)
        contexts_.push_back(std::make_unique<PaginationContext>());
    for (int i = 0; i < n; ++i)
        threads_.emplace_back([this, i] { Work(i); });
}

PaginationWorkers::~PaginationWorkers() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (auto& t : threads_)
        t.join();
}

int PaginationWorkers::AreasHeld() const {
    int areas = 0;
    for (const auto& c : contexts_)
        areas += c->blocks.AreasHeld();
    return areas;
}

void PaginationWorkers::Run(std::size_t items, const std::function<void(int, std::size_t)>& work) {
    if (items == 0)
        return;
    std::unique_lock<std::mutex> lock(mutex_);
    work_ = &work;
    items_ = items;
    next_ = 0;
    finished_ = 0;
    wake_.notify_all();
    done_.wait(lock, [this] { return finished_ == items_; });
    work_ = nullptr;
    items_ = 0;
}

void PaginationWorkers::Work(int worker) {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return stopping_ || next_ < items_; });
        if (stopping_)
            return;
        while (next_ < items_) {
            const std::size_t item = next_++;
            const auto* work = work_;
            lock.unlock();
            (*work)(worker, item);
            lock.lock();
            if (++finished_ == items_)
                done_.notify_one();
        }
    }
}

int PaginationWorkers::ThreadsWanted() {
    if (const char* text = std::getenv("MARLINDE_THREADS"); text && *text) {
        char* end = nullptr;
        const long n = std::strtol(text, &end, 10);
        if (end && *end == '\0' && n >= 1 && n <= 1024)
            return static_cast<int>(n);
    }
    const unsigned cores = std::thread::hardware_concurrency();
    return cores == 0 ? 1 : static_cast<int>(std::min(cores, 1024u));
}

} // namespace marlinde
