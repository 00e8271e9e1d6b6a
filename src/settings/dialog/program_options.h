#pragma once

#include <QDialog>
#include <functional>
#include <string>

#include "engine/play_state.h"
#include "settings/config.h"
#include "settings/dialog/options_form.h"
#include "settings/settings.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSlider;

namespace kestrel {

inline constexpr const char* kProgramOptionsTitle = "Program options";
// The pictures on the test and browse buttons (res/bitmaps).
inline constexpr int kTestSoundIcon = 133;
inline constexpr int kBrowseSoundIcon = 134;

// Plays the sound file setting as the user typed it (a name beside the
// program, a path below it, or a full path). Called only with a text that is
// not empty.
using SoundTester = std::function<void(const std::string& soundFile)>;

// The "Program options" dialog: edits a copy of the settings it is given and,
// on OK, writes them to the settings file. Run it modally with exec(): it
// returns QDialog::Accepted only after the file was written and the
// options-changed flag of the play state set; the caller then loads the
// settings again. Cancel, Escape and closing write nothing.
//
// When the file cannot be written the dialog says so in a message box, leaves
// the file as it was and stays open, so the user can try again or cancel.
class CProgramOptions : public QDialog {
  Q_OBJECT

 public:
  // `config` names the settings file OK writes; `playSound` serves the test
  // button (it may be empty: the button then does nothing).
  CProgramOptions(const Settings& current, PlayState& state, CConfig config, SoundTester playSound,
                  QWidget* parent = nullptr);
  ~CProgramOptions() override;

  // What the controls hold now.
  OptionsForm Form() const;

  // OK: save, set the options-changed flag, close.
  void accept() override;

 private:
  void BuildControls();
  void ShowForm(const OptionsForm& form);
  void ApplyEnabling(const OptionsForm& form);
  void ShowSpeed(int position);

  void OnPlaySoundClicked();
  void OnAlwaysPlayAgainClicked(bool checked);
  void OnPlayTimeChosen();
  void OnTestSound();
  void OnBrowseSound();
  void OnDefault();
  void ShowSaveFailure(const std::string& problem);

  PlayState& state_;
  CConfig config_;
  SoundTester playSound_;

  QCheckBox* alwaysOnTop_ = nullptr;
  QCheckBox* alwaysHint_ = nullptr;
  QCheckBox* minimizeToTray_ = nullptr;
  QCheckBox* alwaysPlayAgain_ = nullptr;
  QComboBox* playTime_ = nullptr;
  QCheckBox* playSoundOnStart_ = nullptr;
  QLineEdit* soundFile_ = nullptr;
  QPushButton* testSound_ = nullptr;
  QPushButton* browseSound_ = nullptr;
  QGroupBox* haloOptions_ = nullptr;
  QRadioButton* useAll_ = nullptr;
  QRadioButton* useThirdHalo_ = nullptr;
  QGroupBox* speedGroup_ = nullptr;
  QSlider* speed_ = nullptr;
  QComboBox* creature_ = nullptr;
  QComboBox* bet_ = nullptr;
  QCheckBox* refillBucket_ = nullptr;
  QCheckBox* lowerStakes_ = nullptr;
};

}  // namespace kestrel
