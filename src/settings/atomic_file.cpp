#include "settings/atomic_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <random>

#include "platform/bounded_read.h"
#include "platform/read_link.h"
#include "platform/scoped_fd.h"

namespace kestrel {
namespace {

constexpr int kMaxLinkHops = 40;  // the kernel gives up after as many (ELOOP)
constexpr int kTempNameAttempts = 100;
constexpr std::size_t kTempSuffixLength = 6;
constexpr mode_t kPermissionBits = 07777;

// The folder part of path including its last '/', or "" when it has none.
std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// The file a write to path has to replace: path itself, or, when path is a
// symbolic link (or a chain of them), the file at the end of it, which need not
// exist yet. Empty optional for a link loop or an unreadable link.
std::optional<std::string> FinalTarget(std::string path) {
  for (int hop = 0; hop <= kMaxLinkHops; ++hop) {
    struct stat info {};
    if (lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
    const std::optional<std::string> target = ReadLink(path);
    if (!target || target->empty()) return std::nullopt;
    path = target->front() == '/' ? *target : FolderOf(path) + *target;
  }
  return std::nullopt;
}

// The file name part of path.
std::string NameOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool IsSuffixChar(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

// Whether name is one CreateTempFile would pick for a file named targetName.
bool IsOurTempName(std::string_view name, std::string_view targetName) {
  if (name.size() != targetName.size() + 1 + kTempSuffixLength) return false;
  if (name.substr(0, targetName.size()) != targetName || name[targetName.size()] != '.') {
    return false;
  }
  const std::string_view suffix = name.substr(targetName.size() + 1);
  return std::all_of(suffix.begin(), suffix.end(), IsSuffixChar);
}

// A save killed between creating its temporary file and renaming it leaves the
// temporary behind; the next save clears those. Only regular files named
// exactly as ours go, so a folder, link or other file that looks alike stays.
void RemoveStaleTempFiles(const std::string& target) {
  const std::string folder = FolderOf(target);
  const std::string targetName = NameOf(target);
  DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
  if (dir == nullptr) return;
  while (const dirent* entry = readdir(dir)) {
    if (!IsOurTempName(entry->d_name, targetName)) continue;
    struct stat info {};
    if (fstatat(dirfd(dir), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (S_ISREG(info.st_mode)) unlinkat(dirfd(dir), entry->d_name, 0);
  }
  closedir(dir);
}

struct TempFile {
  int fd = -1;
  std::string path;
};

// Creates a new file next to target, named target plus a dot and a random
// suffix. The mode 0666 lets the umask decide, as for any newly created file.
std::optional<TempFile> CreateTempFile(const std::string& target) {
  static constexpr char kSuffixChars[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  // The name only has to be unlikely to exist; O_EXCL makes it safe.
  std::mt19937 random(static_cast<std::mt19937::result_type>(
      std::chrono::steady_clock::now().time_since_epoch().count() ^ getpid()));
  std::uniform_int_distribution<std::size_t> pick(0, sizeof(kSuffixChars) - 2);
  for (int attempt = 0; attempt < kTempNameAttempts; ++attempt) {
    std::string name = target + ".";
    for (std::size_t i = 0; i < kTempSuffixLength; ++i) name += kSuffixChars[pick(random)];
    const int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) return TempFile{fd, name};
    if (errno != EEXIST) return std::nullopt;
  }
  return std::nullopt;
}

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

// Gives the new file the old one's owner (only root may give a file away, so
// this is best effort) and permission bits.
bool CopyOwnerAndMode(int fd, const struct stat& old) {
  if (old.st_uid != geteuid() || old.st_gid != getegid()) {
    if (fchown(fd, old.st_uid, old.st_gid) != 0) {
      // Not allowed: the file then belongs to whoever saved it last.
    }
  }
  return fchmod(fd, old.st_mode & kPermissionBits) == 0;
}

// Makes the rename itself durable. A failure here does not undo the write.
void SyncFolder(const std::string& folder) {
  ScopedFd dir(open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.Get() >= 0) fsync(dir.Get());
}

}  // namespace

std::optional<FileText> ReadFileText(const std::string& path, std::size_t maxBytes) {
  // O_NONBLOCK keeps a FIFO planted at path from hanging us; regular files ignore it.
  ScopedFd file(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (file.Get() < 0) {
    if (errno == ENOENT || errno == ENOTDIR) return FileText{};
    return std::nullopt;
  }
  struct stat info {};
  if (fstat(file.Get(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
  if (static_cast<std::uint64_t>(info.st_size) > maxBytes) return FileText{true, true, {}};

  FileText result{true, false, {}};
  // Sized once from the start: growing by doubling would take twice the memory.
  result.bytes.reserve(static_cast<std::size_t>(info.st_size));
  switch (ReadToEnd(file.Get(), maxBytes, result.bytes)) {
    case BoundedRead::Done:
      return result;
    case BoundedRead::TooLarge:
      return FileText{true, true, {}};
    case BoundedRead::Failed:
      break;
  }
  return std::nullopt;
}

bool WriteFileAtomically(const std::string& path, std::string_view bytes) {
  const std::optional<std::string> target = FinalTarget(path);
  if (!target) return false;

  struct stat old {};
  const bool exists = stat(target->c_str(), &old) == 0;
  // Never replace a folder or a device, and keep a read-only file read-only:
  // the rename below would otherwise replace a file we may not write.
  const bool replaceable = !exists || (S_ISREG(old.st_mode) &&
                                       faccessat(AT_FDCWD, target->c_str(), W_OK, AT_EACCESS) == 0);
  if (!replaceable) return false;

  RemoveStaleTempFiles(*target);
  std::optional<TempFile> temp = CreateTempFile(*target);
  if (!temp) return false;
  ScopedFd file(temp->fd);

  bool ok = (!exists || CopyOwnerAndMode(file.Get(), old)) && WriteAll(file.Get(), bytes) &&
            fsync(file.Get()) == 0;
  ok = file.Close() && ok;
  ok = ok && rename(temp->path.c_str(), target->c_str()) == 0;
  if (!ok) {
    unlink(temp->path.c_str());
    return false;
  }
  SyncFolder(FolderOf(*target));
  return true;
}

}  // namespace kestrel
