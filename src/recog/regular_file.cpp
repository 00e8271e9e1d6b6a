/*
 * Reads a file only after its type has been checked twice, by name before opening and on the open
 * descriptor afterwards. Failures come back as text, either a fixed phrase or the system's message
 * for errno.
 */
#include "recog/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/bounded_read.h"
#include "platform/scoped_fd.h"

namespace kestrel {
namespace {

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
  // Reads errno, so it has to be called straight after the failing call.
  return std::string(what) + ": " + std::strerror(errno);
}

}  // namespace

std::string ReadRegularFile(const std::filesystem::path& path, std::uint64_t maxBytes,
                            std::vector<std::uint8_t>& bytes) {
  // Cleared before the checks, so a file refused early leaves no old contents behind.
  bytes.clear();
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) return SystemError("cannot open");
  if (std::string kind = NotARegularFile(info.st_mode); !kind.empty()) return kind;

  ScopedFd file(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (file.Get() < 0) return SystemError("cannot open");
  // The name may have been pointed elsewhere between stat and open.
  if (fstat(file.Get(), &info) != 0) return SystemError("cannot read");
  if (std::string kind = NotARegularFile(info.st_mode); !kind.empty()) return kind;
  // Refuses by the reported size before memory is reserved; ReadToEnd gets the limit too, since
  // the file may grow while it is read.
  if (static_cast<std::uint64_t>(info.st_size) > maxBytes) return "file too large";

  bytes.reserve(static_cast<std::size_t>(info.st_size));
  switch (ReadToEnd(file.Get(), static_cast<std::size_t>(maxBytes), bytes)) {
    case BoundedRead::Done:
      return "";
    case BoundedRead::TooLarge:
      return "file too large";
    case BoundedRead::Failed:
      break;
  }
  // The message is built before the descriptor's owner is destroyed, so its cleanup cannot change
  // errno first.
  return SystemError("cannot read");
}

}  // namespace kestrel
