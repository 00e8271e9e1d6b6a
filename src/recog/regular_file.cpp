#include "recog/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace kestrel {
namespace {

constexpr std::size_t kReadChunkBytes = 64 * 1024;

// Why a file of this type cannot be read as a picture; "" for a regular file.
std::string NotARegularFile(mode_t mode) {
  if (S_ISREG(mode)) return "";
  if (S_ISDIR(mode)) return "is a directory";
  if (S_ISFIFO(mode)) return "is a FIFO (named pipe), not a file";
  if (S_ISCHR(mode)) return "is a character device, not a file";
  if (S_ISBLK(mode)) return "is a block device, not a file";
  if (S_ISSOCK(mode)) return "is a socket, not a file";
  return "is not a regular file";
}

std::string SystemError(const char* what) {
  return std::string(what) + ": " + std::strerror(errno);
}

class ScopedFd {
 public:
  explicit ScopedFd(int descriptor) : fd(descriptor) {}
  ScopedFd(const ScopedFd&) = delete;
  ScopedFd& operator=(const ScopedFd&) = delete;
  ~ScopedFd() {
    if (fd >= 0) close(fd);
  }
  int Get() const { return fd; }

 private:
  int fd;
};

}  // namespace

std::string ReadRegularFile(const std::filesystem::path& path, std::uint64_t maxBytes,
                            std::vector<std::uint8_t>& bytes) {
  bytes.clear();
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) return SystemError("cannot open");
  if (std::string kind = NotARegularFile(info.st_mode); !kind.empty()) return kind;

  ScopedFd file(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (file.Get() < 0) return SystemError("cannot open");
  // The name may have been pointed elsewhere between stat and open.
  if (fstat(file.Get(), &info) != 0) return SystemError("cannot read");
  if (std::string kind = NotARegularFile(info.st_mode); !kind.empty()) return kind;
  if (static_cast<std::uint64_t>(info.st_size) > maxBytes) return "file too large";

  std::vector<std::uint8_t> chunk(kReadChunkBytes);
  for (;;) {
    const ssize_t count = read(file.Get(), chunk.data(), chunk.size());
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) return SystemError("cannot read");
    if (count == 0) return "";
    // A file that grows while we read is held to the same bound.
    if (bytes.size() + static_cast<std::uint64_t>(count) > maxBytes) return "file too large";
    bytes.insert(bytes.end(), chunk.begin(), chunk.begin() + count);
  }
}

}  // namespace kestrel
