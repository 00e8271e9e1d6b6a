/*
 * Plays sounds through a real SoundPlayer and checks which outcome it reports, from a plain path
 * up to the sound setting and the startup sound. A global environment first points ALSA and the
 * sound theme at a temporary folder; this must happen before a player is made. Each test then gets
 * its own program folder holding good and bad sound files. A file that plays gives kFile, a named
 * file that cannot play gives kDefaultSound, and an empty name or a missing device gives kSilent.
 */
#include "app/sound.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace kestrel {
namespace {

namespace fs = std::filesystem;

// The tests play through ALSA (whatever the desktop would choose) into its
// null device, which takes sound and plays nothing, and look event sounds up
// in a theme of their own that has a bell. A device that does not exist
// stands for a machine with no sound at all.
constexpr const char* kTestDriver = "alsa";
// The alsa.conf written below defines only the default device, so this name cannot be opened.
constexpr const char* kMissingDevice = "kestrel_no_such_device";

class SoundEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    // mkdtemp replaces the six X characters in place, so it needs a writable string and not a
    // constant.
    std::string pattern = (fs::temp_directory_path() / "kestrel-sound-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    // Set only once the folder exists; TearDown takes an empty root_ to mean there is nothing to
    // remove.
    root_ = pattern;
    // The exclamation mark makes this definition replace any earlier one for the default device
    // instead of merging with it.
    Write(root_ / "alsa.conf", "pcm.!default { type null }\n");
    const fs::path theme = root_ / "share/sounds/freedesktop";
    fs::create_directories(theme / "stereo");
    // The index must list the stereo folder, or the lookup would not find the bell inside it.
    Write(theme / "index.theme",
          "[Sound Theme]\nName=Kestrel test\nDirectories=stereo\n\n"
          "[stereo]\nOutputProfile=stereo\n");
    fs::copy_file(KESTREL_CHIME_FILE, theme / "stereo/bell.wav");
    // Left empty on purpose: the user's data folder is searched before the system ones, so a
    // developer's own sounds could otherwise be found first.
    fs::create_directories(root_ / "home-share");
    setenv("ALSA_CONFIG_PATH", (root_ / "alsa.conf").c_str(), 1);
    setenv("XDG_DATA_DIRS", (root_ / "share").c_str(), 1);
    setenv("XDG_DATA_HOME", (root_ / "home-share").c_str(), 1);
  }
  void TearDown() override {
    std::error_code ignored;
    if (!root_.empty()) fs::remove_all(root_, ignored);
  }

 private:
  // The temporary stream is closed at the end of the statement, so the file is complete when the
  // call returns.
  static void Write(const fs::path& path, const std::string& text) { std::ofstream(path) << text; }
  fs::path root_;
};

// Registered while globals are initialised, before the tests run. GoogleTest takes ownership and
// deletes the object, so nothing here may delete it.
[[maybe_unused]] ::testing::Environment* const kSoundEnvironment =
    ::testing::AddGlobalTestEnvironment(new SoundEnvironment);

class SoundTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "kestrel-program-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    program = pattern;
    fs::copy_file(KESTREL_CHIME_FILE, program / "Wrenfield.wav");
    fs::create_directories(program / "sounds");
    fs::copy_file(KESTREL_CHIME_FILE, program / "sounds/chime.wav");
    // Has a sound file's name but holds text, so a decision based on the extension alone would be
    // caught.
    std::ofstream(program / "notes.wav") << "not a sound at all\n";
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(program, ignored);
  }

  std::string Path(const char* name) const { return (program / name).string(); }

  fs::path program;
  // Destroyed after TearDown has run, so the sound files are deleted while this player still
  // exists.
  SoundPlayer player{{.driver = kTestDriver, .device = {}}};
};

TEST_F(SoundTest, PlaysAFile) {
  EXPECT_EQ(player.Play(Path("Wrenfield.wav")), SoundOutcome::kFile);
  // And again while the first may still sound.
  EXPECT_EQ(player.Play(Path("sounds/chime.wav")), SoundOutcome::kFile);
}

// A player may go while its sounds still play (the program ends, a test
// ends): the sounds play on, and nothing crashes.
TEST_F(SoundTest, PlayersComeAndGoWhileTheirSoundsPlay) {
  constexpr int kPlayers = 40;
  for (int i = 0; i < kPlayers; ++i) {
    // Destroyed at the end of each pass, right after Play returns, so up to 40 sounds can outlast
    // their players.
    SoundPlayer passing({.driver = kTestDriver, .device = {}});
    ASSERT_EQ(passing.Play(Path("Wrenfield.wav")), SoundOutcome::kFile) << i;
  }
}

TEST_F(SoundTest, FileThatCannotPlayGivesTheDefaultSound) {
  struct Case {
    const char* name;
    std::string path;
  };
  // The folder exists, so checking that the path is there is not enough to decide that it can be
  // played.
  const Case cases[] = {
      {"missing", Path("missing.wav")},
      {"not a sound", Path("notes.wav")},
      {"a folder", Path("sounds")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(player.Play(c.path), SoundOutcome::kDefaultSound);
  }
}

TEST_F(SoundTest, NothingToPlayPlaysNothing) {
  // An empty name means no sound is wanted, unlike a missing file, which falls back to the default
  // sound.
  EXPECT_EQ(player.Play(""), SoundOutcome::kSilent);
}

// No sound device, or no such sound system: nothing plays, nothing fails.
TEST_F(SoundTest, NoSoundIsNoError) {
  struct Case {
    const char* name;
    SoundOptions options;
  };
  const Case cases[] = {
      {"no such device", {.driver = kTestDriver, .device = kMissingDevice}},
      {"no such driver", {.driver = "kestrel-no-such-driver", .device = {}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SoundPlayer silent(c.options);
    EXPECT_EQ(silent.Play(Path("Wrenfield.wav")), SoundOutcome::kSilent);
    // The default sound needs a device as well, so a missing file gives silence here and not
    // kDefaultSound.
    EXPECT_EQ(silent.Play(Path("missing.wav")), SoundOutcome::kSilent);
    EXPECT_EQ(PlaySoundSetting(silent, "Wrenfield.wav", program.string()), SoundOutcome::kSilent);
  }
}

TEST_F(SoundTest, SettingResolvesBesideTheProgram) {
  struct Case {
    const char* name;
    std::string setting;
    SoundOutcome expect;
  };
  const Case cases[] = {
      {"bare name", "Wrenfield.wav", SoundOutcome::kFile},
      {"below the program", "sounds/chime.wav", SoundOutcome::kFile},
      {"full path", Path("sounds/chime.wav"), SoundOutcome::kFile},
      {"missing", "Missing.wav", SoundOutcome::kDefaultSound},
      {"empty", "", SoundOutcome::kSilent},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(PlaySoundSetting(player, c.setting, program.string()), c.expect);
  }
  EXPECT_EQ(SoundPath("Wrenfield.wav", program.string()), Path("Wrenfield.wav"));
  // Backslashes in the setting become slashes, and extra slashes at the end of the program folder
  // are not carried into the path.
  EXPECT_EQ(SoundPath("sounds\\chime.wav", program.string() + "//"), Path("sounds/chime.wav"));
  // A full path is returned as it is, without the program folder in front.
  EXPECT_EQ(SoundPath("/usr/share/x.wav", program.string()), "/usr/share/x.wav");
}

TEST_F(SoundTest, StartupSoundOnlyWhenSwitchedOnAndNamed) {
  struct Case {
    const char* name;
    bool on;
    std::string file;
    SoundOutcome expect;
  };
  // The switch is decided first: when off, even a good file stays silent. When on, the name
  // follows the same rules as any sound setting.
  const Case cases[] = {
      {"off", false, "Wrenfield.wav", SoundOutcome::kSilent},
      {"on", true, "Wrenfield.wav", SoundOutcome::kFile},
      {"on, no name", true, "", SoundOutcome::kSilent},
      {"on, missing file", true, "gone.wav", SoundOutcome::kDefaultSound},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Settings settings;
    settings.playSoundOnStart = c.on;
    settings.soundFile = c.file;
    EXPECT_EQ(PlayStartupSound(player, settings, program.string()), c.expect);
  }
}

}  // namespace
}  // namespace kestrel
