/*
 * Runs CxIOFile, a CxFile over a C stream, in three states: without a stream, around a stream
 * handed in, and on a file it opened itself. The difference that matters is ownership: a stream
 * handed in stays open after Close and destruction, while one from Open is closed by either. The
 * last test checks the PutByte of CxFile through MemoryFile.
 */
#include "recog/cx_io_file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>

#include "memory_file.h"
#include "scratch_dir.h"

namespace kestrel {
namespace {

using testing::MemoryFile;
using testing::ReadAllBytes;
using testing::ScratchDir;

TEST(CxIOFileTest, WithoutStreamEveryOperationFailsHarmlessly) {
  struct Case {
    const char* name;
    // One signature for all operations: bool, size and integer results are widened to 64 bits so
    // that a single table can hold them.
    std::function<std::int64_t(CxIOFile&)> op;
    std::int64_t expect;
  };
  char buffer[4] = {1, 2, 3, 4};
  // Size, ErrorState and GetByte answer -1, where 0 could be a real result. AtEnd is true, so a
  // loop that reads until the end stops at once.
  const Case cases[] = {
      {"Read", [&](CxIOFile& f) { return static_cast<std::int64_t>(f.Read(buffer, 1, 4)); }, 0},
      {"Write", [&](CxIOFile& f) { return static_cast<std::int64_t>(f.Write(buffer, 1, 4)); }, 0},
      {"Position", [](CxIOFile& f) { return f.Position(); }, 0},
      {"Seek", [](CxIOFile& f) { return static_cast<std::int64_t>(f.Seek(0, SEEK_SET)); }, 0},
      {"Flush", [](CxIOFile& f) { return static_cast<std::int64_t>(f.Flush()); }, 0},
      {"PutByte", [](CxIOFile& f) { return static_cast<std::int64_t>(f.PutByte('x')); }, 0},
      {"Size", [](CxIOFile& f) { return f.Size(); }, -1},
      {"ErrorState", [](CxIOFile& f) { return static_cast<std::int64_t>(f.ErrorState()); }, -1},
      {"GetByte", [](CxIOFile& f) { return static_cast<std::int64_t>(f.GetByte()); }, -1},
      {"AtEnd", [](CxIOFile& f) { return static_cast<std::int64_t>(f.AtEnd()); }, 1},
      {"Close", [](CxIOFile& f) { return static_cast<std::int64_t>(f.Close()); }, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CxIOFile file;
    EXPECT_EQ(c.op(file), c.expect);
  }
}

TEST(CxIOFileTest, OperationsAreTheStreams) {
  std::FILE* stream = std::tmpfile();
  ASSERT_NE(stream, nullptr);
  {
    CxIOFile file(stream);
    EXPECT_EQ(file.Write("abcdef", 1, 6), 6u);
    EXPECT_TRUE(file.PutByte('g'));
    EXPECT_EQ(file.Position(), 7);
    EXPECT_TRUE(file.Seek(2, SEEK_SET));
    // Position 2 is neither start nor end, so a Size that left the stream elsewhere would show in
    // the next check.
    EXPECT_EQ(file.Size(), 7);
    EXPECT_EQ(file.Position(), 2) << "Size must put the position back";
    EXPECT_EQ(file.GetByte(), 'c');
    char two[2] = {};
    EXPECT_EQ(file.Read(two, 1, 2), 2u);
    EXPECT_EQ(std::string(two, 2), "de");
    EXPECT_TRUE(file.Seek(-1, SEEK_END));
    EXPECT_EQ(file.GetByte(), 'g');
    // A C stream reports its end after a read has failed, not after the last byte has been read.
    EXPECT_FALSE(file.AtEnd());
    EXPECT_EQ(file.GetByte(), EOF);
    EXPECT_TRUE(file.AtEnd());
    EXPECT_EQ(file.ErrorState(), 0);
    EXPECT_TRUE(file.Flush());
  }
  std::fclose(stream);
}

TEST(CxIOFileTest, StreamFromOutsideStaysOpen) {
  std::FILE* stream = std::tmpfile();
  ASSERT_NE(stream, nullptr);
  {
    CxIOFile file(stream);
    EXPECT_EQ(file.Write("ab", 1, 2), 2u);
    EXPECT_TRUE(file.Close());
  }
  // Still the caller's stream: it takes more bytes and reads back all of them.
  EXPECT_EQ(std::fputc('c', stream), 'c');
  // C asks for a flush or a repositioning between writing and reading on one stream.
  EXPECT_EQ(std::fseek(stream, 0, SEEK_SET), 0);
  char three[3] = {};
  EXPECT_EQ(std::fread(three, 1, 3, stream), 3u);
  EXPECT_EQ(std::string(three, 3), "abc");
  EXPECT_EQ(std::fclose(stream), 0);
}

TEST(CxIOFileTest, OpenedStreamIsClosedByCloseAndByDestructor) {
  ScratchDir dir;
  {
    CxIOFile file;
    ASSERT_TRUE(file.Open(dir.File("closed.bin"), "wb"));
    EXPECT_EQ(file.Write("abc", 1, 3), 3u);
    EXPECT_TRUE(file.Close());
    EXPECT_EQ(file.Write("d", 1, 1), 0u) << "a closed file has no stream";
    EXPECT_TRUE(file.Close());
  }
  // Read back after the scope through another stream, so the bytes must have left the buffer of
  // the first.
  EXPECT_EQ(ReadAllBytes(dir.File("closed.bin")).size(), 3u);

  {
    CxIOFile file;
    ASSERT_TRUE(file.Open(dir.File("destroyed.bin"), "wb"));
    EXPECT_EQ(file.Write("abcd", 1, 4), 4u);
  }
  EXPECT_EQ(ReadAllBytes(dir.File("destroyed.bin")).size(), 4u)
      << "the destructor flushes and closes";
}

TEST(CxIOFileTest, OpenFailureLeavesNoStream) {
  ScratchDir dir;
  CxIOFile file;
  EXPECT_FALSE(file.Open(dir.File("missing/folder/x.bin"), "wb"));
  EXPECT_EQ(file.Write("a", 1, 1), 0u);
  EXPECT_TRUE(file.AtEnd());
}

TEST(CxFileTest, PutByteGoesThroughWrite) {
  MemoryFile file;
  EXPECT_TRUE(file.PutByte(0x5A));
  file.failingWrite = 1;
  EXPECT_FALSE(file.PutByte(0x5B));
  EXPECT_EQ(file.bytes, std::vector<std::uint8_t>{0x5A});
  // The failed call is recorded too, while bytes keeps what the first one wrote.
  EXPECT_EQ(file.writeSizes, (std::vector<std::size_t>{1, 1}));
}

}  // namespace
}  // namespace kestrel
