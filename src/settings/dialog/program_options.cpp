/*
 * Shows the options in a modal Qt dialog and saves them on OK. The constructor builds the widgets
 * and fills them from the current settings; from then on the widgets themselves hold the values,
 * which Form() reads out and ShowForm() writes back. The click handlers for linked controls read
 * the form, pass it through the rules in options_form and display the result. Only accept() saves
 * and raises state_.optionsChanged, so Cancel and Escape leave both the file and the flag alone.
 */
#include "settings/dialog/program_options.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QString>
#include <QStringList>
#include <QVBoxLayout>
#include <span>
#include <string_view>
#include <utility>

#include "platform/program_path.h"
#include "settings/dialog/resource_icon.h"

namespace kestrel {
namespace {

constexpr int kSoundIconPx = 16;

// The size is passed along because a string_view need not end in a null character.
QString Text(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QStringList Entries(std::span<const std::string_view> entries) {
  QStringList list;
  for (const std::string_view entry : entries) list.append(Text(entry));
  return list;
}

// The parent owns the returned widget and deletes it, as with the other helpers here. The object
// name is not visible to the user; it lets code find the widget through findChild.
QCheckBox* Check(const char* text, const char* name, QWidget* parent) {
  auto* box = new QCheckBox(QString::fromLatin1(text), parent);
  box->setObjectName(QString::fromLatin1(name));
  return box;
}

QComboBox* List(std::span<const std::string_view> entries, bool editable, const char* name,
                QWidget* parent) {
  auto* list = new QComboBox(parent);
  list->setObjectName(QString::fromLatin1(name));
  list->setEditable(editable);
  // A text typed into an editable list is never added to it: it selects the
  // entry that reads the same, or none.
  list->setInsertPolicy(QComboBox::NoInsert);
  list->addItems(Entries(entries));
  // A combo box shows ten rows by default, so the 13 bets would otherwise need scrolling.
  list->setMaxVisibleItems(static_cast<int>(entries.size()));
  return list;
}

QPushButton* IconButton(int iconNumber, const char* toolTip, const char* name, QWidget* parent) {
  auto* button = new QPushButton(parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setIcon(ResourceIcon(iconNumber));
  button->setIconSize(QSize(kSoundIconPx, kSoundIconPx));
  button->setToolTip(QString::fromLatin1(toolTip));
  // The button has no text, so a screen reader needs this name to announce it.
  button->setAccessibleName(QString::fromLatin1(toolTip));
  // Push buttons in a dialog are auto-default, and a focused one would take the Enter key from OK.
  button->setAutoDefault(false);
  return button;
}

QPushButton* Push(const char* text, const char* name, QWidget* parent) {
  auto* button = new QPushButton(QString::fromLatin1(text), parent);
  button->setObjectName(QString::fromLatin1(name));
  return button;
}

// The selected entry of a list: for an editable list the entry that reads as
// its text does, for a fixed one its current index (-1 with none).
std::int32_t SelectedEntry(const QComboBox& list, std::span<const std::string_view> entries) {
  if (!list.isEditable()) return list.currentIndex();
  // The text decides, because the current index need not follow what is being typed: "400" gives 3
  // and "450" gives kNoSelection, whatever was selected before.
  return EntryIndex(entries, list.currentText().toStdString());
}

void Select(QComboBox& list, std::int32_t index) {
  // Setting the index from code does not emit activated, so OnPlayTimeChosen does not run for it.
  list.setCurrentIndex(index);
  // An editable list shows its entry's text, or nothing without one.
  if (list.isEditable() && index == kNoSelection) list.setEditText(QString());
}

}  // namespace

CProgramOptions::CProgramOptions(const Settings& current, PlayState& state, CConfig config,
                                 SoundTester playSound, QWidget* parent)
    : QDialog(parent), state_(state), config_(std::move(config)), playSound_(std::move(playSound)) {
  setWindowTitle(QString::fromLatin1(kProgramOptionsTitle));
  // A caption and no close box: the dialog ends through its buttons or Escape.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setModal(true);
  // Has to come first: ShowForm and ApplyEnabling use the widget pointers that it sets.
  BuildControls();

  const OptionsForm form = FormFromSettings(current);
  ShowForm(form);
  // Needed here because filling the check boxes from code emits no clicked signal, so no handler
  // would bring the enabled states into line.
  ApplyEnabling(form);
}

CProgramOptions::~CProgramOptions() = default;

// Widgets and layouts are created with a parent or handed to one, so nothing here is deleted by
// hand. Creation order is also the default Tab order, so moving a block changes how the keyboard
// walks through the dialog.
void CProgramOptions::BuildControls() {
  // General
  auto* general = new QGroupBox(QStringLiteral("General"), this);
  alwaysOnTop_ = Check("Always on top", "alwaysOnTop", general);
  alwaysHint_ = Check("Always hint", "alwaysHint", general);
  minimizeToTray_ = Check("Minimize to tray", "minimizeToTray", general);
  auto* generalLayout = new QVBoxLayout(general);
  generalLayout->addWidget(alwaysOnTop_);
  generalLayout->addWidget(alwaysHint_);
  generalLayout->addWidget(minimizeToTray_);

  // Auto play
  auto* autoPlay = new QGroupBox(QStringLiteral("Auto play"), this);
  alwaysPlayAgain_ = Check("Always play again", "alwaysPlayAgain", autoPlay);
  playTime_ = List(kPlayTimeEntries, false, "playTime", autoPlay);
  auto* playTimeLabel = new QLabel(QStringLiteral("Play Time"), autoPlay);
  // Ties the label to the list, so that assistive tools can name the list by it.
  playTimeLabel->setBuddy(playTime_);
  auto* playTimeRow = new QHBoxLayout;
  playTimeRow->addWidget(playTimeLabel);
  playTimeRow->addWidget(playTime_, 1);
  auto* autoPlayLayout = new QVBoxLayout(autoPlay);
  autoPlayLayout->addWidget(alwaysPlayAgain_);
  autoPlayLayout->addLayout(playTimeRow);
  autoPlayLayout->addStretch(1);

  auto* topRow = new QHBoxLayout;
  topRow->addWidget(general, 3);
  topRow->addWidget(autoPlay, 4);

  // Sound
  auto* sound = new QGroupBox(QStringLiteral("Sound"), this);
  playSoundOnStart_ = Check("Play sound on startup", "playSoundOnStart", sound);
  soundFile_ = new QLineEdit(sound);
  soundFile_->setObjectName(QStringLiteral("soundFile"));
  soundFile_->setAccessibleName(QStringLiteral("Sound file"));
  testSound_ = IconButton(kTestSoundIcon, "Play the sound", "testSound", sound);
  browseSound_ = IconButton(kBrowseSoundIcon, "Choose a sound file", "browseSound", sound);
  auto* soundRow = new QHBoxLayout;
  soundRow->addWidget(soundFile_, 1);
  soundRow->addWidget(testSound_);
  soundRow->addWidget(browseSound_);
  auto* soundLayout = new QVBoxLayout(sound);
  soundLayout->addWidget(playSoundOnStart_);
  soundLayout->addLayout(soundRow);

  // The halo choice is kept in the settings file but no longer offered: its
  // controls exist, hidden, so the setting survives a save.
  haloOptions_ = new QGroupBox(QStringLiteral("Halo options"), this);
  haloOptions_->setObjectName(QStringLiteral("haloOptions"));
  useAll_ = new QRadioButton(QStringLiteral("use all"), haloOptions_);
  useAll_->setObjectName(QStringLiteral("useAll"));
  useThirdHalo_ =
      new QRadioButton(QStringLiteral("only use third halo (reserves 2)"), haloOptions_);
  useThirdHalo_->setObjectName(QStringLiteral("useThirdHalo"));
  auto* halo = new QButtonGroup(haloOptions_);
  halo->addButton(useAll_);
  halo->addButton(useThirdHalo_);
  auto* haloLayout = new QHBoxLayout(haloOptions_);
  haloLayout->addWidget(useAll_);
  haloLayout->addWidget(useThirdHalo_);
  // An explicit hide lasts when the dialog itself is shown, and the layout leaves no gap for a
  // hidden group.
  haloOptions_->hide();

  // Play speed
  speedGroup_ = new QGroupBox(this);
  speedGroup_->setObjectName(QStringLiteral("speedGroup"));
  speed_ = new QSlider(Qt::Horizontal, speedGroup_);
  speed_->setObjectName(QStringLiteral("speed"));
  speed_->setAccessibleName(QStringLiteral("Play Speed"));
  // The low end of the range is the fast one, matching the "fast" label on the left. The slider
  // also pulls any value outside the range back to its nearer end.
  speed_->setRange(kFastestPlaySpeed, kSlowestPlaySpeed);
  speed_->setTickPosition(QSlider::TicksBothSides);
  speed_->setTickInterval(1);
  speed_->setSingleStep(1);
  speed_->setPageStep(1);
  auto* speedLayout = new QHBoxLayout(speedGroup_);
  speedLayout->addWidget(new QLabel(QStringLiteral("fast"), speedGroup_));
  speedLayout->addWidget(speed_, 1);
  speedLayout->addWidget(new QLabel(QStringLiteral("slow"), speedGroup_));

  // Betting
  auto* betting = new QGroupBox(QStringLiteral("Betting"), this);
  // Both betting lists are editable, so a text matching no entry is possible; Form() then reports
  // kNoSelection and that is what OK saves.
  creature_ = List(kCreatureEntries, true, "creature", betting);
  bet_ = List(kBetEntries, true, "bet", betting);
  auto* creatureLabel = new QLabel(QStringLiteral("Plumkin"), betting);
  creatureLabel->setBuddy(creature_);
  auto* betLabel = new QLabel(QStringLiteral("Bet"), betting);
  betLabel->setBuddy(bet_);
  auto* bettingLayout = new QHBoxLayout(betting);
  bettingLayout->addWidget(creatureLabel);
  bettingLayout->addWidget(creature_, 3);
  bettingLayout->addSpacing(16);
  bettingLayout->addWidget(betLabel);
  bettingLayout->addWidget(bet_, 2);

  // Play options
  auto* playOptions = new QGroupBox(QStringLiteral("Play options"), this);
  refillBucket_ = Check("Refill bucket with free coins", "refillBucket", playOptions);
  lowerStakes_ = Check("Lower stakes to minimum, when out of coins", "lowerStakes", playOptions);
  auto* playOptionsLayout = new QVBoxLayout(playOptions);
  playOptionsLayout->addWidget(refillBucket_);
  playOptionsLayout->addWidget(lowerStakes_);

  // OK, Default, Cancel
  QPushButton* ok = Push("OK", "ok", this);
  // Enter presses OK. Default and Cancel give up auto-default below so that they don't take over
  // this role when focused.
  ok->setDefault(true);
  QPushButton* defaults = Push("Default", "default", this);
  defaults->setAutoDefault(false);
  QPushButton* cancel = Push("Cancel", "cancel", this);
  cancel->setAutoDefault(false);
  auto* buttonRow = new QHBoxLayout;
  // This stretch and the one at the end share the spare width and so centre the buttons.
  buttonRow->addStretch(1);
  buttonRow->addWidget(ok);
  buttonRow->addWidget(defaults);
  buttonRow->addWidget(cancel);
  buttonRow->addStretch(1);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(topRow);
  layout->addWidget(sound);
  layout->addWidget(haloOptions_);
  layout->addWidget(speedGroup_);
  layout->addWidget(betting);
  layout->addWidget(playOptions);
  layout->addSpacing(4);
  layout->addLayout(buttonRow);
  // Holds the dialog at the size its contents ask for, so the user cannot resize it.
  layout->setSizeConstraint(QLayout::SetFixedSize);

  // The clicked signal comes from the user's click and not from setChecked, so ShowForm can fill
  // the boxes without setting off these handlers.
  connect(playSoundOnStart_, &QCheckBox::clicked, this, [this] { OnPlaySoundClicked(); });
  connect(alwaysPlayAgain_, &QCheckBox::clicked, this,
          [this](bool checked) { OnAlwaysPlayAgainClicked(checked); });
  // Only the user's choice counts, not the list set from the code.
  connect(playTime_, &QComboBox::activated, this, [this] { OnPlayTimeChosen(); });
  // Unlike clicked, valueChanged also fires when code moves the slider; that does no harm, as
  // ShowSpeed only rewrites the title.
  connect(speed_, &QSlider::valueChanged, this, [this](int position) { ShowSpeed(position); });
  connect(testSound_, &QPushButton::clicked, this, [this] { OnTestSound(); });
  connect(browseSound_, &QPushButton::clicked, this, [this] { OnBrowseSound(); });
  // accept is virtual, so this reaches the override below, which saves before it closes the
  // dialog.
  connect(ok, &QPushButton::clicked, this, &CProgramOptions::accept);
  connect(defaults, &QPushButton::clicked, this, [this] { OnDefault(); });
  connect(cancel, &QPushButton::clicked, this, &CProgramOptions::reject);
}

// Reads disabled and hidden controls too, so a sound file that is greyed out, or the halo choice,
// is still part of what gets saved.
OptionsForm CProgramOptions::Form() const {
  OptionsForm form;
  form.alwaysOnTop = alwaysOnTop_->isChecked();
  form.alwaysHint = alwaysHint_->isChecked();
  form.minimizeToTray = minimizeToTray_->isChecked();
  form.alwaysPlayAgain = alwaysPlayAgain_->isChecked();
  form.playSoundOnStart = playSoundOnStart_->isChecked();
  form.soundFile = soundFile_->text().toStdString();
  form.lowerStakes = lowerStakes_->isChecked();
  form.refillBucket = refillBucket_->isChecked();
  form.useAll = useAll_->isChecked();
  form.speedPosition = speed_->value();
  form.playTimeIndex = SelectedEntry(*playTime_, kPlayTimeEntries);
  form.creatureIndex = SelectedEntry(*creature_, kCreatureEntries);
  form.betIndex = SelectedEntry(*bet_, kBetEntries);
  return form;
}

// Sets values only. What can be used depends on them, so callers follow up with ApplyEnabling.
void CProgramOptions::ShowForm(const OptionsForm& form) {
  alwaysOnTop_->setChecked(form.alwaysOnTop);
  alwaysHint_->setChecked(form.alwaysHint);
  minimizeToTray_->setChecked(form.minimizeToTray);
  alwaysPlayAgain_->setChecked(form.alwaysPlayAgain);
  playSoundOnStart_->setChecked(form.playSoundOnStart);
  soundFile_->setText(QString::fromStdString(form.soundFile));
  lowerStakes_->setChecked(form.lowerStakes);
  refillBucket_->setChecked(form.refillBucket);
  useAll_->setChecked(form.useAll);
  // The checked button of an exclusive group cannot be unchecked directly, so clearing useAll_ has
  // no effect while it is the checked one. Checking its partner here is what switches it off.
  useThirdHalo_->setChecked(!form.useAll);
  speed_->setValue(form.speedPosition);
  // setValue emits valueChanged only on a real change. A new slider already stands at 1 after
  // setRange, so opening on speed 1 would leave the group without a title if this call were
  // missing.
  ShowSpeed(speed_->value());
  Select(*playTime_, form.playTimeIndex);
  Select(*creature_, form.creatureIndex);
  Select(*bet_, form.betIndex);
}

// Disabling a control leaves its contents alone: unticking and reticking the sound box brings back
// the same file name.
void CProgramOptions::ApplyEnabling(const OptionsForm& form) {
  const OptionsEnabling enabling = EnablingOf(form);
  soundFile_->setEnabled(enabling.soundControls);
  testSound_->setEnabled(enabling.soundControls);
  browseSound_->setEnabled(enabling.soundControls);
  playTime_->setEnabled(enabling.playTimeList);
}

void CProgramOptions::ShowSpeed(int position) {
  speedGroup_->setTitle(QString::fromStdString(SpeedLabel(position)));
}

void CProgramOptions::OnPlaySoundClicked() {
  // Qt has already toggled the box when clicked arrives, so Form() sees the new state.
  ApplyEnabling(Form());
}

void CProgramOptions::OnAlwaysPlayAgainClicked(bool checked) {
  // `checked` is the state after the click, so its opposite is the state before. Unticking passes
  // wasOn = true with the form's flag now false, which sets the time to "Never Stop"; ticking
  // passes wasOn = false and keeps the selected entry.
  const OptionsForm form = AfterAlwaysPlayAgainClicked(Form(), !checked);
  Select(*playTime_, form.playTimeIndex);
  ApplyEnabling(form);
}

void CProgramOptions::OnPlayTimeChosen() {
  const OptionsForm form = AfterPlayTimeChosen(Form());
  // Does not emit clicked, so OnAlwaysPlayAgainClicked does not run and the time just chosen stays
  // selected.
  alwaysPlayAgain_->setChecked(form.alwaysPlayAgain);
  ApplyEnabling(form);
}

void CProgramOptions::OnTestSound() {
  const std::string soundFile = soundFile_->text().toStdString();
  // Plays what the box says now, saved or not. The callback is tested too, because calling an
  // empty std::function throws.
  if (!soundFile.empty() && playSound_) playSound_(soundFile);
}

void CProgramOptions::OnBrowseSound() {
  // Start where the current sound lies, when that folder exists.
  const QFileInfo current(QString::fromStdString(
      ResolveProgramPath(ProgramDirectory(), soundFile_->text().toStdString())));
  // dir() is the folder holding the file, so a missing sound file still opens its folder; only
  // when the folder itself is gone does the dialog start at home.
  const QString folder = current.dir().exists() ? current.absolutePath() : QDir::homePath();

  QFileDialog dialog(this, QStringLiteral("Choose the start-up sound"), folder,
                     QStringLiteral("Wave sounds (*.wav);;All files (*)"));
  dialog.setObjectName(QStringLiteral("soundFileDialog"));
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFile);
  // Lets the user type a name without its ending: "bell" is then taken as "bell.wav".
  dialog.setDefaultSuffix(QStringLiteral("wav"));
  if (dialog.exec() != QDialog::Accepted) return;
  const QStringList chosen = dialog.selectedFiles();
  if (chosen.isEmpty()) return;
  // Changes the edit box only; the settings get the new path when OK saves the form.
  soundFile_->setText(QFileInfo(chosen.first()).absoluteFilePath());
}

// Refills the controls, the hidden halo choice included, without saving: OK still has to confirm
// the defaults, and Cancel drops them.
void CProgramOptions::OnDefault() {
  const OptionsForm form = DefaultForm();
  ShowForm(form);
  ApplyEnabling(form);
}

// Replaces the dialog's usual OK handling so that it closes only after a successful save. On
// failure it returns early: the dialog stays open with the user's entries, and the flag is not
// raised.
void CProgramOptions::accept() {
  std::string problem;
  if (!SaveSettings(SettingsFromForm(Form()), config_, &problem)) {
    ShowSaveFailure(problem);
    return;
  }
  // Raised before the dialog closes, so whoever waited for it already finds the flag set.
  state_.optionsChanged = true;
  QDialog::accept();
}

void CProgramOptions::ShowSaveFailure(const std::string& problem) {
  QMessageBox box(QMessageBox::Warning, QString::fromLatin1(kProgramOptionsTitle),
                  QStringLiteral("Your options could not be saved."), QMessageBox::Ok, this);
  box.setObjectName(QStringLiteral("saveFailure"));
  // The reason is filled in by a single arg() call, so a percent sign within it is shown as it is
  // and not taken for another placeholder.
  box.setInformativeText(QStringLiteral("%1\n\nThe options in use have not changed. Press OK "
                                        "again once this is put right, or press Cancel to "
                                        "keep the options as they were.")
                             .arg(QString::fromStdString(problem)));
  // Blocks until the message is dismissed; accept() then returns to the open dialog.
  box.exec();
}

}  // namespace kestrel
