#pragma once
// Mapped blocks that a closed table gave back (its rows' blocks, its row
// lists, the pages a trim left over), kept for a while for the next table
// that fills. On a virtual machine the host takes back the pages a guest
// leaves free for a couple of seconds, and making one again costs far more
// than the guest's own page fault: a table of 10^6 rows opened again paid as
// much for its fresh memory as for a sixth of reading its rows. A block kept
// longer than the hold, or past the pool's capacity, is unmapped.

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <optional>
#include <stop_token>
#include <thread>
#include <vector>

namespace zo {

class TWarmBlockPool {
 public:
  // Returns once the thread that unmaps expired blocks runs.
  TWarmBlockPool(std::chrono::milliseconds hold, std::size_t capacityBytes);
  ~TWarmBlockPool();
  TWarmBlockPool(const TWarmBlockPool&) = delete;
  TWarmBlockPool& operator=(const TWarmBlockPool&) = delete;

  struct TBlock {
    char* block;
    std::size_t bytes;
  };
  // The smallest block kept of at least `bytes`, of those the one kept last;
  // nothing when none is that big. The caller owns it whole.
  std::optional<TBlock> Take(std::size_t bytes);
  // Keeps a block mapped with mmap; false, and the block left to the caller,
  // when the pool is full or has no memory to note it in. Blocks come back
  // from deleters, which must not throw.
  [[nodiscard]] bool Keep(char* block, std::size_t bytes) noexcept;
  // Unmaps every block kept.
  void ReleaseAll();
  std::size_t BytesKept() const;

 private:
  struct TKept {
    char* block;
    std::size_t bytes;
    std::chrono::steady_clock::time_point until;
  };

  void UnmapExpired(std::stop_token stop);

  const std::chrono::milliseconds hold_;
  const std::size_t capacityBytes_;
  mutable std::mutex mutex_;
  std::condition_variable_any keptChanged_;
  std::vector<TKept> kept_;  // the oldest first
  std::size_t bytesKept_ = 0;
  std::jthread expirer_;  // last: it stops before the members it reads go
};

// The pool of the process: blocks are kept 30 s, long enough for a table
// opened again on a busy machine, up to 256 MB.
TWarmBlockPool& WarmBlocks();

}  // namespace zo
