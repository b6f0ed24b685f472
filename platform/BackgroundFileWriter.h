#pragma once
// Files written on one worker thread, so that whoever hands over a content
// does not wait for the disk. Each content goes into an exclusive temporary
// beside its target and is renamed over it, so a reader sees the old file or
// the whole new one, never half of it. Writes run one at a time in the order
// given, so two writes of one file cannot race; destruction finishes every
// write handed over before it returns.

#include <condition_variable>
#include <deque>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

namespace zo {

class TBackgroundFileWriter {
 public:
  // Makes a file's content on the worker, from what it captured when handed over.
  using TContent = std::function<std::string()>;
  // Takes the pieces of a content in order.
  using TSink = std::function<void(std::string_view)>;
  // Makes a content the same way, handing it to the file piece by piece as
  // it is made: a content of many megabytes is never held whole.
  using TStreamedContent = std::function<void(const TSink&)>;

  TBackgroundFileWriter();
  ~TBackgroundFileWriter();
  TBackgroundFileWriter(const TBackgroundFileWriter&) = delete;
  TBackgroundFileWriter& operator=(const TBackgroundFileWriter&) = delete;

  // Queues the replacement of the target by the content. Errors, those of
  // the content included, are ignored: the target then keeps what it held.
  void Replace(std::filesystem::path target, TContent content);
  void ReplaceStreamed(std::filesystem::path target, TStreamedContent content);
  // Returns once no write of the target is queued or running, so the caller
  // may read or remove it.
  void Wait(const std::filesystem::path& target);

 private:
  struct TJob {
    std::filesystem::path target;
    TStreamedContent content;
  };
  void Run();
  bool Pending(const std::filesystem::path& target) const;

  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<TJob> queue_;
  std::filesystem::path running_;  // target of the write under way, empty when none
  bool stopping_ = false;
  std::thread worker_;  // last: started once the members it uses exist
};

// Writes the content to an exclusive temporary beside the target and renames
// it over the target; false (and no temporary left) when that fails, the
// making of the content included.
[[nodiscard]] bool ReplaceByRename(const std::filesystem::path& target,
                                   const TBackgroundFileWriter::TStreamedContent& content);

}  // namespace zo
