/*
 * Checks which folder the settings file belongs in and how CConfig reads and writes that file. The
 * folder rules are tested through the environment variable and through SettingsFolderFor, which
 * takes all its inputs in one struct and so needs no real installation. The remaining tests hand
 * CConfig a path in a temporary folder, then compare returned values, file text and folder
 * listing.
 */
#include "settings/config.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/program_path.h"
#include "temp_dir.h"

namespace kestrel {
namespace {

using test::ReadText;
using test::ScopedEnv;
using test::TempDir;
using test::WriteText;

TEST(CConfigTest, DefaultPathFollowsConfigDirVariable) {
  TempDir dir;
  struct Case {
    const char* name;
    const char* variable;  // nullptr: unset
    std::string expect;
  };
  const std::string besideProgram = ProgramDirectory() + "/Wrenfield.ini";
  const std::string withSlash = dir.Path() + "/";
  const Case cases[] = {
      {"unset", nullptr, besideProgram},
      {"empty", "", besideProgram},
      {"set", dir.Path().c_str(), dir.Path() + "/Wrenfield.ini"},
      {"set with trailing slash", withSlash.c_str(), dir.Path() + "/Wrenfield.ini"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Lives to the end of the pass, so the variable holds both while the CConfig is built and
    // while it is asked for its path.
    ScopedEnv env(kConfigDirVariable, c.variable);
    EXPECT_EQ(CConfig().Path(), c.expect);
  }
}

TEST(SettingsFolderTest, ProgramFolderUnlessOverriddenOrNotWritable) {
  struct Case {
    const char* name;
    // Fields a case doesn't name keep their defaults; the first case relies on programWritable
    // being true by default. An empty program means the root folder and gives "/", while an unset
    // one gives "".
    SettingsPlace place;
    std::string expect;
  };
  const Case cases[] = {
      {"beside the program", {.program = "/opt/kestrel"}, "/opt/kestrel/"},
      {"a program in the root folder", {.program = ""}, "/"},
      {"the override wins", {.configDir = "/tmp/k", .program = "/opt/kestrel"}, "/tmp/k/"},
      {"an empty override counts as none",
       {.configDir = "", .program = "/opt/kestrel"},
       "/opt/kestrel/"},
      {"installed: the XDG folder",
       {.program = "/usr/bin",
        .programWritable = false,
        .xdgConfigHome = "/home/p/.cfg",
        .home = "/home/p"},
       "/home/p/.cfg/kestrel/"},
      {"installed, no XDG_CONFIG_HOME: ~/.config",
       {.program = "/usr/bin", .programWritable = false, .home = "/home/p"},
       "/home/p/.config/kestrel/"},
      {"installed, an empty XDG_CONFIG_HOME counts as none",
       {.program = "/usr/bin", .programWritable = false, .xdgConfigHome = "", .home = "/home/p"},
       "/home/p/.config/kestrel/"},
      {"installed with no home at all: the program's folder",
       {.program = "/usr/bin", .programWritable = false},
       "/usr/bin/"},
      {"the program's path unknown: the current folder", {}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(SettingsFolderFor(c.place), c.expect);
  }
}

class CConfigFileTest : public ::testing::Test {
 protected:
  TempDir dir;
  std::string path = dir.File("Wrenfield.ini");
  CConfig config{path};
};

TEST_F(CConfigFileTest, MissingFileGivesDefaultsAndStaysMissing) {
  EXPECT_EQ(config.GetInt("SPEED", "PlaySpeed:", 10), 10);
  EXPECT_EQ(config.GetString("SOUND", "SoundFile:", "Wrenfield.wav"), "Wrenfield.wav");
  // Reading must not create the file as a side effect.
  EXPECT_TRUE(dir.Entries().empty());
}

TEST_F(CConfigFileTest, UnreadableFileGivesDefaultsAndIsNotOverwritten) {
  // A folder's path serves as a file that exists but cannot be read. Reads fall back to the
  // defaults, while a write is refused, since it would replace contents nobody could load.
  const CConfig folderConfig(dir.Path());
  EXPECT_EQ(folderConfig.GetInt("A", "k", 3), 3);
  EXPECT_EQ(folderConfig.GetString("A", "k", "d"), "d");
  CConfig writable(dir.Path());
  EXPECT_FALSE(writable.WriteInt("A", "k", 1));
}

TEST_F(CConfigFileTest, WritesCreateAndUpdateTheFile) {
  EXPECT_TRUE(config.WriteInt("SPEED", "PlaySpeed:", -7));
  EXPECT_TRUE(config.WriteString("SOUND", "SoundFile:", "ding.wav"));
  // Names match without regard to case, so this replaces -7 with 3 on the existing line and keeps
  // the spelling of the first write. The colon belongs to the key, hence ":=" in the file.
  EXPECT_TRUE(config.WriteInt("speed", "playspeed:", 3));
  EXPECT_EQ(ReadText(path), "[SPEED]\nPlaySpeed:=3\n[SOUND]\nSoundFile:=ding.wav\n");
  EXPECT_EQ(config.GetInt("SPEED", "PlaySpeed:", 10), 3);
  EXPECT_EQ(config.GetString("SOUND", "SoundFile:", ""), "ding.wav");
}

TEST_F(CConfigFileTest, FailedWriteReportsAndKeepsFile) {
  WriteText(path, "[A]\nk=1\n");
  // A line feed would split the value into two lines, so the write is refused and the file keeps
  // k=1.
  EXPECT_FALSE(config.WriteString("A", "k", "two\nlines"));
  // A missing folder is not created for the write; the listing below would show it.
  CConfig nowhere(dir.File("missing/Wrenfield.ini"));
  EXPECT_FALSE(nowhere.WriteInt("A", "k", 2));
  EXPECT_EQ(ReadText(path), "[A]\nk=1\n");
  EXPECT_EQ(dir.Entries(), std::vector<std::string>{"Wrenfield.ini"});
}

}  // namespace
}  // namespace kestrel
