#pragma once

#include <QDialog>
#include <QIcon>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/CConfig.h"
#include "platform/Settings.h"

class QCheckBox;
class QComboBox;
class QFileDialog;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;

namespace vz {

// The modal "Program options" window: shows the in-memory settings, lets
// the user change them, and on OK writes its keys to the settings file in a
// fixed order. Cancel writes nothing. The caller reloads every setting after
// OK; the dialog itself changes no setting in memory except a PlaySpeed
// outside 1..10, which it resets to 2 as it shows it.
//
// Controls are reachable by their numbers through Control() (for tests and
// for callers that place focus).
//
// Ownership: borrows the settings (must outlive the dialog); owns its
// widgets. Threads: UI thread only. Failure: when a key cannot be written
// OK leaves the dialog open with kSaveErrorText shown (keys written before
// the failing one stay written); a sound that cannot be played plays nothing.
class CProgramOptions : public QDialog {
  Q_OBJECT

 public:
  enum Id {
    kGroupSpeed = 1001,
    kPlaySpeed = 1045,
    kAlwaysOnTop = 1043,
    kAlwaysHint = 1044,
    kMinimizeToTray = 1263,
    kAlwaysPlayAgain = 1042,
    kPlayTime = 1041,
    kPlaySoundOnStart = 1047,
    kSoundFile = 1040,
    kBrowse = 1037,
    kTest = 1036,
    kRemPlayed = 1027,
    kGoldWordsOnly = 1028,
    kNewGameVsRelist = 1029,
    kDefault = 1161,
    kOk = 1,
    kCancel = 2,
  };

  // Plays the sound-file text as typed; the caller resolves it against the
  // program's folder. Asked to return at once.
  using SoundPlayer = std::function<void(const std::string& soundFile)>;
  // Asks the user for a sound file; nullopt when cancelled.
  using FilePicker = std::function<std::optional<QString>(QWidget* parent)>;

  // `browseIcon` and `testIcon` are the two 16 x 16 button icons (134, 133);
  // null icons fall back to the style's open and play icons.
  CProgramOptions(Settings& settings, const CConfig& config, const QIcon& browseIcon = {}, const QIcon& testIcon = {},
                  QWidget* parent = nullptr);

  // Followed by the file and the reason (CConfig::WriteFailure()).
  static constexpr const char* kSaveErrorText = "Options not saved - ";

  void SetSoundPlayer(SoundPlayer player) { player_ = std::move(player); }
  void SetFilePicker(FilePicker picker) { picker_ = std::move(picker); }

  // Copies the in-memory settings into the controls.
  void LoadValues();

  QWidget* Control(int id) const;
  // The save error shown after a failed OK; empty while none is shown.
  QString SaveError() const;
  // The Browse button's file dialog, not yet shown: it accepts only a file
  // that exists, and lists wave sounds.
  static std::unique_ptr<QFileDialog> MakeSoundFileDialog(QWidget* parent);
  // The speed group's caption for a slider position.
  static QString SpeedCaption(int position);
  static const QStringList& PlayTimes();

 public slots:
  void accept() override;

 private slots:
  void OnDefault();
  void OnSliderMoved(int position);
  void OnSoundClicked();
  void OnPlayAgainClicked();
  void OnPlayTimeSelected(int index);
  void OnBrowse();
  void OnTest();

 private:
  void ApplySoundEnabling();
  void ApplyPlayAgainEnabling();
  static std::optional<QString> AskForSoundFile(QWidget* parent);

  Settings& settings_;
  CConfig config_;
  SoundPlayer player_;
  FilePicker picker_ = &CProgramOptions::AskForSoundFile;
  bool playAgainBefore_ = false;

  QCheckBox* alwaysOnTop_;
  QCheckBox* alwaysHint_;
  QCheckBox* minimizeToTray_;
  QCheckBox* alwaysPlayAgain_;
  QComboBox* playTime_;
  QCheckBox* playSound_;
  QLineEdit* soundFile_;
  QPushButton* browse_;
  QPushButton* test_;
  QSlider* speed_;
  QGroupBox* speedGroup_;
  QCheckBox* remPlayed_;
  QCheckBox* goldWordsOnly_;
  QCheckBox* newGameVsRelist_;
  QPushButton* default_;
  QPushButton* ok_;
  QPushButton* cancel_;
  QLabel* saveError_;
  std::map<int, QWidget*> controls_;
};

}  // namespace vz
