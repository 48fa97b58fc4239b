#include "text/ordered_pieces.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <vector>

#include "text/parallel.h"

namespace orv {

namespace {

class Pipeline {
  public:
    Pipeline(std::size_t count, unsigned threads)
        : count_(count), ahead_(2 * std::size_t{threads} + 2), done_(count), ready_(count) {}

    // The next piece to make and a buffer for it; false when there is none.
    bool claim(std::size_t& k, std::string& buffer) {
        std::unique_lock lock(mutex_);
        wake_.wait(lock, [&] { return stopped_ || next_ >= count_ || next_ < taken_ + ahead_; });
        if (stopped_ || next_ >= count_) return false;
        k = next_++;
        if (!spare_.empty()) {
            buffer = std::move(spare_.back());
            spare_.pop_back();
        }
        buffer.clear();
        return true;
    }

    // Stores a made piece. The thread that finds no one taking pieces takes
    // every piece that is ready in order, so the pieces leave as soon as they
    // can and only one thread hands them on at a time.
    void finish(std::size_t k, std::string&& piece,
                const std::function<bool(std::size_t, std::string&)>& take) {
        std::unique_lock lock(mutex_);
        ready_[k] = std::move(piece);
        done_[k] = true;
        if (taking_) return;
        taking_ = true;
        while (!stopped_ && taken_ < count_ && done_[taken_]) {
            std::string out = std::move(ready_[taken_]);
            lock.unlock();
            const bool ok = take(taken_, out);
            lock.lock();
            spare_.push_back(std::move(out));
            ++taken_;
            if (!ok) stopped_ = true;
            wake_.notify_all();
        }
        taking_ = false;
    }

    bool stopped() {
        std::lock_guard lock(mutex_);
        return stopped_;
    }

  private:
    const std::size_t count_;
    const std::size_t ahead_;  // pieces made but not yet taken, at most
    std::mutex mutex_;
    std::condition_variable wake_;
    std::vector<bool> done_;
    std::vector<std::string> ready_;
    std::vector<std::string> spare_;  // buffers of taken pieces, for reuse
    std::size_t next_ = 0;
    std::size_t taken_ = 0;
    bool taking_ = false;
    bool stopped_ = false;
};

}  // namespace

bool makeInOrder(std::size_t count, unsigned threads,
                 const std::function<void(unsigned, std::size_t, std::string&)>& make,
                 const std::function<bool(std::size_t, std::string&)>& take) {
    threads =
        static_cast<unsigned>(std::clamp<std::size_t>(threads, 1, std::max<std::size_t>(count, 1)));
    Pipeline pipeline(count, threads);
    auto work = [&](unsigned worker) {
        std::size_t k;
        std::string buffer;
        while (pipeline.claim(k, buffer)) {
            make(worker, k, buffer);
            pipeline.finish(k, std::move(buffer), take);
        }
    };
    // A worker that gets no thread runs on the calling thread before worker
    // 0 and claims pieces until none is left; the pieces come out the same.
    forEachPiece(threads, [&](std::size_t worker) { work(static_cast<unsigned>(worker)); });
    return !pipeline.stopped();
}

}  // namespace orv
