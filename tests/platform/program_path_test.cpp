/*
 * Checks that the program finds its own folder and joins file names to a folder in one agreed way.
 * The first test compares the folder with what Linux reports about the running process, so it
 * depends on how the test binary was started. The second only passes strings through
 * ResolveProgramPath and needs none of its paths to exist on disk.
 */
#include "platform/program_path.h"

#include <errno.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

namespace kestrel {
namespace {

TEST(ProgramDirectoryTest, IsTheFolderOfThisExecutable) {
  const std::string folder = ProgramDirectory();
  ASSERT_FALSE(folder.empty());
  EXPECT_EQ(folder.front(), '/');
  EXPECT_NE(folder.back(), '/');

  // Device and inode numbers together identify a file, so equal pairs prove that both paths reach
  // the same binary however they are spelled. stat follows the /proc/self/exe link. The short name
  // comes from argv[0], so it must name a file in that folder.
  struct stat self {};
  struct stat found {};
  ASSERT_EQ(stat("/proc/self/exe", &self), 0);
  const std::string candidate = folder + "/" + program_invocation_short_name;
  ASSERT_EQ(stat(candidate.c_str(), &found), 0) << candidate;
  EXPECT_EQ(found.st_dev, self.st_dev);
  EXPECT_EQ(found.st_ino, self.st_ino);
}

TEST(ResolveProgramPathTest, ResolvesBelowTheDirectory) {
  struct Case {
    const char* name;
    const char* directory;
    const char* fileName;
    const char* expect;
  };
  // Runs of either slash become one '/', and a single '/' joins the parts. An absolute name is
  // returned untouched, doubled slashes included, whereas "C:\x.wav" has no leading slash and so
  // lands below the directory.
  const Case cases[] = {
      {"bare name, doubled separator, trailing slash", "/home//games/tools/", "Wrenfield.wav",
       "/home/games/tools/Wrenfield.wav"},
      {"backslashes in the directory", "\\home\\games\\tools", "Wrenfield.wav",
       "/home/games/tools/Wrenfield.wav"},
      {"mixed and tripled separators", "/home\\\\games///tools\\/", "a.wav",
       "/home/games/tools/a.wav"},
      {"no trailing separator", "/opt/kestrel", "ding.wav", "/opt/kestrel/ding.wav"},
      {"name with a folder", "/opt/kestrel", "sounds/ding.wav", "/opt/kestrel/sounds/ding.wav"},
      {"name with a backslash folder", "/opt/kestrel", "sounds\\ding.wav",
       "/opt/kestrel/sounds/ding.wav"},
      {"name without extension", "/opt/kestrel", "chime", "/opt/kestrel/chime"},
      {"dot in the name's folder", "/opt/kestrel", "v1.2/chime", "/opt/kestrel/v1.2/chime"},
      {"dot in the directory, two in the name", "/opt/k.d", "x.tar.gz", "/opt/k.d/x.tar.gz"},
      {"absolute name unchanged", "/opt/kestrel", "/usr/share//sounds/x.wav",
       "/usr/share//sounds/x.wav"},
      {"drive letter is not absolute here", "/opt/kestrel", "C:\\x.wav", "/opt/kestrel/C:/x.wav"},
      {"empty directory", "", "x.wav", "/x.wav"},
      {"directory of separators only", "//\\", "x.wav", "/x.wav"},
      {"empty name", "/opt/kestrel", "", "/opt/kestrel/"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ResolveProgramPath(c.directory, c.fileName), c.expect);
  }
}

}  // namespace
}  // namespace kestrel
