/*
 * Builds the options window and carries values between its controls and the settings. LoadValues
 * fills the controls from the Settings object, the user or OnDefault then changes the controls
 * alone, and accept writes them through the config. The sound box governs the file row and the
 * play-again box governs the play time. Setting a check box from code does not emit clicked, so
 * code that does so must also bring the dependent controls and playAgainBefore_ up to date.
 */
#include "app/ui/ProgramOptionsDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QStyle>
#include <QVBoxLayout>

#include "app/ui/SettingsText.h"

namespace vz {
namespace {

// Used for the first caption, for the Default button and in place of a stored speed outside the
// slider's range.
constexpr int kDefaultSpeed = 2;

// The box is created without a parent; the layout is already installed on a group box, which
// thereby becomes its owner.
QCheckBox* AddCheck(QLayout* layout, const char* caption) {
  auto* box = new QCheckBox(QString::fromLatin1(caption));
  layout->addWidget(box);
  return box;
}

}  // namespace

// The settings are held by reference, whereas the config is copied into the dialog.
CProgramOptions::CProgramOptions(Settings& settings, const CConfig& config, const QIcon& browseIcon,
                                 const QIcon& testIcon, QWidget* parent)
    : QDialog(parent), settings_(settings), config_(config) {
  setWindowTitle(QStringLiteral("Program options"));
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);

  auto* general = new QGroupBox(QStringLiteral("General"));
  auto* generalLayout = new QVBoxLayout(general);
  alwaysOnTop_ = AddCheck(generalLayout, "Always on top");
  alwaysHint_ = AddCheck(generalLayout, "Always hint");
  minimizeToTray_ = AddCheck(generalLayout, "Minimize to tray");

  auto* autoPlay = new QGroupBox(QStringLiteral("Auto play"));
  auto* autoLayout = new QVBoxLayout(autoPlay);
  alwaysPlayAgain_ = AddCheck(autoLayout, "Always play again");
  auto* timeRow = new QHBoxLayout;
  auto* timeLabel = new QLabel(QStringLiteral("Play Time"));
  playTime_ = new QComboBox;
  playTime_->addItems(PlayTimes());  // in this order: the index is the setting
  timeLabel->setBuddy(playTime_);
  timeRow->addWidget(timeLabel);
  timeRow->addWidget(playTime_, 1);
  autoLayout->addLayout(timeRow);

  auto* sound = new QGroupBox(QStringLiteral("Sound"));
  auto* soundLayout = new QVBoxLayout(sound);
  playSound_ = AddCheck(soundLayout, "Play sound on startup");
  auto* fileRow = new QHBoxLayout;
  soundFile_ = new QLineEdit;
  browse_ = new QPushButton;
  test_ = new QPushButton;
  // A theme may replace either icon only through the arguments; a null one takes the style's own,
  // so the button is not left without a picture.
  browse_->setIcon(browseIcon.isNull() ? style()->standardIcon(QStyle::SP_DirOpenIcon) : browseIcon);
  test_->setIcon(testIcon.isNull() ? style()->standardIcon(QStyle::SP_MediaPlay) : testIcon);
  browse_->setIconSize({16, 16});
  test_->setIconSize({16, 16});
  browse_->setToolTip(QStringLiteral("Choose a sound file"));
  test_->setToolTip(QStringLiteral("Play the sound file"));
  // Without this a push button in a dialog becomes the default when it gets focus, and Enter would
  // press it instead of OK. Default and Cancel are treated alike below.
  browse_->setAutoDefault(false);
  test_->setAutoDefault(false);
  fileRow->addWidget(soundFile_, 1);
  fileRow->addWidget(browse_);
  fileRow->addWidget(test_);
  soundLayout->addLayout(fileRow);

  speedGroup_ = new QGroupBox(SpeedCaption(kDefaultSpeed));
  auto* speedLayout = new QHBoxLayout(speedGroup_);
  speed_ = new QSlider(Qt::Horizontal);
  // The same bounds are checked in LoadValues, so change both together. The lower end is the fast
  // one.
  speed_->setRange(1, 10);
  speed_->setTickInterval(1);
  speed_->setSingleStep(1);
  speed_->setPageStep(1);
  speed_->setTickPosition(QSlider::TicksBelow);
  speedLayout->addWidget(new QLabel(QStringLiteral("fast")));
  speedLayout->addWidget(speed_, 1);
  speedLayout->addWidget(new QLabel(QStringLiteral("slow")));

  auto* gameplay = new QGroupBox(QStringLiteral("Gameplay options"));
  auto* gameplayLayout = new QVBoxLayout(gameplay);
  remPlayed_ = AddCheck(gameplayLayout, "Remove played words from list");
  goldWordsOnly_ = AddCheck(gameplayLayout, "Play for gold words, then start new game");
  newGameVsRelist_ = AddCheck(gameplayLayout, "Start new game instead of replaying list");

  default_ = new QPushButton(QStringLiteral("Default"));
  ok_ = new QPushButton(QStringLiteral("OK"));
  cancel_ = new QPushButton(QStringLiteral("Cancel"));
  default_->setAutoDefault(false);
  cancel_->setAutoDefault(false);
  ok_->setDefault(true);
  saveError_ = new QLabel(QString::fromLatin1(kSaveErrorText));
  saveError_->setStyleSheet(QStringLiteral("color: #c00000"));
  saveError_->hide();
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(default_);
  buttons->addStretch(1);
  buttons->addWidget(saveError_);
  buttons->addWidget(ok_);
  buttons->addWidget(cancel_);

  auto* grid = new QGridLayout;
  grid->addWidget(general, 0, 0);
  grid->addWidget(autoPlay, 0, 1);
  grid->addWidget(sound, 1, 0);
  grid->addWidget(speedGroup_, 1, 1);
  grid->addWidget(gameplay, 2, 0, 1, 2);
  // Installing this layout on the dialog and adding the others to it makes the dialog the parent
  // of the group boxes and buttons created without one.
  auto* root = new QVBoxLayout(this);
  root->addLayout(grid);
  root->addLayout(buttons);

  // clang-format off
  controls_ = {{kGroupSpeed, speedGroup_},      {kPlaySpeed, speed_},
               {kAlwaysOnTop, alwaysOnTop_},    {kAlwaysHint, alwaysHint_},
               {kMinimizeToTray, minimizeToTray_}, {kAlwaysPlayAgain, alwaysPlayAgain_},
               {kPlayTime, playTime_},          {kPlaySoundOnStart, playSound_},
               {kSoundFile, soundFile_},        {kBrowse, browse_},
               {kTest, test_},                  {kRemPlayed, remPlayed_},
               {kGoldWordsOnly, goldWordsOnly_}, {kNewGameVsRelist, newGameVsRelist_},
               {kDefault, default_},            {kOk, ok_},
               {kCancel, cancel_}};
  // clang-format on

  connect(default_, &QPushButton::clicked, this, &CProgramOptions::OnDefault);
  connect(ok_, &QPushButton::clicked, this, &CProgramOptions::accept);
  connect(cancel_, &QPushButton::clicked, this, &CProgramOptions::reject);
  connect(speed_, &QSlider::valueChanged, this, &CProgramOptions::OnSliderMoved);
  // clicked reports only the user's action, unlike toggled, so filling the controls from code does
  // not run these handlers.
  connect(playSound_, &QCheckBox::clicked, this, &CProgramOptions::OnSoundClicked);
  connect(alwaysPlayAgain_, &QCheckBox::clicked, this, &CProgramOptions::OnPlayAgainClicked);
  // Only the user's choice counts, not the dialog's own selection changes.
  connect(playTime_, &QComboBox::activated, this, &CProgramOptions::OnPlayTimeSelected);
  connect(browse_, &QPushButton::clicked, this, &CProgramOptions::OnBrowse);
  connect(test_, &QPushButton::clicked, this, &CProgramOptions::OnTest);

  // Comes last because it touches nearly every control and relies on the slider's range and the
  // play time list being set.
  LoadValues();
}

// The position of a text is the value stored as PlayTime: "1 hour" is 0, "4 hour" is 2 and "Never
// Stop" is 6. Reordering or inserting entries would change the meaning of values already saved.
const QStringList& CProgramOptions::PlayTimes() {
  // clang-format off
  static const QStringList kTimes = {
      QStringLiteral("1 hour"),  QStringLiteral("2 hour"),  QStringLiteral("4 hour"),
      QStringLiteral("8 hour"),  QStringLiteral("16 hour"), QStringLiteral("24 hour"),
      QStringLiteral("Never Stop")};
  // clang-format on
  return kTimes;
}

QString CProgramOptions::SpeedCaption(int position) { return QString::asprintf("Play Speed        %d  ", position); }

// Uses find rather than indexing, so an unknown number gives null and adds no entry to the map.
QWidget* CProgramOptions::Control(int id) const {
  const auto it = controls_.find(id);
  return it == controls_.end() ? nullptr : it->second;
}

void CProgramOptions::LoadValues() {
  alwaysHint_->setChecked(settings_.AlwaysHint);
  minimizeToTray_->setChecked(settings_.MinimizeToTray);
  alwaysOnTop_->setChecked(settings_.AlwaysOnTop);
  alwaysPlayAgain_->setChecked(settings_.AlwaysPlayAgain);
  playSound_->setChecked(settings_.PlaySoundOnStart2);
  soundFile_->setText(FromSettingsText(settings_.SoundFile));
  newGameVsRelist_->setChecked(settings_.newgamevsrelist);
  goldWordsOnly_->setChecked(settings_.goldwordsonly);
  remPlayed_->setChecked(settings_.RemPlayed);
  // A value outside the list shows no selection, and OK then writes -1.
  const bool known = settings_.PlayTime >= 0 && settings_.PlayTime < PlayTimes().size();
  playTime_->setCurrentIndex(known ? settings_.PlayTime : -1);

  // Replaced before it reaches the slider, which would otherwise clamp it: a stored 11 becomes 2
  // here, not 10.
  if (settings_.PlaySpeed < 1 || settings_.PlaySpeed > 10) settings_.PlaySpeed = kDefaultSpeed;
  speed_->setValue(settings_.PlaySpeed);
  // Set explicitly because the slider emits valueChanged only when its value really changes.
  speedGroup_->setTitle(SpeedCaption(speed_->value()));

  // Matching the remembered state to the box first means ApplyPlayAgainEnabling sees no switch
  // from on to off. A stored play time of 2 with play again off therefore stays "4 hour", merely
  // disabled, instead of being reset.
  playAgainBefore_ = alwaysPlayAgain_->isChecked();
  ApplySoundEnabling();
  ApplyPlayAgainEnabling();
}

// Disabling keeps the text, and accept still writes the file name while the sound is off.
void CProgramOptions::ApplySoundEnabling() {
  const bool on = playSound_->isChecked();
  soundFile_->setEnabled(on);
  test_->setEnabled(on);
  browse_->setEnabled(on);
}

// Acts on the change as well as the state: only going from on to off resets the play time to
// kNeverStop, while a box that was already off leaves the selection alone. The remembered state is
// updated on each call, ready for the next comparison.
void CProgramOptions::ApplyPlayAgainEnabling() {
  const bool before = playAgainBefore_;
  const bool now = alwaysPlayAgain_->isChecked();
  playAgainBefore_ = now;
  playTime_->setEnabled(now);
  if (before && !now) playTime_->setCurrentIndex(Settings::kNeverStop);
}

// Changes the controls only; nothing is stored until OK, and Cancel still drops it all.
void CProgramOptions::OnDefault() {
  alwaysHint_->setChecked(true);
  minimizeToTray_->setChecked(false);
  alwaysOnTop_->setChecked(true);
  alwaysPlayAgain_->setChecked(true);
  playTime_->setCurrentIndex(Settings::kNeverStop);
  playSound_->setChecked(false);
  soundFile_->setText(QStringLiteral("Karvo.wav"));
  newGameVsRelist_->setChecked(false);
  goldWordsOnly_->setChecked(false);
  speed_->setValue(kDefaultSpeed);
  remPlayed_->setChecked(false);
  speedGroup_->setTitle(SpeedCaption(speed_->value()));
  ApplySoundEnabling();
  ApplyPlayAgainEnabling();
}

void CProgramOptions::OnSliderMoved(int position) { speedGroup_->setTitle(SpeedCaption(position)); }

void CProgramOptions::OnSoundClicked() { ApplySoundEnabling(); }

void CProgramOptions::OnPlayAgainClicked() { ApplyPlayAgainEnabling(); }

void CProgramOptions::OnPlayTimeSelected(int) {
  // Choosing any play time means playing again until it runs out.
  alwaysPlayAgain_->setChecked(true);
  // setChecked emits no clicked, so the remembered state is set by hand. Were it left false, the
  // next untick would look like no change and would not reset the play time.
  playAgainBefore_ = true;
  playTime_->setEnabled(true);
}

// Static and separate from AskForSoundFile, so the dialog's setup can be examined without running
// it.
std::unique_ptr<QFileDialog> CProgramOptions::MakeSoundFileDialog(QWidget* parent) {
  auto dialog = std::make_unique<QFileDialog>(parent);
  dialog->setAcceptMode(QFileDialog::AcceptOpen);
  // A pattern typed as the name filters the list instead of becoming the
  // chosen file.
  dialog->setFileMode(QFileDialog::ExistingFile);
  dialog->setNameFilters({QStringLiteral("Wave sounds (*.wav)"), QStringLiteral("All files (*)")});
  dialog->setDefaultSuffix(QStringLiteral("wav"));
  return dialog;
}

std::optional<QString> CProgramOptions::AskForSoundFile(QWidget* parent) {
  const std::unique_ptr<QFileDialog> dialog = MakeSoundFileDialog(parent);
  if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty()) return std::nullopt;
  return dialog->selectedFiles().first();
}

void CProgramOptions::OnBrowse() {
  if (!picker_) return;
  // A cancelled choice leaves the text as it was.
  if (const std::optional<QString> chosen = picker_(this)) soundFile_->setText(*chosen);
}

void CProgramOptions::OnTest() {
  // Plays what the box holds now, saved or not. Passing the stored value gives back its exact
  // bytes if the text is unchanged, so a name that is not UTF-8 still finds its file.
  const std::string file = ToSettingsText(soundFile_->text(), settings_.SoundFile);
  if (!file.empty() && player_) player_(file);
}

void CProgramOptions::accept() {
  const auto flag = [](const QCheckBox* box) { return box->isChecked() ? 1 : 0; };
  // The caller reloads the settings from the file after OK, so a key that
  // was not written would quietly undo the user's change: stop at the first
  // failure and stay open, saying so, until the user retries or cancels.
  const bool saved =
      config_.WriteInt("SPEED", "PlaySpeed:", speed_->value()) &&
      config_.WriteInt("GENERAL", "AlwaysHint:", flag(alwaysHint_)) &&
      config_.WriteInt("GENERAL", "MinimizeToTray:", flag(minimizeToTray_)) &&
      config_.WriteInt("GENERAL", "AlwaysOnTop:", flag(alwaysOnTop_)) &&
      config_.WriteInt("AUTO-PLAY", "AlwaysPlayAgain:", flag(alwaysPlayAgain_)) &&
      config_.WriteInt("AUTO-PLAY", "PlayTime:", playTime_->currentIndex()) &&
      config_.WriteInt("SOUND", "PlaySoundOnStart2:", flag(playSound_)) &&
      config_.WriteString("SOUND", "SoundFile:", ToSettingsText(soundFile_->text(), settings_.SoundFile)) &&
      config_.WriteInt("GAME", "newgamevsrelist", flag(newGameVsRelist_)) &&
      config_.WriteInt("GAME", "goldwordsonly", flag(goldWordsOnly_)) &&
      config_.WriteInt("AUTO-PLAY", "RemPlayed:", flag(remPlayed_));
  // Rebuilt from the constant each time, so repeated failures do not pile up in the label.
  if (!saved) saveError_->setText(QString::fromLatin1(kSaveErrorText) + QString::fromStdString(config_.WriteFailure()));
  saveError_->setVisible(!saved);
  // The window closes as accepted only after every key was written; a retry that succeeds hides
  // the earlier error first.
  if (saved) QDialog::accept();
}

// isVisibleTo ignores whether the dialog itself is on screen, so an error is also reported while
// the window is not shown.
QString CProgramOptions::SaveError() const { return saveError_->isVisibleTo(this) ? saveError_->text() : QString(); }

}  // namespace vz
