/*
 * Forwards each file operation to the C stream in stream_, after a null check that supplies the
 * failure value. The owned_ flag alone decides whether that stream may be closed: Open sets it,
 * the constructor leaves it false, and Open, Close and the destructor all close through
 * CloseOwned.
 */
#include "recog/cx_io_file.h"

namespace kestrel {

CxIOFile::CxIOFile(std::FILE* stream) : stream_(stream) {}

CxIOFile::~CxIOFile() {
  CloseOwned();
}

bool CxIOFile::Open(const std::filesystem::path& path, const char* mode) {
  // A borrowed stream is not closed here, only replaced.
  if (owned_) CloseOwned();
  stream_ = std::fopen(path.c_str(), mode);
  owned_ = stream_ != nullptr;
  return stream_ != nullptr;
}

bool CxIOFile::CloseOwned() {
  // Nothing to close counts as success, and a borrowed stream stays attached and usable after
  // Close.
  if (stream_ == nullptr || !owned_) return true;
  const int result = std::fclose(stream_);
  // Cleared even when fclose fails, because the stream may not be touched again after that call.
  stream_ = nullptr;
  owned_ = false;
  return result == 0;
}

bool CxIOFile::Close() {
  return CloseOwned();
}

std::size_t CxIOFile::Read(void* buffer, std::size_t size, std::size_t count) {
  if (stream_ == nullptr) return 0;
  return std::fread(buffer, size, count, stream_);
}

std::size_t CxIOFile::Write(const void* buffer, std::size_t size, std::size_t count) {
  if (stream_ == nullptr) return 0;
  return std::fwrite(buffer, size, count, stream_);
}

bool CxIOFile::Seek(std::int64_t offset, int origin) {
  if (stream_ == nullptr) return false;
  return std::fseek(stream_, static_cast<long>(offset), origin) == 0;
}

std::int64_t CxIOFile::Position() {
  if (stream_ == nullptr) return 0;
  return std::ftell(stream_);
}

std::int64_t CxIOFile::Size() {
  if (stream_ == nullptr) return -1;
  // The size is found by seeking to the end, so the current position is kept and put back.
  const long position = std::ftell(stream_);
  std::fseek(stream_, 0, SEEK_END);
  const long size = std::ftell(stream_);
  std::fseek(stream_, position, SEEK_SET);
  return size;
}

bool CxIOFile::Flush() {
  if (stream_ == nullptr) return false;
  return std::fflush(stream_) == 0;
}

bool CxIOFile::AtEnd() {
  if (stream_ == nullptr) return true;
  // Turns true once a read has run into the end; standing at the end is not enough.
  return std::feof(stream_) != 0;
}

std::int32_t CxIOFile::ErrorState() {
  if (stream_ == nullptr) return -1;
  return std::ferror(stream_);
}

bool CxIOFile::PutByte(std::uint8_t byte) {
  if (stream_ == nullptr) return false;
  return std::fputc(byte, stream_) == byte;
}

std::int32_t CxIOFile::GetByte() {
  if (stream_ == nullptr) return -1;
  return std::getc(stream_);
}

}  // namespace kestrel
