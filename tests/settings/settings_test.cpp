/*
 * Checks how settings are loaded from and saved to an INI file: defaults, ranges, key matching,
 * what a save leaves alone and how failures are reported. Most tests write a text to the fixture's
 * path, load it over a record of unusual values and compare the result, or save a record and
 * compare the file's bytes. LoadSettings puts a default in place of what it cannot use, while
 * SaveSettings returns false and gives a reason in the optional problem text. The expected texts
 * are exact, so a change to the order of keys, to spacing or to line endings in the writer shows
 * up here.
 */
#include "settings/settings.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "settings/config.h"
#include "settings/ini_file.h"
#include "temp_dir.h"

namespace kestrel {
namespace {

using test::ReadText;
using test::ScopedEnv;
using test::TempDir;
using test::WriteText;
using namespace std::string_literals;

// Values unlike every default, so a load that skips a field shows.
Settings Unusual() {
  // The play time is left at 6, its default: below 6 a load switches play-again on, and this
  // record, with play-again off, could not be read back unchanged.
  Settings s;
  s.playSpeed = 3;
  s.alwaysHint = false;
  s.minimizeToTray = true;
  s.alwaysOnTop = false;
  s.alwaysPlayAgain = false;
  s.playTime = 6;
  s.playSoundOnStart = true;
  s.soundFile = "sounds/chime 2.wav";
  s.refillBucket = false;
  s.lowerStakes = false;
  s.useAll = false;
  s.creatureChoice = 4;
  s.betChoice = 12;
  return s;
}

// The colon in lines such as "PlaySpeed:=10" belongs to the key's name, and the keys under [GAME]
// have none. The text also fixes the order in which a save adds sections and keys.
constexpr const char* kFreshFile =
    "[SPEED]\n"
    "PlaySpeed:=10\n"
    "[GENERAL]\n"
    "AlwaysHint:=1\n"
    "MinimizeToTray:=0\n"
    "AlwaysOnTop:=1\n"
    "[AUTO-PLAY]\n"
    "AlwaysPlayAgain:=1\n"
    "PlayTime:=6\n"
    "[SOUND]\n"
    "PlaySoundOnStart2:=0\n"
    "SoundFile:=Wrenfield.wav\n"
    "[GAME]\n"
    "refillbucket=1\n"
    "lowerstakes=1\n"
    "useall=1\n"
    "lines=0\n"
    "betper=0\n";

// Holds one settings file per test in a folder of its own. The members depend on each other in the
// order they are declared: path needs dir, and config needs path.
class SettingsTest : public ::testing::Test {
 protected:
  // Loads over a record of unusual values, so every field has to be set.
  Settings Load() {
    Settings s = Unusual();
    LoadSettings(s, config);
    return s;
  }
  // Replaces the whole file, so calls in a loop do not affect one another.
  Settings LoadFrom(std::string_view text) {
    WriteText(path, text);
    return Load();
  }

  TempDir dir;
  std::string path = dir.File("Wrenfield.ini");
  CConfig config{path};
};

// Spells out the defaults as numbers, because other tests compare with Settings() and would not
// notice if a default changed.
TEST(SettingsRecordTest, StartsWithDefaults) {
  const Settings s;
  EXPECT_EQ(s.playSpeed, 10);
  EXPECT_TRUE(s.alwaysHint);
  EXPECT_FALSE(s.minimizeToTray);
  EXPECT_TRUE(s.alwaysOnTop);
  EXPECT_TRUE(s.alwaysPlayAgain);
  EXPECT_EQ(s.playTime, 6);
  EXPECT_FALSE(s.playSoundOnStart);
  EXPECT_EQ(s.soundFile, "Wrenfield.wav");
  EXPECT_TRUE(s.refillBucket);
  EXPECT_TRUE(s.lowerStakes);
  EXPECT_TRUE(s.useAll);
  EXPECT_EQ(s.creatureChoice, 0);
  EXPECT_EQ(s.betChoice, 0);
}

TEST_F(SettingsTest, NoFileGivesDefaultsAndCreatesNothing) {
  EXPECT_EQ(Load(), Settings());
  EXPECT_TRUE(dir.Entries().empty());
}

TEST_F(SettingsTest, UnreadableFileGivesDefaults) {
  // A folder in the file's place exists but cannot be read as a file, which is a different case
  // from a missing one.
  std::filesystem::create_directory(path);
  EXPECT_EQ(Load(), Settings());
}

TEST_F(SettingsTest, ReadsEveryKeyFromItsSection) {
  // Sections and keys stand in the reverse of the order a save writes, so values must be found by
  // name and not by position.
  const Settings loaded = LoadFrom(
      "[GAME]\n"
      "betper=12\nlines=4\nuseall=0\nlowerstakes=0\nrefillbucket=0\n"
      "[SOUND]\n"
      "SoundFile:=sounds/chime 2.wav\nPlaySoundOnStart2:=1\n"
      "[AUTO-PLAY]\n"
      "PlayTime:=6\nAlwaysPlayAgain:=0\n"
      "[GENERAL]\n"
      "AlwaysOnTop:=0\nMinimizeToTray:=1\nAlwaysHint:=0\n"
      "[SPEED]\n"
      "PlaySpeed:=3\n");
  EXPECT_EQ(loaded, Unusual());
}

// A number out of range becomes the default and is not moved to the nearest limit: speed 0 gives
// 10, not 1, and bet 13 gives 0, not 12. The ends of the ranges, speed 1, creature 4 and bet 12,
// stay. The play time is taken as it is, even -1.
TEST_F(SettingsTest, OutOfRangeNumbersAreReplaced) {
  struct Case {
    const char* name;
    const char* text;
    // A pointer to a member lets one table check different fields; the loop applies it to the
    // loaded record.
    std::int32_t Settings::*field;
    std::int32_t expect;
  };
  const Case cases[] = {
      {"play speed 0", "[SPEED]\nPlaySpeed:=0\n", &Settings::playSpeed, 10},
      {"play speed 11", "[SPEED]\nPlaySpeed:=11\n", &Settings::playSpeed, 10},
      {"play speed -3", "[SPEED]\nPlaySpeed:=-3\n", &Settings::playSpeed, 10},
      {"play speed 1 stays", "[SPEED]\nPlaySpeed:=1\n", &Settings::playSpeed, 1},
      {"play speed text", "[SPEED]\nPlaySpeed:=fast\n", &Settings::playSpeed, 10},
      {"play speed huge", "[SPEED]\nPlaySpeed:=99999999999\n", &Settings::playSpeed, 10},
      {"creature 5", "[GAME]\nlines=5\n", &Settings::creatureChoice, 0},
      {"creature -1", "[GAME]\nlines=-1\n", &Settings::creatureChoice, 0},
      {"creature 4 stays", "[GAME]\nlines=4\n", &Settings::creatureChoice, 4},
      {"bet 12 stays", "[GAME]\nbetper=12\n", &Settings::betChoice, 12},
      {"bet 13", "[GAME]\nbetper=13\n", &Settings::betChoice, 0},
      {"bet -1", "[GAME]\nbetper=-1\n", &Settings::betChoice, 0},
      {"play time has no range", "[AUTO-PLAY]\nPlayTime:=-1\n", &Settings::playTime, -1},
      {"play time 42 stays", "[AUTO-PLAY]\nPlayTime:=42\n", &Settings::playTime, 42},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(LoadFrom(c.text).*c.field, c.expect);
  }
}

// A play time below 6 counts as a time limit and overrides a stored play-again of 0, negative
// numbers included. From 6 on the stored value stands, and a missing play time counts as 6.
TEST_F(SettingsTest, TimeLimitSwitchesPlayAgainOn) {
  struct Case {
    const char* name;
    const char* text;
    bool expect;
  };
  const Case cases[] = {
      {"limit 2 with play-again off", "[AUTO-PLAY]\nPlayTime:=2\nAlwaysPlayAgain:=0\n", true},
      {"limit 0 with play-again off", "[AUTO-PLAY]\nPlayTime:=0\nAlwaysPlayAgain:=0\n", true},
      {"negative limit", "[AUTO-PLAY]\nPlayTime:=-1\nAlwaysPlayAgain:=0\n", true},
      {"no limit keeps it off", "[AUTO-PLAY]\nPlayTime:=6\nAlwaysPlayAgain:=0\n", false},
      {"beyond the list keeps it off", "[AUTO-PLAY]\nPlayTime:=7\nAlwaysPlayAgain:=0\n", false},
      {"default time keeps it off", "[AUTO-PLAY]\nAlwaysPlayAgain:=0\n", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(LoadFrom(c.text).alwaysPlayAgain, c.expect);
  }
}

TEST_F(SettingsTest, SwitchesAreOnUnlessZero) {
  struct Case {
    const char* name;
    const char* value;  // nullptr: no key
    bool expect;
  };
  // Text that is not a number reads as 0 and so means off, while an empty value or a missing key
  // gives the default, which is on for this switch.
  const Case cases[] = {
      {"7", "7", true},          {"1", "1", true},       {"-1", "-1", true},
      {"0", "0", false},         {"text", "abc", false}, {"empty value", "", true},
      {"no key", nullptr, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string line = c.value ? std::string("AlwaysHint:=") + c.value + "\n" : "";
    // The record loaded over has alwaysHint off, so the result true has to come from the load
    // itself.
    EXPECT_EQ(LoadFrom("[GENERAL]\n" + line).alwaysHint, c.expect);
  }
}

TEST_F(SettingsTest, KeysMatchAsSpelledIgnoringCase) {
  struct Case {
    const char* name;
    const char* text;
    std::int32_t expect;
  };
  // The name is what stands before the "=", without the blanks around it. "PlaySpeed:  =  3"
  // therefore has the key "PlaySpeed:", but "PlaySpeed :" keeps its inner blank and is a different
  // key.
  const Case cases[] = {
      {"without the colon is another key", "[SPEED]\nPlaySpeed=3\n", 10},
      {"blank before the colon is another key", "[SPEED]\nPlaySpeed :=3\n", 10},
      {"in another section", "[GENERAL]\nPlaySpeed:=3\n", 10},
      {"lower case", "[speed]\nplayspeed:=3\n", 3},
      {"upper case", "[SPEED]\nPLAYSPEED:=3\n", 3},
      {"blanks around", "  [ SPEED ]  \r\n  PlaySpeed:  =  3  \r\n", 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(LoadFrom(c.text).playSpeed, c.expect);
  }
}

TEST_F(SettingsTest, SoundFileReadsUpToNul) {
  // The length is given because a string built from the literal alone would end at the NUL. The 29
  // characters run to the end of "junk" and leave out the final line break.
  EXPECT_EQ(LoadFrom(std::string("[SOUND]\nSoundFile:=a.wav\0junk\n", 29)).soundFile, "a.wav");
}

TEST_F(SettingsTest, SaveIntoNoFileWritesSectionsInOrder) {
  ASSERT_TRUE(SaveSettings(Settings(), config));
  EXPECT_EQ(ReadText(path), kFreshFile);
}

TEST_F(SettingsTest, SaveKeepsEverythingElseOfTheFile) {
  // Covers what a save must respect in a file edited by hand: names in other letter case, a
  // comment, a foreign key and section, blanks before "=", Windows line endings, and
  // "PlaySpeed=99", which is a different key for lack of the colon.
  WriteText(path,
            "; Kestrel settings\r\n"
            "[general]\r\n"
            "alwayshint:=0\r\n"
            "Theme=dark\r\n"
            "\r\n"
            "[Window]\r\n"
            "Left=10\r\n"
            "\r\n"
            "[SPEED]\r\n"
            "PlaySpeed:  =3\r\n"
            "PlaySpeed=99\r\n");
  Settings s;
  s.playSpeed = 4;
  s.minimizeToTray = true;
  s.alwaysOnTop = false;
  s.playTime = 2;
  s.soundFile = "chime.wav";
  s.betChoice = 7;
  ASSERT_TRUE(SaveSettings(s, config));
  // Known keys change only after their "=". Missing keys go after the last filled line of their
  // section, before the blank line, and missing sections go to the end. New lines take over the
  // file's line endings.
  EXPECT_EQ(ReadText(path),
            "; Kestrel settings\r\n"
            "[general]\r\n"
            "alwayshint:=1\r\n"
            "Theme=dark\r\n"
            "MinimizeToTray:=1\r\n"
            "AlwaysOnTop:=0\r\n"
            "\r\n"
            "[Window]\r\n"
            "Left=10\r\n"
            "\r\n"
            "[SPEED]\r\n"
            "PlaySpeed:  =4\r\n"
            "PlaySpeed=99\r\n"
            "[AUTO-PLAY]\r\n"
            "AlwaysPlayAgain:=1\r\n"
            "PlayTime:=2\r\n"
            "[SOUND]\r\n"
            "PlaySoundOnStart2:=0\r\n"
            "SoundFile:=chime.wav\r\n"
            "[GAME]\r\n"
            "refillbucket=1\r\n"
            "lowerstakes=1\r\n"
            "useall=1\r\n"
            "lines=0\r\n"
            "betper=7\r\n");
}

TEST_F(SettingsTest, SaveMatchesThirteenSingleWrites) {
  // Chosen for awkward places to insert: a comment and a blank line after the last key of [GAME],
  // and a last line without a line break.
  const std::string start = "[GAME]\nlines=3\n; end\n\n[SOUND]\nx=1";
  WriteText(path, start);
  const Settings s = Unusual();
  ASSERT_TRUE(SaveSettings(s, config));

  const std::string otherPath = dir.File("single.ini");
  WriteText(otherPath, start);
  CConfig single(otherPath);
  // Keys and sections that are missing are added in the order they are written, so these calls
  // must keep the order that SaveSettings uses.
  single.WriteInt("SPEED", "PlaySpeed:", s.playSpeed);
  single.WriteInt("GENERAL", "AlwaysHint:", s.alwaysHint);
  single.WriteInt("GENERAL", "MinimizeToTray:", s.minimizeToTray);
  single.WriteInt("GENERAL", "AlwaysOnTop:", s.alwaysOnTop);
  single.WriteInt("AUTO-PLAY", "AlwaysPlayAgain:", s.alwaysPlayAgain);
  single.WriteInt("AUTO-PLAY", "PlayTime:", s.playTime);
  single.WriteInt("SOUND", "PlaySoundOnStart2:", s.playSoundOnStart);
  single.WriteString("SOUND", "SoundFile:", s.soundFile);
  single.WriteInt("GAME", "refillbucket", s.refillBucket);
  single.WriteInt("GAME", "lowerstakes", s.lowerStakes);
  single.WriteInt("GAME", "useall", s.useAll);
  single.WriteInt("GAME", "lines", s.creatureChoice);
  single.WriteInt("GAME", "betper", s.betChoice);

  EXPECT_EQ(ReadText(path), ReadText(otherPath));
}

TEST_F(SettingsTest, SaveThenLoadRoundTrips) {
  Settings s = Unusual();
  // With play time 5, play-again has to be on for the record to come back the same, since the load
  // would switch it on anyway.
  s.playTime = 5;
  s.alwaysPlayAgain = true;
  s.playSpeed = 1;
  s.soundFile = " padded name.wav";
  ASSERT_TRUE(SaveSettings(s, config));
  EXPECT_EQ(Load(), s);

  ASSERT_TRUE(SaveSettings(Unusual(), config));
  EXPECT_EQ(Load(), Unusual());
}

TEST_F(SettingsTest, FailedSaveChangesNothing) {
  // "plain" is an ordinary file, so no path can lie below it. The second target's folder does not
  // exist, and the save must not create it.
  WriteText(dir.File("plain"), "x");
  EXPECT_FALSE(SaveSettings(Settings(), CConfig(dir.File("plain/Wrenfield.ini"))));
  EXPECT_FALSE(SaveSettings(Settings(), CConfig(dir.File("missing/Wrenfield.ini"))));
  EXPECT_EQ(dir.Entries(), std::vector<std::string>{"plain"});
  EXPECT_EQ(ReadText(dir.File("plain")), "x");
}

TEST_F(SettingsTest, SoundFileReadsBackAsSavedOrIsRefused) {
  struct Case {
    const char* name;
    std::string soundFile;
    bool storable;
  };
  // Blanks and quotes at the ends are the risky cases, because reading an INI value may strip
  // them; they must come back exactly. Line breaks and NUL cannot be held in one line of the file,
  // so they are refused.
  const Case cases[] = {
      {"plain", "chime.wav", true},
      {"leading blank", " my sound.wav", true},
      {"trailing blank", "my sound.wav ", true},
      {"tab at both ends", "\tchime.wav\t", true},
      {"only blanks", "   ", true},
      {"empty", "", true},
      {"double quoted", "\"chime.wav\"", true},
      {"single quoted", "'chime.wav'", true},
      {"quoted with blanks inside", "\" my sound.wav \"", true},
      {"blanks outside quotes", " \"chime.wav\" ", true},
      {"leading quote only", "\"chime.wav", true},
      {"trailing quote only", "chime.wav'", true},
      {"mismatched quotes", "\"chime.wav'", true},
      {"a lone quote", "\"", true},
      {"two quotes", "\"\"", true},
      {"equals sign and semicolon", "a=b;c.wav", true},
      {"line feed", "two\nlines.wav", false},
      {"carriage return", "two\rlines.wav", false},
      {"NUL", "chime\0.wav"s, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteText(path, "[SOUND]\nSoundFile:=old.wav\n");
    Settings s = Unusual();
    s.soundFile = c.soundFile;
    std::string problem;
    const bool saved = SaveSettings(s, config, &problem);
    EXPECT_EQ(saved, c.storable) << problem;
    if (c.storable) {
      EXPECT_EQ(Load(), s);
      // A second save of what was read changes nothing.
      const std::optional<std::string> first = ReadText(path);
      ASSERT_TRUE(SaveSettings(Load(), config));
      EXPECT_EQ(ReadText(path), first);
    } else {
      // False does not mean that nothing was written: an unstorable sound file is skipped and
      // named in the message, and the remaining values are still saved.
      EXPECT_NE(problem.find("SoundFile:"), std::string::npos) << problem;
      // The other twelve are saved; the sound file keeps its old line.
      Settings expect = s;
      expect.soundFile = "old.wav";
      EXPECT_EQ(Load(), expect);
    }
  }
}

TEST_F(SettingsTest, UnstorableSoundFileIsNamedAndTheRestIsSaved) {
  WriteText(path, "[SPEED]\nPlaySpeed:=3\n");
  Settings s = Unusual();
  s.soundFile = "two\nlines.wav";
  std::string problem;
  EXPECT_FALSE(SaveSettings(s, config, &problem));
  EXPECT_EQ(problem,
            "Not saved: SoundFile: holds a line break, which would end its line in the file. "
            "The other settings were saved in " +
                path + ".");
  Settings expect = s;
  // The file had no sound file line and the save adds none, so the load gives the default name.
  expect.soundFile = Settings().soundFile;
  EXPECT_EQ(Load(), expect);
  // No part of the refused name may reach the file; after a raw line break, its second half would
  // have become a line of its own.
  EXPECT_EQ(ReadText(path)->find("lines.wav"), std::string::npos);
}

TEST_F(SettingsTest, OversizedFileIsNeitherReadNorOverwritten) {
  // Blank lines alone, once enough to take seconds and gigabytes per load.
  const std::string huge(kMaxIniFileBytes + 1, '\n');
  // A valid key stands in front of the blank lines, so reading just the beginning of the file
  // would give speed 3 and be noticed.
  WriteText(path, "[SPEED]\nPlaySpeed:=3\n" + huge);
  const std::string expectProblem = path +
                                    " is larger than 1 MiB, too large for a settings file; "
                                    "Kestrel neither reads nor overwrites it";

  Settings loaded = Unusual();
  std::string problem;
  LoadSettings(loaded, config, &problem);
  EXPECT_EQ(loaded, Settings()) << "defaults, not the file's PlaySpeed";
  EXPECT_EQ(problem, expectProblem);

  // Cleared so that the message left by the load cannot pass for the one expected from the save.
  problem.clear();
  EXPECT_FALSE(SaveSettings(Unusual(), config, &problem));
  EXPECT_EQ(problem, expectProblem);
  EXPECT_EQ(ReadText(path), "[SPEED]\nPlaySpeed:=3\n" + huge);
  EXPECT_EQ(dir.Entries(), std::vector<std::string>{"Wrenfield.ini"});
}

TEST_F(SettingsTest, FileOfTheLargestSizeIsStillRead) {
  const std::string head = "[SPEED]\nPlaySpeed:=3\n";
  // Fills the file up to exactly kMaxIniFileBytes, the length of the head included, so the limit
  // itself still counts as allowed.
  WriteText(path, head + std::string(kMaxIniFileBytes - head.size(), '\n'));
  std::string problem;
  Settings loaded;
  LoadSettings(loaded, config, &problem);
  EXPECT_EQ(loaded.playSpeed, 3);
  EXPECT_EQ(problem, "");
}

// The save has to write to the link's target. Putting a new file at the link's own path would
// replace the link and leave real.ini as it was.
TEST_F(SettingsTest, SaveKeepsSymbolicLink) {
  const std::string real = dir.File("real.ini");
  WriteText(real, "; mine\n");
  ASSERT_EQ(symlink(real.c_str(), path.c_str()), 0);
  ASSERT_TRUE(SaveSettings(Settings(), config));
  EXPECT_TRUE(std::filesystem::is_symlink(path));
  EXPECT_EQ(ReadText(real), std::string("; mine\n") + kFreshFile);
}

TEST_F(SettingsTest, DefaultFormsUseConfigDir) {
  // Points the settings folder at the temporary one for this test only. The forms without a
  // CConfig must then find the same file as path, and no settings outside the test are touched.
  ScopedEnv env(kConfigDirVariable, dir.Path().c_str());
  ASSERT_TRUE(SaveSettings(Unusual()));
  EXPECT_TRUE(ReadText(path).has_value());
  Settings loaded;
  LoadSettings(loaded);
  EXPECT_EQ(loaded, Unusual());
}

}  // namespace
}  // namespace kestrel
