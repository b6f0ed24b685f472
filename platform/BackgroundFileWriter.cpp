/*
 * Carries out queued file replacements on one worker thread. Callers append jobs under the mutex;
 * Run takes them from the front and writes with the mutex released, so handing over a job does not
 * wait for a write. One condition variable serves both sides: the worker sleeps on it for jobs or
 * the stop flag, and Wait sleeps on it until its target is done.
 */
#include "platform/BackgroundFileWriter.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <exception>
#include <system_error>
#include <utility>

#include "platform/ExclusiveTemporaryFile.h"
#include "platform/FileDescriptor.h"

namespace zo {

bool ReplaceByRename(const std::filesystem::path& target, const TBackgroundFileWriter::TStreamedContent& content) {
  std::filesystem::path temporary;
  TFileDescriptor fd(CreateExclusiveTemporary(target, temporary));
  if (!fd.IsOpen()) return false;
  bool written = true;
  try {
    // A piece that cannot be written stops the making of the rest.
    content([&fd](std::string_view piece) {
      if (!WriteAll(fd.Get(), piece)) throw std::system_error(errno, std::generic_category());
    });
  } catch (const std::exception&) {
    written = false;
  }
  // Close stands first so that it runs even after a failed write, and an error it reports still
  // prevents the rename.
  written = fd.Close() && written && rename(temporary.c_str(), target.c_str()) == 0;
  if (!written) unlink(temporary.c_str());
  return written;
}

TBackgroundFileWriter::TBackgroundFileWriter() : worker_([this] { Run(); }) {}

TBackgroundFileWriter::~TBackgroundFileWriter() {
  {
    // Setting the flag under the mutex keeps it from falling between the worker's test and its
    // sleep, where the wake-up would be lost.
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  worker_.join();
}

void TBackgroundFileWriter::Replace(std::filesystem::path target, TContent content) {
  ReplaceStreamed(std::move(target), [content = std::move(content)](const TSink& sink) { sink(content()); });
}

void TBackgroundFileWriter::ReplaceStreamed(std::filesystem::path target, TStreamedContent content) {
  {
    const std::lock_guard lock(mutex_);
    queue_.push_back({std::move(target), std::move(content)});
  }
  changed_.notify_all();
}

void TBackgroundFileWriter::Wait(const std::filesystem::path& target) {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [&] { return !Pending(target); });
}

bool TBackgroundFileWriter::Pending(const std::filesystem::path& target) const {
  // The job being written has already left the queue, so running_ must be tested too. The caller
  // holds mutex_.
  return running_ == target ||
         std::ranges::any_of(queue_, [&](const TJob& job) { return job.target == target; });
}

void TBackgroundFileWriter::Run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
    // Stopping still writes what was handed over: nothing given is lost.
    if (queue_.empty()) return;
    TJob job = std::move(queue_.front());
    queue_.pop_front();
    running_ = job.target;
    lock.unlock();
    try {
      // A write that fails leaves the target as it was.
      static_cast<void>(ReplaceByRename(job.target, job.content));
    } catch (const std::exception&) {
      // No temporary could be made: the target keeps what it held.
    }
    // Destroys what the content captured while the mutex is free, and before Wait can return for
    // this target.
    job = {};
    lock.lock();
    running_.clear();
    changed_.notify_all();
  }
}

}  // namespace zo
