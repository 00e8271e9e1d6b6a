/*
 * Runs WriteFileAtomically and ReadFileText against real files in a temporary folder. Most save
 * tests take one path: prepare files, links or limits in the fixture's folder, save, then compare
 * the bytes, the permission bits and the folder listing, where a forgotten temporary file would
 * show up. The failure tests want false from the save and the old state still in place. One test
 * forks a process that saves without pause and kills it at random moments, then lets the parent
 * read, save again and list the folder.
 */
#include "settings/atomic_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "temp_dir.h"

namespace kestrel {
namespace {

using test::ReadText;
using test::TempDir;
using test::WriteText;

// st_mode also carries the file type, so a regular file with mode 0640 comes back as 0100640. The
// mask leaves just the bits that chmod can set.
constexpr mode_t kPermissionBits = 07777;

// Follows links, so for a link it gives the mode of the file behind it. A failed stat is reported
// but does not stop the test; the zeroed struct then makes the result 0, which matches no mode
// expected here.
mode_t ModeOf(const std::string& path) {
  struct stat info {};
  EXPECT_EQ(stat(path.c_str(), &info), 0) << path;
  return info.st_mode & kPermissionBits;
}

// lstat looks at the link itself, so a dangling link still counts as a link; a missing path gives
// false.
bool IsLink(const std::string& path) {
  struct stat info {};
  return lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

class WriteFileAtomicallyTest : public ::testing::Test {
 protected:
  // Has to stay above path, whose initializer calls dir.File: members are initialized in the order
  // they are declared.
  TempDir dir;
  std::string path = dir.File("Wrenfield.ini");
};

TEST_F(WriteFileAtomicallyTest, CreatesAndReplacesTheFile) {
  ASSERT_TRUE(WriteFileAtomically(path, "first\n"));
  EXPECT_EQ(ReadText(path), "first\n");
  // The length 5 is needed because a string built from the bare literal would end at the NUL. The
  // bytes have to arrive unchanged, with no line end conversion.
  ASSERT_TRUE(WriteFileAtomically(path, std::string("a\0b\r\n", 5)));
  EXPECT_EQ(ReadText(path), std::string("a\0b\r\n", 5));
  ASSERT_TRUE(WriteFileAtomically(path, ""));
  EXPECT_EQ(ReadText(path), "");
  EXPECT_EQ(dir.Entries(), std::vector<std::string>{"Wrenfield.ini"});
}

TEST_F(WriteFileAtomicallyTest, KeepsPermissionBits) {
  WriteText(path, "old\n");
  // chmod ignores the umask, so the old file has exactly 0640 whatever mask the tests run under.
  ASSERT_EQ(chmod(path.c_str(), 0640), 0);
  ASSERT_TRUE(WriteFileAtomically(path, "new\n"));
  EXPECT_EQ(ModeOf(path), 0640u);
}

TEST_F(WriteFileAtomicallyTest, NewFileFollowsTheUmask) {
  // A new file asks for 0666, and 0666 without the bits of 027 is 0640. The mask belongs to the
  // whole process, so it is put back before the first assertion that could leave the test.
  const mode_t oldMask = umask(027);
  const bool written = WriteFileAtomically(path, "new\n");
  umask(oldMask);
  ASSERT_TRUE(written);
  EXPECT_EQ(ModeOf(path), 0640u);
}

TEST_F(WriteFileAtomicallyTest, WritesThroughSymbolicLinks) {
  struct Case {
    const char* name;
    // The save is given the first link; a second one is the hop that the first leads to.
    std::vector<std::pair<std::string, std::string>> links;  // link name -> link text
    std::string finalFile;                                   // relative to the folder
  };
  const std::string folder = dir.Path();
  const Case cases[] = {
      {"absolute link", {{"abs.ini", folder + "/real-abs.ini"}}, "real-abs.ini"},
      {"relative link into a subfolder", {{"rel.ini", "sub/real-rel.ini"}}, "sub/real-rel.ini"},
      {"chain of links",
       {{"chain.ini", "hop.ini"}, {"hop.ini", "real-chain.ini"}},
       "real-chain.ini"},
  };
  std::filesystem::create_directory(folder + "/sub");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteText(dir.File(c.finalFile), "old\n");
    // With the common umask 022 a fresh file would get 0644, so finding 0604 afterwards shows that
    // the mode was taken over from the old file.
    ASSERT_EQ(chmod(dir.File(c.finalFile).c_str(), 0604), 0);
    for (const auto& [link, target] : c.links) {
      // symlink stores its first argument as plain text without looking it up, so chain.ini can be
      // made before hop.ini exists. Relative text is resolved from the folder that holds the link.
      ASSERT_EQ(symlink(target.c_str(), dir.File(link).c_str()), 0);
    }
    const std::string linkPath = dir.File(c.links.front().first);
    ASSERT_TRUE(WriteFileAtomically(linkPath, "new\n"));
    // A rename onto the link's own name would put a regular file in its place, and the real file
    // would keep its old text.
    for (const auto& link : c.links) EXPECT_TRUE(IsLink(dir.File(link.first))) << link.first;
    EXPECT_EQ(ReadText(dir.File(c.finalFile)), "new\n");
    EXPECT_EQ(ModeOf(dir.File(c.finalFile)), 0604u);
  }
  std::vector<std::string> subEntries;
  for (const auto& entry : std::filesystem::directory_iterator(folder + "/sub")) {
    subEntries.push_back(entry.path().filename().string());
  }
  EXPECT_EQ(subEntries, std::vector<std::string>{"real-rel.ini"})
      << "the temporary file goes next to the real file and is gone";
}

TEST_F(WriteFileAtomicallyTest, DanglingLinkCreatesItsTarget) {
  ASSERT_EQ(symlink("real.ini", path.c_str()), 0);
  ASSERT_TRUE(WriteFileAtomically(path, "new\n"));
  EXPECT_TRUE(IsLink(path));
  EXPECT_EQ(ReadText(dir.File("real.ini")), "new\n");
}

TEST_F(WriteFileAtomicallyTest, FailureLeavesOldStateAndNoTemporaryFile) {
  struct Case {
    const char* name;
    std::function<void()> setUp;
    std::string target;
  };
  // The cases share one folder and leave their files behind, which is why the listing to compare
  // with is taken after setUp in each pass.
  const Case cases[] = {
      {"folder does not exist", [] {}, dir.File("missing/Wrenfield.ini")},
      {"parent is a regular file", [&] { WriteText(dir.File("plain"), "x"); },
       dir.File("plain/Wrenfield.ini")},
      {"path is a folder", [&] { std::filesystem::create_directory(dir.File("folder.ini")); },
       dir.File("folder.ini")},
      {"link loop",
       [&] {
         // A failing ASSERT in here leaves only the lambda; the loop below still goes on with the
         // case.
         ASSERT_EQ(symlink("loop-b.ini", dir.File("loop-a.ini").c_str()), 0);
         ASSERT_EQ(symlink("loop-a.ini", dir.File("loop-b.ini").c_str()), 0);
       },
       dir.File("loop-a.ini")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.setUp();
    const std::vector<std::string> before = dir.Entries();
    EXPECT_FALSE(WriteFileAtomically(c.target, "new\n"));
    EXPECT_EQ(dir.Entries(), before);
  }
  EXPECT_TRUE(std::filesystem::is_empty(dir.File("folder.ini")));
}

// A write that runs out of room half-way (the file size limit stands in for a
// full disk; it stops root as well).
TEST_F(WriteFileAtomicallyTest, WriteErrorKeepsOldFile) {
  WriteText(path, "old contents\n");
  const std::string large(256 * 1024, 'x');

  rlimit oldLimit{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &oldLimit), 0);
  rlimit smallLimit = oldLimit;
  // Only the soft limit goes down. The hard limit stays, so a process without privileges may raise
  // the soft one again. The 256 KiB text passes 4096 bytes early in the write.
  smallLimit.rlim_cur = 4096;
  // Writing past the limit raises SIGXFSZ, which by default ends the process. When it is ignored,
  // the write fails with an error that the save can report.
  const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &smallLimit), 0);
  const bool written = WriteFileAtomically(path, large);
  // The limit is lifted before any check runs, as it would also hit files written by the test
  // program itself. The signal handler comes back after that, once the limit can no longer trigger
  // it.
  setrlimit(RLIMIT_FSIZE, &oldLimit);
  std::signal(SIGXFSZ, oldHandler);

  EXPECT_FALSE(written);
  EXPECT_EQ(ReadText(path), "old contents\n");
  EXPECT_EQ(dir.Entries(), std::vector<std::string>{"Wrenfield.ini"});
}

// Renaming over a file needs write permission on its folder, not on the file, so the rename alone
// would happily replace a 0444 file. The save has to refuse by itself.
TEST_F(WriteFileAtomicallyTest, ReadOnlyFileStaysUnchanged) {
  if (geteuid() == 0) GTEST_SKIP() << "permission bits do not stop root";
  WriteText(path, "old\n");
  ASSERT_EQ(chmod(path.c_str(), 0444), 0);
  EXPECT_FALSE(WriteFileAtomically(path, "new\n"));
  EXPECT_EQ(ReadText(path), "old\n");
  EXPECT_EQ(dir.Entries(), std::vector<std::string>{"Wrenfield.ini"});
}

TEST_F(WriteFileAtomicallyTest, ClearsTemporariesLeftByAKilledSave) {
  WriteText(path, "old");
  // What a save killed before its rename leaves: the target name, a dot and six
  // letters or digits.
  const std::vector<std::string> stale = {"Wrenfield.ini.a1B2c3", "Wrenfield.ini.ZZZZZZ",
                                          "Wrenfield.ini.000000"};
  for (const std::string& name : stale) WriteText(dir.File(name), "half-written");
  // Look-alikes that are someone else's: other lengths, other characters,
  // another file's temporaries, and entries that are not regular files.
  const std::vector<std::string> others = {"Wrenfield.ini.bak",         "Wrenfield.ini.a1B2c",
                                           "Wrenfield.ini.a1B2c3d",     "Wrenfield.ini.a1-2c3",
                                           "Wrenfield.ini_a1B2c3",      "Wrenfield.inix.a1B2c3",
                                           "Other.ini.a1B2c3",          "xWrenfield.ini.a1B2c3",
                                           "Wrenfield.ini.a1B2c3.orig", "wrenfield.ini.a1B2c3"};
  for (const std::string& name : others) WriteText(dir.File(name), "keep me");
  // "Folder" and "Link00" are six letters or digits, so both names fit the pattern and only the
  // entry type tells them apart. The link leads to an existing regular file, so a check that
  // follows links would take it for a temporary.
  ASSERT_EQ(mkdir(dir.File("Wrenfield.ini.Folder").c_str(), 0700), 0);
  ASSERT_EQ(symlink("Other.ini.a1B2c3", dir.File("Wrenfield.ini.Link00").c_str()), 0);

  ASSERT_TRUE(WriteFileAtomically(path, "new"));

  EXPECT_EQ(ReadText(path), "new");
  for (const std::string& name : stale) {
    EXPECT_FALSE(std::filesystem::exists(dir.File(name))) << name;
  }
  for (const std::string& name : others) EXPECT_EQ(ReadText(dir.File(name)), "keep me") << name;
  EXPECT_TRUE(std::filesystem::is_directory(dir.File("Wrenfield.ini.Folder")));
  EXPECT_TRUE(IsLink(dir.File("Wrenfield.ini.Link00")));
}

// Kills a process that saves in a loop at random moments, hundreds of times,
// as a power cut would stop it: the file must always hold one whole version,
// and the next save must leave no temporary behind.
TEST_F(WriteFileAtomicallyTest, KilledSavesNeverTearTheFileNorLitter) {
  constexpr int kKills = 400;
  constexpr int kLongestRunUs = 8000;
  // Large enough that a kill often lands in the middle of a write.
  const std::string first(256 * 1024, 'a');
  const std::string second(128 * 1024, 'b');
  ASSERT_TRUE(WriteFileAtomically(path, first));

  // The fixed seed repeats the same delays in each run, though where a kill lands still depends on
  // scheduling.
  std::mt19937 random(12345);
  std::uniform_int_distribution<int> runUs(0, kLongestRunUs);
  for (int kill = 0; kill < kKills; ++kill) {
    SCOPED_TRACE(kill);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // The child never leaves this loop, so it cannot reach the parent's checks or the fixture's
      // cleanup; only the signal ends it.
      for (bool flip = false;; flip = !flip) WriteFileAtomically(path, flip ? first : second);
    }
    usleep(static_cast<useconds_t>(runUs(random)));
    // The loop counter hides the function of the same name, hence the leading colons.
    ASSERT_EQ(::kill(child, SIGKILL), 0);
    int status = 0;
    // Waiting makes sure that the child is gone before the file is read, and leaves no zombie
    // behind.
    ASSERT_EQ(waitpid(child, &status, 0), child);

    const std::optional<std::string> now = ReadText(path);
    ASSERT_TRUE(now.has_value());
    EXPECT_TRUE(*now == first || *now == second) << "a torn file of " << now->size() << " bytes";
    // Saves the same text again, so the content stays a valid version for the next round while the
    // save clears what the killed child left.
    ASSERT_TRUE(WriteFileAtomically(path, *now));
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"Wrenfield.ini"});
  }
}

// There are three outcomes: no value when something is there but cannot be read, a value with
// found false when nothing is there, and a value with found true and the bytes.
TEST(ReadFileTextTest, TellsMissingFromUnreadable) {
  TempDir dir;
  const std::string path = dir.File("Wrenfield.ini");

  std::optional<FileText> result = ReadFileText(path);
  ASSERT_TRUE(result.has_value());
  EXPECT_FALSE(result->found);

  WriteText(dir.File("plain"), "x");
  // A path that runs through a regular file cannot exist, so it counts as missing, not as an
  // error.
  result = ReadFileText(dir.File("plain/Wrenfield.ini"));
  ASSERT_TRUE(result.has_value());
  EXPECT_FALSE(result->found);

  const std::string bytes("[A]\r\nk=\0v\n", 11);
  WriteText(path, bytes);
  result = ReadFileText(path);
  ASSERT_TRUE(result.has_value());
  EXPECT_TRUE(result->found);
  EXPECT_EQ(result->bytes, bytes);

  EXPECT_FALSE(ReadFileText(dir.Path()).has_value());
  // A plain open of a FIFO for reading waits for a writer, and none ever comes here, so the
  // refusal must not depend on such an open returning.
  ASSERT_EQ(mkfifo(dir.File("fifo").c_str(), 0600), 0);
  EXPECT_FALSE(ReadFileText(dir.File("fifo")).has_value());
}

}  // namespace
}  // namespace kestrel
