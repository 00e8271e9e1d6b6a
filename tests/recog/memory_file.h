#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "recog/cx_file.h"

namespace kestrel::testing {

// A CxFile that keeps what is written in memory and records each Write call;
// writes can be made to fail on purpose.
class MemoryFile : public CxFile {
 public:
  std::vector<std::uint8_t> bytes;
  std::vector<std::size_t> writeSizes;  // bytes asked for, per Write call
  int failingWrite = -1;                // index of the Write call that writes nothing

  bool Close() override { return true; }
  std::size_t Read(void*, std::size_t, std::size_t) override { return 0; }
  std::size_t Write(const void* buffer, std::size_t size, std::size_t count) override {
    writeSizes.push_back(size * count);
    if (static_cast<int>(writeSizes.size()) - 1 == failingWrite) return 0;
    const auto* begin = static_cast<const std::uint8_t*>(buffer);
    bytes.insert(bytes.end(), begin, begin + size * count);
    return count;
  }
  bool Seek(std::int64_t, int) override { return false; }
  std::int64_t Position() override { return static_cast<std::int64_t>(bytes.size()); }
  std::int64_t Size() override { return static_cast<std::int64_t>(bytes.size()); }
  bool Flush() override { return true; }
  bool AtEnd() override { return true; }
  std::int32_t ErrorState() override { return 0; }
  std::int32_t GetByte() override { return -1; }
};

}  // namespace kestrel::testing
