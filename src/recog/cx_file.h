#pragma once

#include <cstddef>
#include <cstdint>

namespace kestrel {

// An abstract byte stream that the image encoders write onto.
class CxFile {
 public:
  virtual ~CxFile() = default;

  // Ends the use of the stream; false when closing failed.
  virtual bool Close() = 0;
  // Reads up to count items of size bytes; returns the number of whole items read.
  virtual std::size_t Read(void* buffer, std::size_t size, std::size_t count) = 0;
  // Writes up to count items of size bytes; returns the number of whole items written.
  virtual std::size_t Write(const void* buffer, std::size_t size, std::size_t count) = 0;
  // Moves the position (origin SEEK_SET, SEEK_CUR or SEEK_END); false on failure.
  virtual bool Seek(std::int64_t offset, int origin) = 0;
  // The current position; 0 when there is no stream.
  virtual std::int64_t Position() = 0;
  // The stream's length in bytes; -1 when it cannot be told.
  virtual std::int64_t Size() = 0;
  // Pushes buffered bytes out; false on failure.
  virtual bool Flush() = 0;
  // True once the end of the stream was reached (or there is no stream).
  virtual bool AtEnd() = 0;
  // The stream's error indicator: 0 when there is none, -1 when there is no stream.
  virtual std::int32_t ErrorState() = 0;
  // Writes one byte; false when it was not written.
  virtual bool PutByte(std::uint8_t byte) { return Write(&byte, 1, 1) == 1; }
  // The next byte (0..255), or -1 at the end, on error or without a stream.
  virtual std::int32_t GetByte() = 0;
};

}  // namespace kestrel
