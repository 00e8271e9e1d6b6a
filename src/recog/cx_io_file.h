#pragma once

#include <cstdio>
#include <filesystem>

#include "recog/cx_file.h"

namespace kestrel {

// A CxFile over a C library stream. A stream handed to the constructor stays
// the caller's: Close and the destructor leave it open. A stream opened with
// Open belongs to this object and is closed by Close or the destructor.
// Without a stream every operation fails harmlessly (see CxFile).
class CxIOFile : public CxFile {
 public:
  explicit CxIOFile(std::FILE* stream = nullptr);
  ~CxIOFile() override;
  CxIOFile(const CxIOFile&) = delete;
  CxIOFile& operator=(const CxIOFile&) = delete;

  // Opens path with the fopen mode, closing any stream this object owns first;
  // false when the file cannot be opened (the object then has no stream).
  bool Open(const std::filesystem::path& path, const char* mode);

  bool Close() override;
  std::size_t Read(void* buffer, std::size_t size, std::size_t count) override;
  std::size_t Write(const void* buffer, std::size_t size, std::size_t count) override;
  bool Seek(std::int64_t offset, int origin) override;
  std::int64_t Position() override;
  std::int64_t Size() override;
  bool Flush() override;
  bool AtEnd() override;
  std::int32_t ErrorState() override;
  bool PutByte(std::uint8_t byte) override;
  std::int32_t GetByte() override;

 private:
  bool CloseOwned();

  std::FILE* stream_ = nullptr;
  bool owned_ = false;
};

}  // namespace kestrel
