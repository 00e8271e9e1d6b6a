/*
 * Drives the options dialog with simulated key presses and mouse clicks, then checks what its
 * controls show, what reaches the settings file and whether state.optionsChanged is set. A test
 * opens the dialog on a Settings value through Open, acts on controls found by name through Get,
 * leaves with OK, Cancel or Escape, and reads the file back as text or through LoadSettings. The
 * temporary folder, the play state and the list of played sounds are shared by the dialogs of one
 * test, so loops that save or cancel reset the file and the flag first. A message or file picker
 * opened by a click has to be answered by a NextModal watcher that was set up before that click.
 */
#include "settings/dialog/program_options.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <csignal>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/program_path.h"
#include "settings/config.h"
#include "settings/settings.h"
#include "temp_dir.h"
#include "tests/support/qt_widgets.h"

namespace kestrel {
namespace {

using test::ReadText;
using test::TempDir;
using test::WriteText;

// Values unlike every default.
Settings Unusual() {
  // The play time stays at 6, which is also the default. Loading switches play-again back on when
  // the play time is below 6, so a smaller number here would not survive a save and load together
  // with alwaysPlayAgain = false.
  Settings s;
  s.playSpeed = 3;
  s.alwaysHint = false;
  s.minimizeToTray = true;
  s.alwaysOnTop = false;
  s.alwaysPlayAgain = false;
  s.playTime = 6;
  s.playSoundOnStart = true;
  s.soundFile = "sounds/chime.wav";
  s.refillBucket = false;
  s.lowerStakes = false;
  s.useAll = false;
  // Creature and bet are list positions counted from 0: 4 is "Green" and 12 is "Random", the last
  // entry of either list, so an off-by-one in filling or reading a list shows up.
  s.creatureChoice = 4;
  s.betChoice = 12;
  return s;
}

// What a first save of the defaults writes.
constexpr const char* kDefaultFile =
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

// A settings file of another run, with a line of its own that must survive.
constexpr const char* kUnusualFile =
    "[SPEED]\n"
    "PlaySpeed:=3\n"
    "[GENERAL]\n"
    "AlwaysHint:=0\n"
    "MinimizeToTray:=1\n"
    "AlwaysOnTop:=0\n"
    "[AUTO-PLAY]\n"
    "AlwaysPlayAgain:=0\n"
    "PlayTime:=6\n"
    "[SOUND]\n"
    "PlaySoundOnStart2:=1\n"
    "SoundFile:=sounds/chime.wav\n"
    "[GAME]\n"
    "refillbucket=0\n"
    "lowerstakes=0\n"
    "useall=0\n"
    "lines=4\n"
    "betper=12\n"
    "[NOTES]\n"
    "kept=yes\n";

// Finds a control by object name and type anywhere below the dialog. A wrong name or type throws,
// so the test fails with the name in its message instead of going on with a null pointer. The
// dialog keeps ownership, so the reference must not outlive it.
template <typename T>
T& Get(QWidget& dialog, const char* name) {
  T* child = dialog.findChild<T*>(QString::fromLatin1(name));
  if (child == nullptr) throw std::runtime_error(std::string("no control named ") + name);
  return *child;
}

// Looks for a whole line, not a fragment: the line breaks put around both texts let the first line
// match and keep "PlayTime:=1" from matching inside "PlayTime:=16". With no file the answer is
// false, and a last line without a line break does not match.
bool HasLine(const std::optional<std::string>& file, const std::string& line) {
  return file && ("\n" + *file).find("\n" + line + "\n") != std::string::npos;
}

// Gives each test a new folder, play state and sound list. The dialog writes its flag into state
// and its sound callback writes to played, so a dialog must be destroyed before the fixture; the
// tests ensure this by holding it in a local variable.
class ProgramOptionsTest : public ::testing::Test {
 protected:
  // The callback records the name it is given instead of playing a sound, which lets a test check
  // exactly what the Test button asked for.
  std::unique_ptr<CProgramOptions> Open(const Settings& settings) {
    auto dialog = std::make_unique<CProgramOptions>(
        settings, state, CConfig(path),
        [this](const std::string& soundFile) { played.push_back(soundFile); });
    // Uses show() rather than exec(), which would block here until the dialog closed. Waiting for
    // the window to be exposed makes sure that the simulated input that follows goes to a window
    // already on screen.
    dialog->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    return dialog;
  }

  // Presses a check box or radio button the way the keyboard does.
  static void Toggle(QWidget& dialog, const char* name) {
    // Space makes the button emit clicked as well as toggled. Calling setChecked() would leave out
    // clicked and would also work on a disabled button, so it could hide a broken connection.
    QTest::keyClick(&Get<QAbstractButton>(dialog, name), Qt::Key_Space);
  }
  static void Press(QWidget& dialog, const char* name) {
    // A disabled button ignores the click, which the test of the sound button relies on.
    QTest::mouseClick(&Get<QPushButton>(dialog, name), Qt::LeftButton);
  }
  // Clears the field first, so the result is exactly the given text. An empty text sends no keys
  // and simply leaves the field empty.
  static void TypeInto(QLineEdit& edit, const QString& text) {
    edit.selectAll();
    edit.del();
    QTest::keyClicks(&edit, text);
  }
  // Works for editable lists only, because lineEdit() is null for the others. Here that means
  // "creature" and "bet", but not "playTime".
  static void TypeInto(QComboBox& list, const QString& text) { TypeInto(*list.lineEdit(), text); }

  // Reads the disk anew on each call, so a test sees what a save has just done.
  std::optional<std::string> File() const { return ReadText(path); }

  // The order of these members matters: path is built from dir, and members are initialized in the
  // order they are declared.
  TempDir dir;
  std::string path = dir.File("Wrenfield.ini");
  PlayState state;
  std::vector<std::string> played;
};

// Pins down the texts, list entries and ranges on a dialog opened with the defaults. The controls
// are looked up by object name, so renaming one in the dialog breaks the tests even if its text
// stays the same.
TEST_F(ProgramOptionsTest, ShowsEveryControlWithItsText) {
  auto dialog = Open(Settings{});
  EXPECT_EQ(dialog->windowTitle(), "Program options");
  EXPECT_FALSE(dialog->windowFlags() & Qt::WindowCloseButtonHint);
  EXPECT_TRUE(dialog->isModal());

  const std::pair<const char*, const char*> checks[] = {
      {"alwaysOnTop", "Always on top"},
      {"alwaysHint", "Always hint"},
      {"minimizeToTray", "Minimize to tray"},
      {"alwaysPlayAgain", "Always play again"},
      {"playSoundOnStart", "Play sound on startup"},
      {"refillBucket", "Refill bucket with free coins"},
      {"lowerStakes", "Lower stakes to minimum, when out of coins"},
  };
  for (const auto& [name, text] : checks) {
    SCOPED_TRACE(name);
    EXPECT_EQ(Get<QCheckBox>(*dialog, name).text(), text);
    EXPECT_TRUE(Get<QCheckBox>(*dialog, name).isVisible());
  }

  // Leaves out hidden groups, so the halo group must not appear in this list. The comparison below
  // also fixes the order in which the groups are found, and the speed group carries the current
  // value, 10, in its title.
  QStringList groups;
  for (const QGroupBox* group : dialog->findChildren<QGroupBox*>()) {
    if (group->isVisible()) groups.append(group->title());
  }
  EXPECT_EQ(groups, (QStringList{"General", "Auto play", "Sound", "Play Speed        10  ",
                                 "Betting", "Play options"}));
  // Labels are only checked for presence, so further labels or another order do not fail the test.
  QStringList labels;
  for (const QLabel* label : dialog->findChildren<QLabel*>()) labels.append(label->text());
  for (const char* text : {"Play Time", "fast", "slow", "Plumkin", "Bet"}) {
    EXPECT_TRUE(labels.contains(QString::fromLatin1(text))) << text;
  }

  // Lists the entries in order, because their positions are what the file stores: "Never Stop" is
  // 6, "Green" is 4 and "2500" is 10. Inserting an entry in the middle would change the meaning of
  // files already saved.
  const auto entries = [&](const char* name) {
    QStringList list;
    const QComboBox& box = Get<QComboBox>(*dialog, name);
    for (int i = 0; i < box.count(); ++i) list.append(box.itemText(i));
    return list;
  };
  EXPECT_EQ(entries("playTime"), (QStringList{"1 hour", "2 hour", "4 hour", "8 hour", "16 hour",
                                              "24 hour", "Never Stop"}));
  EXPECT_EQ(entries("creature"), (QStringList{"Random", "Red", "Blue", "Yellow", "Green"}));
  EXPECT_EQ(entries("bet"), (QStringList{"Current", "200", "300", "400", "500", "800", "1100",
                                         "1400", "1700", "2000", "2500", "3000", "Random"}));
  // Only the creature and bet lists accept typed text, so only they can hold a text that matches
  // no entry.
  EXPECT_FALSE(Get<QComboBox>(*dialog, "playTime").isEditable());
  EXPECT_TRUE(Get<QComboBox>(*dialog, "creature").isEditable());
  EXPECT_TRUE(Get<QComboBox>(*dialog, "bet").isEditable());

  // The slider's range equals the range of play speeds that loading accepts, 1 to 10.
  const QSlider& speed = Get<QSlider>(*dialog, "speed");
  EXPECT_EQ(speed.minimum(), 1);
  EXPECT_EQ(speed.maximum(), 10);
  EXPECT_EQ(speed.tickInterval(), 1);
  EXPECT_EQ(speed.tickPosition(), QSlider::TicksBothSides);

  EXPECT_FALSE(Get<QPushButton>(*dialog, "testSound").icon().isNull());
  EXPECT_FALSE(Get<QPushButton>(*dialog, "browseSound").icon().isNull());
  EXPECT_EQ(Get<QPushButton>(*dialog, "ok").text(), "OK");
  EXPECT_TRUE(Get<QPushButton>(*dialog, "ok").isDefault());
  EXPECT_EQ(Get<QPushButton>(*dialog, "default").text(), "Default");
  EXPECT_EQ(Get<QPushButton>(*dialog, "cancel").text(), "Cancel");

  // The halo choice is kept but not shown.
  EXPECT_FALSE(Get<QGroupBox>(*dialog, "haloOptions").isVisible());
  EXPECT_EQ(Get<QGroupBox>(*dialog, "haloOptions").title(), "Halo options");
  EXPECT_EQ(Get<QRadioButton>(*dialog, "useAll").text(), "use all");
  EXPECT_EQ(Get<QRadioButton>(*dialog, "useThirdHalo").text(), "only use third halo (reserves 2)");
}

// Checks the way from Settings to the controls. Apart from the play time, the values differ from
// the defaults, so a control that was never filled in shows the wrong state.
TEST_F(ProgramOptionsTest, OpensOnTheSettingsGiven) {
  auto dialog = Open(Unusual());
  EXPECT_FALSE(Get<QCheckBox>(*dialog, "alwaysOnTop").isChecked());
  EXPECT_FALSE(Get<QCheckBox>(*dialog, "alwaysHint").isChecked());
  EXPECT_TRUE(Get<QCheckBox>(*dialog, "minimizeToTray").isChecked());
  EXPECT_FALSE(Get<QCheckBox>(*dialog, "alwaysPlayAgain").isChecked());
  EXPECT_TRUE(Get<QCheckBox>(*dialog, "playSoundOnStart").isChecked());
  EXPECT_FALSE(Get<QCheckBox>(*dialog, "refillBucket").isChecked());
  EXPECT_FALSE(Get<QCheckBox>(*dialog, "lowerStakes").isChecked());
  EXPECT_EQ(Get<QLineEdit>(*dialog, "soundFile").text(), "sounds/chime.wav");
  EXPECT_EQ(Get<QSlider>(*dialog, "speed").value(), 3);
  EXPECT_EQ(Get<QGroupBox>(*dialog, "speedGroup").title(), "Play Speed        3  ");
  EXPECT_EQ(Get<QComboBox>(*dialog, "playTime").currentText(), "Never Stop");
  EXPECT_EQ(Get<QComboBox>(*dialog, "creature").currentText(), "Green");
  EXPECT_EQ(Get<QComboBox>(*dialog, "bet").currentText(), "Random");
  EXPECT_FALSE(Get<QRadioButton>(*dialog, "useAll").isChecked());
  EXPECT_TRUE(Get<QRadioButton>(*dialog, "useThirdHalo").isChecked());
  // Compares the dialog's whole form in one step, which also covers a value that has no check of
  // its own above.
  EXPECT_EQ(dialog->Form(), FormFromSettings(Unusual()));
}

// Goes through the four combinations of the two check boxes with a new dialog for each, so the
// enabled state comes from opening alone and not from an earlier toggle. Crossing them shows that
// neither box switches the other's controls.
TEST_F(ProgramOptionsTest, ControlsStartEnabledAsTheirCheckBoxesSay) {
  for (const bool sound : {false, true}) {
    for (const bool again : {false, true}) {
      SCOPED_TRACE(testing::Message() << "sound " << sound << ", again " << again);
      Settings settings;
      settings.playSoundOnStart = sound;
      settings.alwaysPlayAgain = again;
      auto dialog = Open(settings);
      EXPECT_EQ(Get<QLineEdit>(*dialog, "soundFile").isEnabled(), sound);
      EXPECT_EQ(Get<QPushButton>(*dialog, "testSound").isEnabled(), sound);
      EXPECT_EQ(Get<QPushButton>(*dialog, "browseSound").isEnabled(), sound);
      EXPECT_EQ(Get<QComboBox>(*dialog, "playTime").isEnabled(), again);
    }
  }
}

// The defaults have the sound off, so the first toggle enables the three controls and the second
// disables them again.
TEST_F(ProgramOptionsTest, PlaySoundCheckBoxSwitchesTheSoundControls) {
  auto dialog = Open(Settings{});
  Toggle(*dialog, "playSoundOnStart");
  EXPECT_TRUE(Get<QLineEdit>(*dialog, "soundFile").isEnabled());
  EXPECT_TRUE(Get<QPushButton>(*dialog, "testSound").isEnabled());
  EXPECT_TRUE(Get<QPushButton>(*dialog, "browseSound").isEnabled());
  Toggle(*dialog, "playSoundOnStart");
  EXPECT_FALSE(Get<QLineEdit>(*dialog, "soundFile").isEnabled());
  EXPECT_FALSE(Get<QPushButton>(*dialog, "testSound").isEnabled());
  EXPECT_FALSE(Get<QPushButton>(*dialog, "browseSound").isEnabled());
}

// Switching "Always play again" on enables the list and keeps its choice.
TEST_F(ProgramOptionsTest, PlayAgainOnKeepsThePlayTime) {
  // Two play times are needed: with 6 alone, a handler that jumped to "Never Stop" would pass
  // unnoticed. With 2 the list has to stay on "4 hour".
  for (const std::int32_t playTime : {6, 2}) {
    SCOPED_TRACE(playTime);
    Settings settings;
    settings.alwaysPlayAgain = false;
    settings.playTime = playTime;
    auto dialog = Open(settings);
    QComboBox& list = Get<QComboBox>(*dialog, "playTime");
    EXPECT_FALSE(list.isEnabled());
    Toggle(*dialog, "alwaysPlayAgain");
    EXPECT_TRUE(list.isEnabled());
    EXPECT_EQ(list.currentIndex(), playTime);
  }
}

// Play-again off must not be saved with a play time below 6, because the next load would switch it
// on again. The dialog keeps to this by moving the list: it opens on 1, "2 hour", and after the
// toggle stands on 6, so the file gets 0 and 6.
TEST_F(ProgramOptionsTest, PlayAgainOffJumpsToNeverStop) {
  Settings settings;
  settings.playTime = 1;
  auto dialog = Open(settings);
  QComboBox& list = Get<QComboBox>(*dialog, "playTime");
  EXPECT_EQ(list.currentText(), "2 hour");
  Toggle(*dialog, "alwaysPlayAgain");
  EXPECT_EQ(list.currentText(), "Never Stop");
  EXPECT_FALSE(list.isEnabled());
  Press(*dialog, "ok");
  EXPECT_EQ(dialog->result(), QDialog::Accepted);
  EXPECT_TRUE(HasLine(File(), "AlwaysPlayAgain:=0"));
  EXPECT_TRUE(HasLine(File(), "PlayTime:=6"));
}

TEST_F(ProgramOptionsTest, ChoosingAPlayTimeIsSaved) {
  auto dialog = Open(Settings{});
  QComboBox& list = Get<QComboBox>(*dialog, "playTime");
  // The list opens on position 6. Home goes to 0 and Down to 1, so the result does not depend on
  // where the list started.
  QTest::keyClick(&list, Qt::Key_Home);
  QTest::keyClick(&list, Qt::Key_Down);
  EXPECT_EQ(list.currentText(), "2 hour");
  EXPECT_TRUE(Get<QCheckBox>(*dialog, "alwaysPlayAgain").isChecked());
  Press(*dialog, "ok");
  EXPECT_TRUE(HasLine(File(), "PlayTime:=1"));
  EXPECT_TRUE(HasLine(File(), "AlwaysPlayAgain:=1"));
}

// Home moves the slider to its minimum, 1. That is the smallest speed a load keeps, since 0 would
// come back as 10, so the value is followed through the file and back.
TEST_F(ProgramOptionsTest, SliderAtTheLeftEndIsTheFastestPace) {
  auto dialog = Open(Settings{});
  QTest::keyClick(&Get<QSlider>(*dialog, "speed"), Qt::Key_Home);
  EXPECT_EQ(Get<QGroupBox>(*dialog, "speedGroup").title(), "Play Speed        1  ");
  Press(*dialog, "ok");
  EXPECT_TRUE(HasLine(File(), "PlaySpeed:=1"));
  Settings loaded;
  LoadSettings(loaded, CConfig(path));
  EXPECT_EQ(loaded.playSpeed, 1);
}

// Checks that the number in the group title is updated on each step, from 10 to 9 to 8, and at the
// jump back to the end.
TEST_F(ProgramOptionsTest, SpeedLabelFollowsTheSlider) {
  auto dialog = Open(Settings{});
  QSlider& speed = Get<QSlider>(*dialog, "speed");
  QTest::keyClick(&speed, Qt::Key_Left);
  EXPECT_EQ(Get<QGroupBox>(*dialog, "speedGroup").title(), "Play Speed        9  ");
  QTest::keyClick(&speed, Qt::Key_Left);
  EXPECT_EQ(Get<QGroupBox>(*dialog, "speedGroup").title(), "Play Speed        8  ");
  QTest::keyClick(&speed, Qt::Key_End);
  EXPECT_EQ(Get<QGroupBox>(*dialog, "speedGroup").title(), "Play Speed        10  ");
}

// Default changes the controls only; Cancel (or Escape) then writes nothing.
TEST_F(ProgramOptionsTest, DefaultThenCancelWritesNothing) {
  struct Case {
    const char* name;
    bool fileExists;
    bool escape;
  };
  const Case cases[] = {{"cancel, file", true, false},
                        {"escape, file", true, true},
                        {"cancel, no file", false, false},
                        {"escape, no file", false, true}};
  // The folder and the state outlast one round, so the file is removed, or written anew, and the
  // flag cleared before the next dialog opens. Removing a file that is not there is no error.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(path);
    if (c.fileExists) WriteText(path, kUnusualFile);
    state.optionsChanged = false;
    auto dialog = Open(Unusual());
    Press(*dialog, "default");
    // Shows that Default took effect in the controls; otherwise an unchanged file would prove
    // nothing about cancelling afterwards.
    EXPECT_EQ(dialog->Form(), DefaultForm());
    if (c.escape) {
      QTest::keyClick(dialog.get(), Qt::Key_Escape);
    } else {
      Press(*dialog, "cancel");
    }
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    EXPECT_FALSE(dialog->isVisible());
    if (c.fileExists) {
      EXPECT_EQ(File(), kUnusualFile);
    } else {
      EXPECT_FALSE(std::filesystem::exists(path));
    }
    // Counts the folder's entries, so a leftover temporary file fails the test just as a new
    // settings file would.
    EXPECT_EQ(dir.Entries().size(), c.fileExists ? 1u : 0u);
    EXPECT_FALSE(state.optionsChanged);
  }
}

// Starts from the unusual values, so apart from the play time, which is 6 in both, the checked
// controls have to move to pass.
TEST_F(ProgramOptionsTest, DefaultShowsTheDefaults) {
  auto dialog = Open(Unusual());
  Press(*dialog, "default");
  EXPECT_TRUE(Get<QCheckBox>(*dialog, "alwaysOnTop").isChecked());
  EXPECT_TRUE(Get<QCheckBox>(*dialog, "alwaysHint").isChecked());
  EXPECT_FALSE(Get<QCheckBox>(*dialog, "minimizeToTray").isChecked());
  EXPECT_TRUE(Get<QCheckBox>(*dialog, "alwaysPlayAgain").isChecked());
  EXPECT_FALSE(Get<QCheckBox>(*dialog, "playSoundOnStart").isChecked());
  EXPECT_EQ(Get<QLineEdit>(*dialog, "soundFile").text(), "Wrenfield.wav");
  EXPECT_TRUE(Get<QCheckBox>(*dialog, "refillBucket").isChecked());
  EXPECT_TRUE(Get<QCheckBox>(*dialog, "lowerStakes").isChecked());
  EXPECT_EQ(Get<QComboBox>(*dialog, "playTime").currentText(), "Never Stop");
  EXPECT_EQ(Get<QSlider>(*dialog, "speed").value(), 10);
  EXPECT_EQ(Get<QGroupBox>(*dialog, "speedGroup").title(), "Play Speed        10  ");
  EXPECT_EQ(Get<QComboBox>(*dialog, "creature").currentText(), "Random");
  EXPECT_EQ(Get<QComboBox>(*dialog, "bet").currentText(), "Current");
  EXPECT_TRUE(Get<QRadioButton>(*dialog, "useAll").isChecked());
  EXPECT_FALSE(Get<QRadioButton>(*dialog, "useThirdHalo").isChecked());
  // Enabling follows the new values.
  EXPECT_FALSE(Get<QLineEdit>(*dialog, "soundFile").isEnabled());
  EXPECT_TRUE(Get<QComboBox>(*dialog, "playTime").isEnabled());
}

// Without a file the result is compared byte for byte. With an existing file it is compared by
// loading, because the file also keeps its own [NOTES] section.
TEST_F(ProgramOptionsTest, DefaultThenOkWritesTheDefaults) {
  {
    SCOPED_TRACE("no file");
    auto dialog = Open(Unusual());
    Press(*dialog, "default");
    Press(*dialog, "ok");
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(File(), kDefaultFile);
    EXPECT_TRUE(state.optionsChanged);
  }
  {
    SCOPED_TRACE("a file of unusual settings");
    WriteText(path, kUnusualFile);
    state.optionsChanged = false;
    auto dialog = Open(Unusual());
    Press(*dialog, "default");
    Press(*dialog, "ok");
    // Starts from the unusual values, so a key the load skipped would leave a difference from the
    // defaults.
    Settings loaded = Unusual();
    LoadSettings(loaded, CConfig(path));
    EXPECT_EQ(loaded, Settings{});
    EXPECT_TRUE(HasLine(File(), "useall=1"));
    EXPECT_TRUE(HasLine(File(), "kept=yes"));
    EXPECT_TRUE(state.optionsChanged);
  }
}

// Each control reaches its key in the file.
TEST_F(ProgramOptionsTest, WhatTheUserChangesIsSaved) {
  struct Case {
    const char* name;
    std::function<void(CProgramOptions&)> act;
    const char* line;
  };
  // Lists are saved as positions. Typed text that equals an entry gives that entry's position,
  // "Yellow" 3 and "2500" 10, while text that matches none, such as "999" or "Purple", gives -1. A
  // later load turns -1 for creature or bet into 0, so such text does not come back.
  const Case cases[] = {
      {"always on top", [](CProgramOptions& d) { Toggle(d, "alwaysOnTop"); }, "AlwaysOnTop:=0"},
      {"always hint", [](CProgramOptions& d) { Toggle(d, "alwaysHint"); }, "AlwaysHint:=0"},
      {"minimize to tray", [](CProgramOptions& d) { Toggle(d, "minimizeToTray"); },
       "MinimizeToTray:=1"},
      {"play sound", [](CProgramOptions& d) { Toggle(d, "playSoundOnStart"); },
       "PlaySoundOnStart2:=1"},
      {"refill bucket", [](CProgramOptions& d) { Toggle(d, "refillBucket"); }, "refillbucket=0"},
      {"lower stakes", [](CProgramOptions& d) { Toggle(d, "lowerStakes"); }, "lowerstakes=0"},
      {"sound file",
       [](CProgramOptions& d) {
         // The sound field is disabled by default, and it has to be enabled before it takes typed
         // text.
         Toggle(d, "playSoundOnStart");
         TypeInto(Get<QLineEdit>(d, "soundFile"), QStringLiteral("my sounds/chime.wav"));
       },
       "SoundFile:=my sounds/chime.wav"},
      {"creature typed",
       [](CProgramOptions& d) { TypeInto(Get<QComboBox>(d, "creature"), "Yellow"); }, "lines=3"},
      {"creature by keyboard",
       [](CProgramOptions& d) {
         // Two steps down from "Random" at position 0 lead to "Blue" at position 2.
         QTest::keyClick(&Get<QComboBox>(d, "creature"), Qt::Key_Down);
         QTest::keyClick(&Get<QComboBox>(d, "creature"), Qt::Key_Down);
       },
       "lines=2"},
      {"bet typed", [](CProgramOptions& d) { TypeInto(Get<QComboBox>(d, "bet"), "2500"); },
       "betper=10"},
      {"bet of the user's own",
       [](CProgramOptions& d) { TypeInto(Get<QComboBox>(d, "bet"), "999"); }, "betper=-1"},
      {"creature of the user's own",
       [](CProgramOptions& d) { TypeInto(Get<QComboBox>(d, "creature"), "Purple"); }, "lines=-1"},
      {"bet random by keyboard",
       [](CProgramOptions& d) {
         // The bet list has 13 entries, so 12 steps reach the last one at position 12. The
         // thirteenth checks that the choice stops there and does not wrap round to the first.
         for (int i = 0; i < 13; ++i) QTest::keyClick(&Get<QComboBox>(d, "bet"), Qt::Key_Down);
       },
       "betper=12"},
      {"speed",
       [](CProgramOptions& d) { QTest::keyClick(&Get<QSlider>(d, "speed"), Qt::Key_Left); },
       "PlaySpeed:=9"},
  };
  // Each case gets a new dialog on the defaults and no file, so the expected line can only come
  // from that case's own change.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(path);
    state.optionsChanged = false;
    auto dialog = Open(Settings{});
    c.act(*dialog);
    Press(*dialog, "ok");
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_TRUE(HasLine(File(), c.line)) << File().value_or("(no file)");
    EXPECT_TRUE(state.optionsChanged);
  }
}

// Every value, the hidden halo choice too, comes back unchanged after OK.
TEST_F(ProgramOptionsTest, OkKeepsWhatWasNotTouched) {
  WriteText(path, kUnusualFile);
  auto dialog = Open(Unusual());
  Press(*dialog, "ok");
  EXPECT_EQ(File(), kUnusualFile);
  Settings loaded;
  LoadSettings(loaded, CConfig(path));
  EXPECT_EQ(loaded, Unusual());
}

// Covers settings that did not come through a load, which would have replaced the speed and the
// creature. Speed 0 is shown as 10. Play time 9 and creature 7 lie past the ends of their lists,
// so nothing is chosen, and both are saved as -1.
TEST_F(ProgramOptionsTest, ValuesOutsideTheListsOnOpen) {
  Settings settings;
  settings.playSpeed = 0;
  settings.playTime = 9;
  settings.creatureChoice = 7;
  auto dialog = Open(settings);
  EXPECT_EQ(Get<QSlider>(*dialog, "speed").value(), 10);
  EXPECT_EQ(Get<QGroupBox>(*dialog, "speedGroup").title(), "Play Speed        10  ");
  EXPECT_EQ(Get<QComboBox>(*dialog, "playTime").currentIndex(), -1);
  EXPECT_EQ(Get<QComboBox>(*dialog, "creature").currentText(), "");
  Press(*dialog, "ok");
  EXPECT_TRUE(HasLine(File(), "PlaySpeed:=10"));
  EXPECT_TRUE(HasLine(File(), "PlayTime:=-1"));
  EXPECT_TRUE(HasLine(File(), "lines=-1"));
}

// Changes a control before cancelling, so there is something that could have been written by
// mistake.
TEST_F(ProgramOptionsTest, CancelDoesNotSetTheOptionsChangedFlag) {
  auto dialog = Open(Settings{});
  Toggle(*dialog, "alwaysOnTop");
  Press(*dialog, "cancel");
  EXPECT_FALSE(state.optionsChanged);
  EXPECT_FALSE(std::filesystem::exists(path));
}

// What a failed save showed, and how the dialog stood afterwards.
struct FailedSave {
  bool messageShown = false;
  QString text;
  QString details;
};

// Presses OK, copies the texts of the error message and closes it. The texts are copied because
// the message box may be gone by the time the click returns.
FailedSave PressOkAndReadTheMessage(CProgramOptions& dialog) {
  FailedSave seen;
  // Must exist before the click: a modal message keeps the click from returning until something
  // closes it. A modal window of another kind is closed too, so the test fails on messageShown
  // instead of hanging.
  test::NextModal watcher(&dialog, [&](QWidget* modal) {
    auto* box = qobject_cast<QMessageBox*>(modal);
    if (box == nullptr) {
      modal->close();
      return;
    }
    seen.messageShown = true;
    seen.text = box->text();
    seen.details = box->informativeText();
    box->button(QMessageBox::Ok)->click();
  });
  QTest::mouseClick(&Get<QPushButton>(dialog, "ok"), Qt::LeftButton);
  return seen;
}

// The message has to name the file and say that it was left as it was; the callers check
// separately that this is true.
void ExpectFailureShown(const FailedSave& seen, const std::string& path) {
  EXPECT_TRUE(seen.messageShown);
  EXPECT_EQ(seen.text, "Your options could not be saved.");
  EXPECT_TRUE(seen.details.contains(QString::fromStdString(path))) << seen.details.toStdString();
  EXPECT_TRUE(seen.details.contains("left as it was")) << seen.details.toStdString();
}

// The file size limit stands in for a full disk; it stops root as well.
TEST_F(ProgramOptionsTest, FailedSaveIsShownAndKeepsTheOldFile) {
  // The old file is written before the limit is lowered, since the limit holds for the whole
  // process and would stop this write too.
  WriteText(path, kUnusualFile);
  auto dialog = Open(Unusual());
  Press(*dialog, "default");

  rlimit oldLimit{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &oldLimit), 0);
  rlimit smallLimit = oldLimit;
  // Only the soft limit is lowered, so the process may raise it again without special rights. At
  // 16 bytes, a write of the settings file cannot be completed.
  smallLimit.rlim_cur = 16;
  // Going over the limit raises SIGXFSZ, which ends the process by default. With the signal
  // ignored, the write fails with an error that the save can report.
  const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &smallLimit), 0);
  const FailedSave seen = PressOkAndReadTheMessage(*dialog);
  // Restored before the checks, so that writes the test program makes later on do not run into the
  // limit.
  setrlimit(RLIMIT_FSIZE, &oldLimit);
  std::signal(SIGXFSZ, oldHandler);

  ExpectFailureShown(seen, path);
  EXPECT_EQ(File(), kUnusualFile);
  // Only the old file may be left: a half-written temporary file would appear here.
  EXPECT_EQ(dir.Entries(), std::vector<std::string>{"Wrenfield.ini"});
  EXPECT_FALSE(state.optionsChanged);
  // The dialog stays open with the user's choices, to try again or cancel.
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_EQ(dialog->Form(), DefaultForm());
  Press(*dialog, "cancel");
  EXPECT_EQ(dialog->result(), QDialog::Rejected);
  EXPECT_EQ(File(), kUnusualFile);

  // Once the disk has room again, OK saves.
  auto again = Open(Unusual());
  Press(*again, "default");
  Press(*again, "ok");
  EXPECT_EQ(again->result(), QDialog::Accepted);
  EXPECT_TRUE(HasLine(File(), "useall=1"));
}

TEST_F(ProgramOptionsTest, FailedSaveInAReadOnlyFolder) {
  if (geteuid() == 0) GTEST_SKIP() << "permission bits do not stop root";
  WriteText(path, kUnusualFile);
  // Takes away the right to create or rename entries in the folder, while the old file itself
  // stays writable. The expected failure shows that a save needs the folder too.
  ASSERT_EQ(chmod(dir.Path().c_str(), 0555), 0);
  auto dialog = Open(Unusual());
  Press(*dialog, "default");
  const FailedSave seen = PressOkAndReadTheMessage(*dialog);
  // Comes before the checks, so that the temporary folder can be emptied at the end whatever they
  // find.
  chmod(dir.Path().c_str(), 0755);
  ExpectFailureShown(seen, path);
  EXPECT_EQ(File(), kUnusualFile);
  EXPECT_FALSE(state.optionsChanged);
  EXPECT_TRUE(dialog->isVisible());
}

TEST_F(ProgramOptionsTest, OversizedFileIsNamedAndKept) {
  // One byte over the limit is enough for the save to be refused. The dialog gets its values from
  // Unusual(), not from this file, so the refusal comes from pressing OK.
  const std::string huge = std::string(kMaxIniFileBytes + 1, '\n');
  WriteText(path, huge);
  auto dialog = Open(Unusual());
  const FailedSave seen = PressOkAndReadTheMessage(*dialog);
  EXPECT_TRUE(seen.messageShown);
  EXPECT_EQ(seen.text, "Your options could not be saved.");
  const std::string details = seen.details.toStdString();
  EXPECT_NE(details.find(path + " is larger than 1 MiB"), std::string::npos) << details;
  EXPECT_EQ(File(), huge);
  EXPECT_FALSE(state.optionsChanged);
  EXPECT_TRUE(dialog->isVisible());
}

// The name must arrive as typed, still relative. An empty name must not reach the callback, so the
// count stays at 1.
TEST_F(ProgramOptionsTest, TestButtonPlaysTheNameAsTyped) {
  auto dialog = Open(Settings{});
  Toggle(*dialog, "playSoundOnStart");
  QLineEdit& edit = Get<QLineEdit>(*dialog, "soundFile");
  TypeInto(edit, QStringLiteral("sounds/chime.wav"));
  Press(*dialog, "testSound");
  EXPECT_EQ(played, std::vector<std::string>{"sounds/chime.wav"});
  TypeInto(edit, QString());
  Press(*dialog, "testSound");
  EXPECT_EQ(played.size(), 1u);
  // Switched off, the button cannot be pressed.
  TypeInto(edit, QStringLiteral("chime.wav"));
  Toggle(*dialog, "playSoundOnStart");
  Press(*dialog, "testSound");
  EXPECT_EQ(played.size(), 1u);
}

TEST_F(ProgramOptionsTest, BrowseStoresTheFullPath) {
  // The file has to exist on disk for the file picker to select it; its content does not matter
  // here.
  std::filesystem::create_directories(dir.File("sounds"));
  const std::string chosen = dir.File("sounds/chime.wav");
  WriteText(chosen, "RIFF");
  Settings settings;
  settings.playSoundOnStart = true;
  auto dialog = Open(settings);

  bool dialogSeen = false;
  {
    test::NextModal watcher(dialog.get(), [&](QWidget* modal) {
      auto* files = qobject_cast<QFileDialog*>(modal);
      if (files == nullptr) {
        modal->close();
        return;
      }
      dialogSeen = true;
      files->selectFile(QString::fromStdString(chosen));
      // QFileDialog makes accept() protected, while it is public in QDialog. The call is virtual,
      // so the file dialog's own version still runs.
      static_cast<QDialog*>(files)->accept();  // as its Open button does
    });
    Press(*dialog, "browseSound");
  }
  EXPECT_TRUE(dialogSeen);
  EXPECT_EQ(Get<QLineEdit>(*dialog, "soundFile").text().toStdString(), chosen);

  Press(*dialog, "ok");
  EXPECT_TRUE(HasLine(File(), "SoundFile:=" + chosen));
  Settings loaded;
  LoadSettings(loaded, CConfig(path));
  // A full path has to come through ResolveProgramPath unchanged instead of being joined to the
  // program's folder.
  EXPECT_EQ(ResolveProgramPath(ProgramDirectory(), loaded.soundFile), chosen);
}

TEST_F(ProgramOptionsTest, BrowseCancelledKeepsTheSoundFile) {
  Settings settings;
  settings.playSoundOnStart = true;
  settings.soundFile = "mine.wav";
  auto dialog = Open(settings);
  // Closing the picker counts as cancelling it. Seen() below proves that it did open; without
  // that, a button that does nothing would pass.
  test::NextModal watcher(dialog.get(), [](QWidget* modal) { modal->close(); });
  Press(*dialog, "browseSound");
  EXPECT_TRUE(watcher.Seen());
  EXPECT_EQ(Get<QLineEdit>(*dialog, "soundFile").text(), "mine.wav");
}

// Pictures of the dialog for a person to look at.
TEST_F(ProgramOptionsTest, RendersForALook) {
  std::filesystem::create_directories(KESTREL_SCREENSHOT_DIR);
  auto dialog = Open(Settings{});
  const QImage defaults = dialog->grab().toImage();
  EXPECT_TRUE(defaults.save(KESTREL_SCREENSHOT_DIR "/program_options.png"));
  auto unusual = Open(Unusual());
  EXPECT_TRUE(
      unusual->grab().toImage().save(KESTREL_SCREENSHOT_DIR "/program_options_unusual.png"));
  // Both pictures must have the same size, so the values shown do not stretch or shrink the
  // dialog.
  EXPECT_EQ(defaults.size(), unusual->grab().toImage().size());
}

}  // namespace
}  // namespace kestrel
