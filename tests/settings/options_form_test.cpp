/*
 * Tests the plain data behind the options dialog, without opening a window. FormFromSettings turns
 * stored settings into positions and list indexes, SettingsFromForm turns them back, and the After
 * functions work out how one control changes another. Most tests compare whole forms or whole
 * settings, so a change that spills over into an unrelated field fails too.
 */
#include "settings/dialog/options_form.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kestrel {
namespace {

// Values unlike every default.
Settings Unusual() {
  Settings s;
  s.playSpeed = 3;
  s.alwaysHint = false;
  s.minimizeToTray = true;
  s.alwaysOnTop = false;
  s.alwaysPlayAgain = false;
  s.playTime = 6;
  s.playSoundOnStart = true;
  s.soundFile = "/home/me/chime.wav";
  s.refillBucket = false;
  s.lowerStakes = false;
  s.useAll = false;
  // The last index of its list, as 12 is for the bets and 6 for the play times, so a range check
  // that is off by one would lose the selection.
  s.creatureChoice = 4;
  s.betChoice = 12;
  return s;
}

// Settings store an entry's position, not its text, so the order matters as much as the wording.
// With another entry put in front of "Red", a saved creature 1 would mean something else.
TEST(OptionsFormTest, ListsHoldTheirEntriesInOrder) {
  EXPECT_EQ(std::vector<std::string_view>(kPlayTimeEntries.begin(), kPlayTimeEntries.end()),
            (std::vector<std::string_view>{"1 hour", "2 hour", "4 hour", "8 hour", "16 hour",
                                           "24 hour", "Never Stop"}));
  EXPECT_EQ(std::vector<std::string_view>(kCreatureEntries.begin(), kCreatureEntries.end()),
            (std::vector<std::string_view>{"Random", "Red", "Blue", "Yellow", "Green"}));
  EXPECT_EQ(std::vector<std::string_view>(kBetEntries.begin(), kBetEntries.end()),
            (std::vector<std::string_view>{"Current", "200", "300", "400", "500", "800", "1100",
                                           "1400", "1700", "2000", "2500", "3000", "Random"}));
}

// Checks each field by itself, so a pair of swapped fields shows up here under its name. A round
// trip alone could miss it if both directions swapped them alike.
TEST(OptionsFormTest, FormShowsEverySetting) {
  const OptionsForm form = FormFromSettings(Unusual());
  EXPECT_FALSE(form.alwaysOnTop);
  EXPECT_FALSE(form.alwaysHint);
  EXPECT_TRUE(form.minimizeToTray);
  EXPECT_FALSE(form.alwaysPlayAgain);
  EXPECT_TRUE(form.playSoundOnStart);
  EXPECT_EQ(form.soundFile, "/home/me/chime.wav");
  EXPECT_FALSE(form.lowerStakes);
  EXPECT_FALSE(form.refillBucket);
  EXPECT_FALSE(form.useAll);
  EXPECT_EQ(form.speedPosition, 3);
  EXPECT_EQ(form.playTimeIndex, 6);
  EXPECT_EQ(form.creatureIndex, 4);
  EXPECT_EQ(form.betIndex, 12);
}

// Values outside a list select nothing; a speed outside 1..10 shows as 10.
TEST(OptionsFormTest, OutOfRangeValues) {
  struct Case {
    const char* name;
    // Changes one setting of the unusual set. The function below it makes the matching change to
    // the form expected, so the comparison also shows that no other field moved. Lambdas without
    // captures convert to these plain function pointers.
    void (*change)(Settings&);
    OptionsForm (*expect)(OptionsForm);
  };
  // Both sides of the limits are tried. Speeds 0 and 11 show as 10, while 1 stays 1. Play time 0
  // is the first entry and stays selected, while -1 and 7 select nothing, as the list has indexes
  // 0 to 6.
  const Case cases[] = {
      {"speed 0", [](Settings& s) { s.playSpeed = 0; },
       [](OptionsForm f) {
         f.speedPosition = 10;
         return f;
       }},
      {"speed 11", [](Settings& s) { s.playSpeed = 11; },
       [](OptionsForm f) {
         f.speedPosition = 10;
         return f;
       }},
      {"speed 1", [](Settings& s) { s.playSpeed = 1; },
       [](OptionsForm f) {
         f.speedPosition = 1;
         return f;
       }},
      {"play time 7", [](Settings& s) { s.playTime = 7; },
       [](OptionsForm f) {
         f.playTimeIndex = kNoSelection;
         return f;
       }},
      {"play time -1", [](Settings& s) { s.playTime = -1; },
       [](OptionsForm f) {
         f.playTimeIndex = kNoSelection;
         return f;
       }},
      {"play time 0", [](Settings& s) { s.playTime = 0; },
       [](OptionsForm f) {
         f.playTimeIndex = 0;
         return f;
       }},
      {"creature 5", [](Settings& s) { s.creatureChoice = 5; },
       [](OptionsForm f) {
         f.creatureIndex = kNoSelection;
         return f;
       }},
      {"bet 13", [](Settings& s) { s.betChoice = 13; },
       [](OptionsForm f) {
         f.betIndex = kNoSelection;
         return f;
       }},
      {"bet -3", [](Settings& s) { s.betChoice = -3; },
       [](OptionsForm f) {
         f.betIndex = kNoSelection;
         return f;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Settings settings = Unusual();
    c.change(settings);
    EXPECT_EQ(FormFromSettings(settings), c.expect(FormFromSettings(Unusual())));
  }
}

TEST(OptionsFormTest, SavedSettingsAreTheOnesShown) {
  // Takes the low ends: speed 1, the first play time and an empty sound file name, none of which
  // may be mistaken for a missing value and replaced by a default.
  Settings fastest;
  fastest.playSpeed = 1;
  fastest.playTime = 0;
  fastest.soundFile.clear();
  Settings odd = Unusual();
  odd.alwaysPlayAgain = true;
  odd.playTime = 3;
  odd.creatureChoice = 2;
  odd.betChoice = 5;
  struct Case {
    const char* name;
    Settings settings;
  };
  // Only values within range belong here, as others do not survive the trip: a speed of 11 is
  // shown as 10 and would be saved as 10.
  const Case cases[] = {
      {"defaults", Settings{}}, {"unusual", Unusual()}, {"fastest", fastest}, {"odd", odd}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(SettingsFromForm(FormFromSettings(c.settings)), c.settings);
  }
}

// An index outside its list is shown as no selection, so a stored play time of 7 turns into -1
// once the form is saved.
TEST(OptionsFormTest, NoSelectionSavesMinusOne) {
  OptionsForm form = DefaultForm();
  form.playTimeIndex = kNoSelection;
  form.creatureIndex = kNoSelection;
  form.betIndex = kNoSelection;
  const Settings saved = SettingsFromForm(form);
  EXPECT_EQ(saved.playTime, -1);
  EXPECT_EQ(saved.creatureChoice, -1);
  EXPECT_EQ(saved.betChoice, -1);
}

TEST(OptionsFormTest, DefaultFormHoldsTheDefaults) {
  const OptionsForm form = DefaultForm();
  EXPECT_TRUE(form.alwaysHint);
  EXPECT_FALSE(form.minimizeToTray);
  EXPECT_TRUE(form.alwaysOnTop);
  EXPECT_TRUE(form.alwaysPlayAgain);
  EXPECT_FALSE(form.playSoundOnStart);
  EXPECT_EQ(form.soundFile, "Wrenfield.wav");
  EXPECT_TRUE(form.refillBucket);
  EXPECT_TRUE(form.lowerStakes);
  EXPECT_TRUE(form.useAll);
  // Index 6 is "Never Stop", the last play time.
  EXPECT_EQ(form.playTimeIndex, 6);
  EXPECT_EQ(form.speedPosition, 10);
  EXPECT_EQ(form.creatureIndex, 0);
  EXPECT_EQ(form.betIndex, 0);
  // Ties the form's defaults to those of Settings, so changing one side alone fails here.
  EXPECT_EQ(SettingsFromForm(form), Settings{});
}

TEST(OptionsFormTest, EnablingFollowsTheTwoCheckBoxes) {
  struct Case {
    bool playSoundOnStart;
    bool alwaysPlayAgain;
    OptionsEnabling expect;
  };
  // All four combinations are listed to show that the boxes work independently: the sound controls
  // follow only the first, the play time list only the second.
  const Case cases[] = {
      {false, false, {.soundControls = false, .playTimeList = false}},
      {true, false, {.soundControls = true, .playTimeList = false}},
      {false, true, {.soundControls = false, .playTimeList = true}},
      {true, true, {.soundControls = true, .playTimeList = true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "sound " << c.playSoundOnStart << ", again " << c.alwaysPlayAgain);
    OptionsForm form = FormFromSettings(Unusual());
    form.playSoundOnStart = c.playSoundOnStart;
    form.alwaysPlayAgain = c.alwaysPlayAgain;
    EXPECT_EQ(EnablingOf(form), c.expect);
  }
}

// Only the step from on to off changes the form, and it sets the play time to index 6, "Never
// Stop". The form already holds the new state of the box, so the old one has to be passed in: with
// the box off, play time 3 stays 3 if it was off before, but would become 6 if it was on.
TEST(OptionsFormTest, SwitchingPlayAgainOffStopsTheTimeLimit) {
  struct Case {
    const char* name;
    bool wasOn;
    bool isOn;
    std::int32_t playTime;
    std::int32_t expectPlayTime;
  };
  const Case cases[] = {
      {"on to off from 2 hour", true, false, 1, 6},
      {"on to off from no selection", true, false, kNoSelection, 6},
      {"off to on keeps the choice", false, true, 1, 1},
      {"off to on keeps Never Stop", false, true, 6, 6},
      {"on stays on", true, true, 3, 3},
      {"off stays off", false, false, 3, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OptionsForm form = DefaultForm();
    form.alwaysPlayAgain = c.isOn;
    form.playTimeIndex = c.playTime;
    // Starts as a copy of the input, so apart from the play time each field has to come back
    // unchanged.
    OptionsForm expect = form;
    expect.playTimeIndex = c.expectPlayTime;
    EXPECT_EQ(AfterAlwaysPlayAgainClicked(form, c.wasOn), expect);
  }
}

// The link in the other direction: picking a play time ticks the box, which is off in the unusual
// settings. The second call starts with the box on and must change nothing.
TEST(OptionsFormTest, ChoosingAPlayTimeSwitchesPlayAgainOn) {
  OptionsForm form = FormFromSettings(Unusual());
  form.playTimeIndex = 2;
  OptionsForm expect = form;
  expect.alwaysPlayAgain = true;
  EXPECT_EQ(AfterPlayTimeChosen(form), expect);
  EXPECT_EQ(AfterPlayTimeChosen(expect), expect);
}

// The blanks around the number are fixed and the number is not padded, so the label for 10 is one
// character longer than the one for 7.
TEST(OptionsFormTest, SpeedLabel) {
  EXPECT_EQ(SpeedLabel(1), "Play Speed        1  ");
  EXPECT_EQ(SpeedLabel(7), "Play Speed        7  ");
  EXPECT_EQ(SpeedLabel(10), "Play Speed        10  ");
}

// Case and blanks count here, unlike in the INI lookups: "red" and "Red " both give no selection.
TEST(OptionsFormTest, EntryIndexReadsTheTextExactly) {
  struct Case {
    std::string_view text;
    std::int32_t expect;
  };
  const Case cases[] = {{"Random", 0},           {"Red", 1},         {"Green", 4},
                        {"red", kNoSelection},   {"", kNoSelection}, {"Red ", kNoSelection},
                        {"Purple", kNoSelection}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text));
    EXPECT_EQ(EntryIndex(kCreatureEntries, c.text), c.expect);
  }
  EXPECT_EQ(EntryIndex(kBetEntries, "Current"), 0);
  EXPECT_EQ(EntryIndex(kBetEntries, "3000"), 11);
  // "Random" is the first creature but the last bet, so an index means something only together
  // with its list.
  EXPECT_EQ(EntryIndex(kBetEntries, "Random"), 12);
  EXPECT_EQ(EntryIndex(kBetEntries, "999"), kNoSelection);
}

}  // namespace
}  // namespace kestrel
