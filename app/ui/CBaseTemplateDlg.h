#pragma once

#include <QIcon>
#include <QString>
#include <QUrl>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>

#include "app/BotCycle.h"
#include "app/CycleHost.h"
#include "app/RunOptions.h"
#include "app/ui/CSkinDialog.h"
#include "app/ui/DialogGame.h"
#include "app/ui/StartupSound.h"
#include "engine/DictionaryStore.h"
#include "engine/Engine.h"
#include "platform/CConfig.h"
#include "platform/Settings.h"

class QMenu;
class QPushButton;
class QSystemTrayIcon;
class QTimer;

namespace vz {

class ZindyDisplay;
class contextList;

// How the main window starts. The defaults are the program's own; tests
// point the settings file elsewhere and pretend a screen resolution.
struct DialogOptions {
  RunOptions run;
  // The program's own settings file (CConfig()) when empty.
  std::filesystem::path settingsFile;
  Settings* settings = &ProgramSettings();
  // The screen's horizontal plus vertical pixels per inch; read from the
  // screen when not given.
  std::optional<int> dpiSum;
  bool playStartupSound = true;
};

// The main window: skin, display, word list, the four big buttons, the
// order buttons, menus and the tray icon, with the bot cycle and the word
// engine behind them. It is the cycle's host (numbered QTimers, panes,
// display) and its word list is the engine's.
//
// Ownership: owns the dictionary store, the engine, the game screen, the
// cycle and every widget. The engine is destroyed before the word list, and
// the list stops serving the finder first, so closing never waits for a
// finder that waits for the window.
// Threads: UI thread only; the engine's finder reaches the word list only.
// Failure: nothing is reported by dialogs; the status line tells.
class CBaseTemplateDlg : public CSkinDialog, public CycleHost {
  Q_OBJECT

 public:
  static constexpr int kSkinId = 156;
  static constexpr int kTrayIconId = 1;
  static constexpr int kMinimiseToTrayMs = 100;
  // The window's place (the frame's top-left corner on the screen) is kept
  // in a settings section of its own, written a moment after a move ends.
  static constexpr const char* kPlacementSection = "PLACEMENT";
  static constexpr const char* kPlacementLeft = "Left:";
  static constexpr const char* kPlacementTop = "Top:";
  static constexpr int kPlacementSaveMs = 400;

  explicit CBaseTemplateDlg(DialogOptions options = {}, QWidget* parent = nullptr);
  ~CBaseTemplateDlg() override;

  // CycleHost.
  void SetTimer(int id, uint32_t ms) override;
  void KillTimer(int id) override;
  using CSkinDialog::SetStatusText;
  bool SetStatusText(int pane, const std::string& text) override;
  void UpdateAutoPlayButton(bool playing) override;
  void ShowState(const ScreenState& state) override;
  void ShowActions(const ActionList& actions) override;
  WindowId AutoPlayButtonWindow() override;
  WindowId MainWindow() override;
  void RequestExit() override;

  // A fired timer, by number.
  void OnTimer(int id);
  bool TimerActive(int id) const;
  std::optional<int> TimerInterval(int id) const;

  // Status line notices of writes that did not happen.
  // A failed save of the list order or of a removed word: followed by the
  // file and the reason (FileErrorText), short enough for the status line.
  static constexpr const char* kNotSaved = "Not saved: ";
  // Remove from dictionary that removed nothing (the word stays listed).
  static constexpr const char* kRemoveNotLoaded = "Word not removed - dictionary not loaded";
  static constexpr const char* kRemoveWrongLength = "Word not removed - 3 to 6 letter words only";
  static constexpr const char* kRemoveNotStored = "Word not removed - not in dictionary";

  // Buttons and commands.
  void OnAlpha();
  void OnLength();
  void OnRandom();
  void OnCollapse();
  void OnDefinition();
  void OnRemoveWord();
  void OnRoom();
  void OnBugReport();
  void OnAbout();
  // Options -> Program options and the tray's Options: after OK every
  // setting is reloaded and the window order applied again.
  void OnOptions();
  void OnDictionaryEditor();
  void RestoreFromTray();
  // Hides the tray icon and ends the dialog.
  void ExitProgram();

  // Re-applies AlwaysOnTop (after the options dialog).
  void ApplyWindowOrder(bool bringToFront);

  // Web pages open through this (QDesktopServices by default).
  void SetUrlOpener(std::function<void(const QUrl&)> opener) { openUrl_ = std::move(opener); }
  static QUrl DefinitionUrl(const QString& word);
  static QUrl RoomUrl();

  BotCycle& Cycle() { return *cycle_; }
  Engine& WordEngine() { return *engine_; }
  DictionaryStore& Store() { return store_; }
  contextList* WordList() const { return list_; }
  ZindyDisplay* Display() const { return display_; }
  QPushButton* OrderButton(int id) const;
  QSystemTrayIcon* TrayIcon() const { return tray_; }
  QMenu* TrayMenu() const { return trayMenu_; }
  GameScreen* Screen() const { return game_.Screen(); }

  void done(int result) override;

 protected:
  void changeEvent(QEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void InitDialog();
  void BuildMenus();
  void LayOutControls();
  void ApplyDpiScaling(int dpiSum);
  enum class ListOrder { kAlpha, kLength, kRandom };
  // Makes `order` the word list's, in memory and in the settings file.
  void ChooseListOrder(ListOrder order);
  void SetOrderCaptions(bool alpha, bool length, bool random);
  // Writes one order key; a failure shows kNotSaved, the file and the
  // reason in the status line.
  void WriteFlag(const char* key, bool value);
  void StopFinderCalls();
  // Reads the settings file again into the settings the window works with.
  void ReloadSettings();
  // Where the window opens: where the user last had it, else beside the
  // game, else at the right edge of the work area.
  void PlaceAtStart();
  void SavePlacement();

  DialogOptions options_;
  Settings& settings_;
  CConfig config_;
  DictionaryStore store_;
  contextList* list_;
  std::unique_ptr<Engine> engine_;
  DialogGame game_;
  ZindyDisplay* display_;
  std::unique_ptr<BotCycle> cycle_;
  QIcon appIcon_;
  QIcon soundIcons_[2];
  QPushButton* alpha_;
  QPushButton* length_;
  QPushButton* random_;
  QSystemTrayIcon* tray_ = nullptr;
  QMenu* trayMenu_ = nullptr;
  std::map<int, QTimer*> timers_;
  StartupSound sound_;
  std::function<void(const QUrl&)> openUrl_;
  // The last place the window was seen at while shown and not minimised.
  std::optional<QPoint> placed_;
  // Where the frame's corner goes when the window is first shown.
  std::optional<QPoint> startPlace_;
  QTimer* placementSave_ = nullptr;
};

}  // namespace vz
