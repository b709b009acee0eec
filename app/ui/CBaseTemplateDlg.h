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
  bool IsOverAutoPlayButton(Point screen) override;
  void RequestExit() override;

  // A fired timer, by number.
  void OnTimer(int id);
  bool TimerActive(int id) const;
  std::optional<int> TimerInterval(int id) const;

  // Status line notices of writes that did not happen.
  // A failed save of the list order or of a removed word: followed by the
  // file and the reason (FileErrorText), short enough for the status line.
  static constexpr const char* kNotSaved = "Not saved: ";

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
  void closeEvent(QCloseEvent* event) override;

 private:
  void InitDialog();
  void BuildMenus();
  void LayOutControls();
  void ApplyDpiScaling(int dpiSum);
  void SetOrderCaptions(bool alpha, bool length, bool random);
  // Writes one order key; a failure shows kNotSaved, the file and the
  // reason in the status line.
  void WriteFlag(const char* key, bool value);
  void StopFinderCalls();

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
};

}  // namespace vz
