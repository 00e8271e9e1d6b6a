// Memory that loading and saving take, counted by replacing operator new for
// this test program: it has to stay a small multiple of the file's size, so a
// file of many short lines cannot cost a record per line.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdlib>
#include <new>
#include <string>

#include "settings/config.h"
#include "settings/ini_file.h"
#include "settings/settings.h"
#include "temp_dir.h"

// The replacement allocator below pairs malloc with free; GCC, seeing the
// free inlined where the test object is deleted, takes it for a mismatch.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {

// Only this thread's allocations count, so nothing else running can disturb them.
thread_local std::size_t allocatedBytes = 0;

}  // namespace

void* operator new(std::size_t size) {
  allocatedBytes += size;
  if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
  throw std::bad_alloc();
}

void operator delete(void* memory) noexcept {
  std::free(memory);
}

void operator delete(void* memory, std::size_t) noexcept {
  std::free(memory);
}

namespace kestrel {
namespace {

// Allocated bytes per byte of the file; reading, one working copy, the text
// written and string growth fit well within it.
constexpr std::size_t kMaxBytesPerFileByte = 8;

TEST(SettingsMemoryTest, LoadAndSaveTakeMemoryInProportionToTheFile) {
  test::TempDir dir;
  const std::string path = dir.File("Wrenfield.ini");
  const std::string head = "[SPEED]\nPlaySpeed:=3\n";
  // The largest file read, all blank lines: the most lines per byte.
  test::WriteText(path, head + std::string(kMaxIniFileBytes - head.size(), '\n'));
  const CConfig config(path);

  const std::size_t before = allocatedBytes;
  Settings settings;
  std::string problem;
  LoadSettings(settings, config, &problem);
  ASSERT_EQ(problem, "");
  ASSERT_EQ(settings.playSpeed, 3);
  ASSERT_TRUE(SaveSettings(settings, config, &problem)) << problem;
  const std::size_t used = allocatedBytes - before;

  EXPECT_LE(used, kMaxBytesPerFileByte * kMaxIniFileBytes)
      << used / kMaxIniFileBytes << " bytes allocated per byte of the file";
}

}  // namespace
}  // namespace kestrel
