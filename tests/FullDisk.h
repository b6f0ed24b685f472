#pragma once
// A small disk that is full, or nearly: a tmpfs mounted in a mount namespace
// of the test's own, so that nothing outside the test sees it and it goes
// with the test. Needs the right to mount (root, as in CI); `Mounted()` is
// false elsewhere and the test skips.

#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace zo::test {

class TFullDisk {
 public:
  // A disk of `size` bytes at `folder`, filled until only `left` bytes (at
  // most) are free.
  TFullDisk(const std::filesystem::path& folder, std::size_t size, std::size_t left) : folder_(folder) {
    std::filesystem::create_directories(folder_);
    if (unshare(CLONE_NEWNS) != 0) return;
    if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return;
    const std::string options = "size=" + std::to_string(size);
    if (mount("tmpfs", folder_.c_str(), "tmpfs", 0, options.c_str()) != 0) return;
    mounted_ = true;
    Fill(left);
  }
  ~TFullDisk() {
    if (mounted_) umount2(folder_.c_str(), MNT_DETACH);
  }
  TFullDisk(const TFullDisk&) = delete;
  TFullDisk& operator=(const TFullDisk&) = delete;

  bool Mounted() const { return mounted_; }
  const std::filesystem::path& Folder() const { return folder_; }

 private:
  // Writes a filler a page at a time until the disk refuses, then gives
  // back what is to be left.
  void Fill(std::size_t left) {
    const std::filesystem::path filler = folder_ / ".filler";
    std::ofstream out(filler, std::ios::binary);
    const std::vector<char> page(4096, 'x');
    std::size_t written = 0;
    while (out.write(page.data(), static_cast<std::streamsize>(page.size())) && out.flush()) written += page.size();
    out.close();
    std::filesystem::resize_file(filler, written > left ? written - left : 0);
  }

  std::filesystem::path folder_;
  bool mounted_ = false;
};

}  // namespace zo::test
