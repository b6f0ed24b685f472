/*
 * Holds mmap blocks in a list ordered by arrival, hands them out again on request, and lets one
 * background thread unmap those whose time is up. The hold is the same for each block, so arrival
 * order is also expiry order and the thread watches just the front entry. One mutex guards the
 * list and its byte total, which change together; munmap runs outside it, so other callers don't
 * wait for the system call.
 */
#include "platform/WarmBlockPool.h"

#include <sys/mman.h>

#include <algorithm>
#include <latch>
#include <new>

namespace zo {

TWarmBlockPool::TWarmBlockPool(std::chrono::milliseconds hold, std::size_t capacityBytes)
    : hold_(hold), capacityBytes_(capacityBytes) {
  // The thread is made whole before the pool is used, so that what the
  // process maps for it is not counted against the first blocks kept.
  std::latch running(1);
  expirer_ = std::jthread([this, &running](std::stop_token stop) {
    running.count_down();
    UnmapExpired(stop);
  });
  running.wait();
}

TWarmBlockPool::~TWarmBlockPool() {
  // The thread is joined before the rest is unmapped, so it no longer touches the list when the
  // members go.
  expirer_.request_stop();
  expirer_.join();
  ReleaseAll();
}

std::optional<TWarmBlockPool::TBlock> TWarmBlockPool::Take(std::size_t bytes) {
  const std::lock_guard lock(mutex_);
  auto best = kept_.end();
  // The <= lets a later block win a tie: of 8, 6 and 6 bytes kept, a request for 5 takes the
  // second 6.
  for (auto kept = kept_.begin(); kept != kept_.end(); ++kept)
    if (kept->bytes >= bytes && (best == kept_.end() || kept->bytes <= best->bytes)) best = kept;
  if (best == kept_.end()) return std::nullopt;
  const TBlock taken{best->block, best->bytes};
  bytesKept_ -= taken.bytes;
  kept_.erase(best);
  return taken;
}

bool TWarmBlockPool::Keep(char* block, std::size_t bytes) noexcept {
  {
    const std::lock_guard lock(mutex_);
    if (bytesKept_ + bytes > capacityBytes_) return false;
    try {
      // The total rises after the push, so a failed allocation leaves both unchanged.
      kept_.push_back({block, bytes, std::chrono::steady_clock::now() + hold_});
    } catch (const std::bad_alloc&) {
      return false;
    }
    bytesKept_ += bytes;
  }
  keptChanged_.notify_one();
  return true;
}

void TWarmBlockPool::ReleaseAll() {
  std::vector<TKept> released;
  {
    const std::lock_guard lock(mutex_);
    released.swap(kept_);
    bytesKept_ = 0;
  }
  for (const TKept& kept : released) munmap(kept.block, kept.bytes);
}

std::size_t TWarmBlockPool::BytesKept() const {
  const std::lock_guard lock(mutex_);
  return bytesKept_;
}

void TWarmBlockPool::UnmapExpired(std::stop_token stop) {
  std::unique_lock lock(mutex_);
  while (!stop.stop_requested()) {
    if (kept_.empty()) {
      keptChanged_.wait(lock, stop, [this] { return !kept_.empty(); });
      continue;
    }
    const auto until = kept_.front().until;
    if (std::chrono::steady_clock::now() < until) {
      // The predicate stays false, so a notify doesn't end this wait; the deadline or a stop does.
      // The front may have been taken meanwhile, so the loop reads it afresh.
      keptChanged_.wait_until(lock, stop, until, [] { return false; });
      continue;
    }
    const TKept expired = kept_.front();
    kept_.erase(kept_.begin());
    bytesKept_ -= expired.bytes;
    lock.unlock();
    munmap(expired.block, expired.bytes);
    lock.lock();
  }
}

TWarmBlockPool& WarmBlocks() {
  // Never destroyed: blocks of tables that outlive it at exit still come back.
  static TWarmBlockPool* const pool = new TWarmBlockPool(std::chrono::seconds(30), std::size_t{256} << 20);
  return *pool;
}

}  // namespace zo
