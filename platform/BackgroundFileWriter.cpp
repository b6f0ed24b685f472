#include "platform/BackgroundFileWriter.h"

#include <unistd.h>

#include <algorithm>
#include <exception>

#include "platform/ExclusiveTemporaryFile.h"
#include "platform/FileDescriptor.h"

namespace zo {

bool ReplaceByRename(const std::filesystem::path& target, std::string_view bytes) {
  std::filesystem::path temporary;
  TFileDescriptor fd(CreateExclusiveTemporary(target, temporary));
  if (!fd.IsOpen()) return false;
  bool written = WriteAll(fd.Get(), bytes);
  written = fd.Close() && written && rename(temporary.c_str(), target.c_str()) == 0;
  if (!written) unlink(temporary.c_str());
  return written;
}

TBackgroundFileWriter::TBackgroundFileWriter() : worker_([this] { Run(); }) {}

TBackgroundFileWriter::~TBackgroundFileWriter() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  worker_.join();
}

void TBackgroundFileWriter::Replace(std::filesystem::path target, TContent content) {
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
      ReplaceByRename(job.target, job.content());
    } catch (const std::exception&) {
      // No content, no write: the target keeps what it held.
    }
    job = {};
    lock.lock();
    running_.clear();
    changed_.notify_all();
  }
}

}  // namespace zo
