#include "app/ui/CBaseTemplateDlg.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QWindow>

#include <cerrno>
#include <chrono>
#include <climits>
#include <cmath>
#include <ctime>
#include <vector>

#include "ProgramVersion.h"
#include "app/WindowPlacement.h"
#include "app/ui/AboutDialog.h"
#include "app/ui/BitmapImage.h"
#include "app/ui/DictionaryEditorDialog.h"
#include "app/ui/ProgramOptionsDialog.h"
#include "app/ui/DpiScaling.h"
#include "app/ui/ZindyDisplay.h"
#include "app/ui/contextList.h"
#include "engine/DictionaryEditor.h"
#include "image/ResourceBitmap.h"
#include "platform/CRand.h"
#include "platform/ProgramFolder.h"
#include "screen/WindowDiscovery.h"
#include "platform/FileErrorText.h"
#include "platform/FileLocations.h"
#include "support/Support.h"

namespace vz {

namespace {

constexpr int kAppIconId = 128;
constexpr int kSoundIconIds[2] = {134, 133};
constexpr const char* kOrderSection = "AUTO-PLAY";
constexpr const char* kDictionaryHost = "https://www.dictionary.com";
constexpr const char* kGameSiteHost = "https://www.tulo.com";

QIcon IconFromResource(int id, int size = 0) {
  const QImage image = ToQImage(LoadResourceBitmap(id));
  if (image.isNull()) return QIcon();
  QPixmap pixmap = QPixmap::fromImage(image);
  if (size > 0) pixmap = pixmap.scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  return QIcon(pixmap);
}

void MoveBy(QWidget* w, int dy) { w->move(w->x(), w->y() + dy); }

// Room for the window manager's frame around a window not yet shown, whose
// frame is not known yet: a title bar above, thin borders elsewhere.
constexpr int kFrameSide = 4;
constexpr int kFrameTop = 30;

}  // namespace

CBaseTemplateDlg::CBaseTemplateDlg(DialogOptions options, QWidget* parent)
    : CSkinDialog(kSkinId, parent),
      options_(std::move(options)),
      settings_(*options_.settings),
      config_(options_.settingsFile.empty() ? CConfig() : CConfig(options_.settingsFile)),
      store_(options_.settings),
      list_(new contextList(Client())),
      engine_(std::make_unique<Engine>(*list_, store_, options_.settings)),
      display_(new ZindyDisplay(options_.settings, Client())),
      openUrl_([](const QUrl& url) { QDesktopServices::openUrl(url); }) {
  setObjectName(QStringLiteral("CBaseTemplateDlg"));
  setWindowTitle(QStringLiteral("Vexle Zindy %1 - Tulo version").arg(QLatin1String(kProgramVersion)));
  cycle_ = std::make_unique<BotCycle>(*this, game_, *engine_, store_, settings_, options_.run);
  // The screen reads goldwordsonly and AlwaysPlayAgain from the cycle's settings.
  game_.Attach(std::make_unique<GameScreen>(&cycle_->Flags(), GlyphTable::BuiltIn(), &settings_));
  display_->SetElementPictures(&game_.Screen()->ElementPictures());

  alpha_ = new QPushButton(QStringLiteral("Alpha"), Client());
  alpha_->setObjectName(QStringLiteral("button1017"));
  length_ = new QPushButton(QStringLiteral("Length"), Client());
  length_->setObjectName(QStringLiteral("button1018"));
  random_ = new QPushButton(QStringLiteral("Random"), Client());
  random_->setObjectName(QStringLiteral("button1019"));
  for (QPushButton* b : {alpha_, length_, random_}) {
    b->setFocusPolicy(Qt::NoFocus);
    b->setFixedHeight(22);
  }

  // The AutoPlay button gets a window of its own, so the desktop can say
  // when the pointer is over it; its parent and siblings stay plain widgets.
  QCoreApplication::setAttribute(Qt::AA_DontCreateNativeWidgetSiblings);
  AutoPlayButton()->setAttribute(Qt::WA_DontCreateNativeAncestors);
  AutoPlayButton()->setAttribute(Qt::WA_NativeWindow);
  placementSave_ = new QTimer(this);
  placementSave_->setSingleShot(true);
  connect(placementSave_, &QTimer::timeout, this, &CBaseTemplateDlg::SavePlacement);

  connect(AutoPlayButton(), &QAbstractButton::clicked, this, [this] { cycle_->ToggleAutoPlay(); });
  connect(ShowHintButton(), &QAbstractButton::clicked, this, [this] { cycle_->ShowHint(); });
  connect(PlayHintButton(), &QAbstractButton::clicked, this, [this] { cycle_->PlayHint(); });
  connect(CollapseButton(), &QAbstractButton::clicked, this, &CBaseTemplateDlg::OnCollapse);
  connect(alpha_, &QPushButton::clicked, this, &CBaseTemplateDlg::OnAlpha);
  connect(length_, &QPushButton::clicked, this, &CBaseTemplateDlg::OnLength);
  connect(random_, &QPushButton::clicked, this, &CBaseTemplateDlg::OnRandom);
  connect(list_, &contextList::itemDoubleClicked, this, [this] { cycle_->PlayHint(); });
  connect(list_, &contextList::definitionRequested, this, &CBaseTemplateDlg::OnDefinition);
  connect(list_, &contextList::removeRequested, this, &CBaseTemplateDlg::OnRemoveWord);

  BuildMenus();
  InitDialog();
}

CBaseTemplateDlg::~CBaseTemplateDlg() {
  for (auto& [id, timer] : timers_) timer->stop();
  if (tray_) tray_->hide();
  // The finder may be waiting for the list right now: release it before
  // the engine joins it.
  StopFinderCalls();
  cycle_.reset();
  game_.Attach(nullptr);
  engine_.reset();
}

void CBaseTemplateDlg::StopFinderCalls() { list_->StopWorkerCalls(); }

void CBaseTemplateDlg::ReloadSettings() {
  if (options_.settingsFile.empty()) {
    LoadSettings();
    if (options_.settings != &ProgramSettings()) settings_ = ProgramSettings();
  } else {
    LoadSettingsFrom(options_.settingsFile.string(), settings_);
  }
}

void CBaseTemplateDlg::InitDialog() {
  InitSkin();
  appIcon_ = IconFromResource(kAppIconId);
  if (!appIcon_.isNull()) setWindowIcon(appIcon_);
  for (int i = 0; i < 2; ++i) soundIcons_[i] = IconFromResource(kSoundIconIds[i], 16);
  list_->SetColumnWidth(contextList::kColumnWidth);
  CRandSeed(static_cast<uint32_t>(std::time(nullptr)));

  ReloadSettings();
  ApplyWindowOrder(true);

  if (options_.playStartupSound && settings_.PlaySoundOnStart2 && !settings_.SoundFile.empty()) {
    // A bare sound file name is the user's own file: in the user's data
    // folder, which is the program's folder in portable mode.
    sound_.Play(ResolveAgainstProgramFolder(settings_.SoundFile, ProgramFiles().userData));
  }

  if (settings_.RandList) {
    random_->setText(QStringLiteral("- Random -"));
  } else if (settings_.AlphaList) {
    alpha_->setText(QStringLiteral("- Alpha -"));
  } else if (settings_.LenList) {
    length_->setText(QStringLiteral("- Length -"));
  }

  // The game screen must never take this window for the game.
  game_.Screen()->SetMainWindow(static_cast<WindowId>(winId()));

  tray_ = new QSystemTrayIcon(this);
  tray_->setIcon(appIcon_.isNull() ? QIcon(QPixmap(16, 16)) : appIcon_);
  tray_->setToolTip(QStringLiteral("Vexle Zindy"));
  tray_->setContextMenu(trayMenu_);
  connect(tray_, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason why) {
    if (why == QSystemTrayIcon::DoubleClick) RestoreFromTray();
  });

  LayOutControls();
  int dpiSum = 192;
  if (options_.dpiSum) {
    dpiSum = *options_.dpiSum;
  } else if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    // A scale Qt applies itself (QT_SCALE_FACTOR, or its own high-DPI
    // scaling when the user turns it on) is not applied a second time.
    dpiSum = static_cast<int>(
        std::lround((screen->logicalDotsPerInchX() + screen->logicalDotsPerInchY()) / screen->devicePixelRatio()));
  }
  ApplyDpiScaling(dpiSum);
  PlaceAtStart();

  cycle_->Start();
}

void CBaseTemplateDlg::BuildMenus() {
  auto* bar = new QMenuBar(this);
  bar->setObjectName(QStringLiteral("menu129"));
  bar->setNativeMenuBar(false);
  QMenu* options = bar->addMenu(QStringLiteral("Options"));
  connect(options->addAction(QStringLiteral("Program options")), &QAction::triggered, this,
          &CBaseTemplateDlg::OnOptions);
  options->addSeparator();
  connect(options->addAction(QStringLiteral("&Dictionary Editor")), &QAction::triggered, this,
          &CBaseTemplateDlg::OnDictionaryEditor);
  options->addSeparator();
  connect(options->addAction(QStringLiteral("Request a feature")), &QAction::triggered, this,
          [] { RequestAFeature(); });
  QMenu* rooms = bar->addMenu(QStringLiteral("Rooms"));
  connect(rooms->addAction(QStringLiteral("Tulo")), &QAction::triggered, this, &CBaseTemplateDlg::OnRoom);
  QMenu* help = bar->addMenu(QStringLiteral("Help"));
  connect(help->addAction(QStringLiteral("About Vexle Zindy")), &QAction::triggered, this, &CBaseTemplateDlg::OnAbout);
  help->addSeparator();
  connect(help->addAction(QStringLiteral("Website")), &QAction::triggered, this, [] { Forum(); });
  connect(help->addAction(QStringLiteral("Instructions")), &QAction::triggered, this, [] { HelpFile(); });
  help->addSeparator();
  connect(help->addAction(QStringLiteral("&Submit a bug report")), &QAction::triggered, this,
          &CBaseTemplateDlg::OnBugReport);
  SetMenuBar(bar);

  // Menu 137, the tray icon's.
  trayMenu_ = new QMenu(this);
  trayMenu_->setObjectName(QStringLiteral("menu137"));
  connect(trayMenu_->addAction(QStringLiteral("Restore")), &QAction::triggered, this,
          &CBaseTemplateDlg::RestoreFromTray);
  connect(trayMenu_->addAction(QStringLiteral("Options")), &QAction::triggered, this, &CBaseTemplateDlg::OnOptions);
  connect(trayMenu_->addAction(QStringLiteral("Exit")), &QAction::triggered, this, &CBaseTemplateDlg::ExitProgram);
}

void CBaseTemplateDlg::LayOutControls() {
  ShowHintButton()->setGeometry(8, 235, 101, 31);
  PlayHintButton()->setGeometry(8, 268, 101, 31);
  AutoPlayButton()->setGeometry(118, 235, 101, 31);
  CollapseButton()->setGeometry(118, 268, 101, 31);
  list_->setGeometry(8, 102, 211, 75);

  // The order buttons form one strip directly above the list. The list's
  // rectangle is taken with an exclusive right edge.
  const QRect l = list_->geometry();
  const int left = l.left();
  const int right = l.right() + 1;
  const int h = alpha_->height() + 1;
  const int w = right - left + 1;
  const int t = w / 3;
  alpha_->setGeometry(left, l.top() - h, t, h);
  length_->setGeometry(left + t, l.top() - h, t, h);
  random_->setGeometry(left + 2 * t, l.top() - h, w - 2 * t - 1, h);
  for (QPushButton* b : {alpha_, length_, random_}) b->setFixedHeight(h);

  // The display fills the skin's window above the strip.
  display_->setGeometry(ZindyDisplay::kSkinOrigin.x, ZindyDisplay::kSkinOrigin.y, 211,
                        l.top() - h - ZindyDisplay::kSkinOrigin.y);
}

void CBaseTemplateDlg::ApplyDpiScaling(int dpiSum) {
  const double s = DpiScaleFactor(dpiSum);
  // A browser on this desktop most likely shows pages at the same scale.
  if (GameScreen* screen = game_.Screen()) screen->SetDesktopScale(s);
  // The desktop's font as it is at 96 DPI, whatever DPI turned its points
  // into pixels, so that text grows exactly as the skin.
  QFont font = Client()->font();
  const int base = font.pointSizeF() > 0 ? static_cast<int>(std::lround(font.pointSizeF() * 96 / 72))
                                         : font.pixelSize();
  font.setPixelSize(ScaledLength(base, s));
  Client()->setFont(font);
  SetMenuFont(font);
  if (s == 1.0) return;
  SetScale(s);
  // The layout above is the 96-DPI one; every control keeps its place on
  // the skin, only larger, and so does every text inside the skin.
  for (QWidget* w : {static_cast<QWidget*>(AutoPlayButton()), static_cast<QWidget*>(ShowHintButton()),
                     static_cast<QWidget*>(PlayHintButton()), static_cast<QWidget*>(CollapseButton()),
                     static_cast<QWidget*>(list_), static_cast<QWidget*>(display_), static_cast<QWidget*>(alpha_),
                     static_cast<QWidget*>(length_), static_cast<QWidget*>(random_)}) {
    const QRect r = ToClient(w->geometry());
    if (w == alpha_ || w == length_ || w == random_) static_cast<QPushButton*>(w)->setFixedHeight(r.height());
    w->setGeometry(r);
  }
  list_->SetColumnWidth(ScaledLength(contextList::kColumnWidth, s));
  display_->SetScale(s);
}

void CBaseTemplateDlg::ApplyWindowOrder(bool bringToFront) {
  const bool wasVisible = isVisible();
  setWindowFlag(Qt::WindowStaysOnTopHint, settings_.AlwaysOnTop);
  // Changing a window flag hides a shown window.
  if (wasVisible) show();
  if (settings_.AlwaysOnTop && bringToFront) {
    raise();
    activateWindow();
  }
}

// ---- CycleHost ---------------------------------------------------------------

void CBaseTemplateDlg::SetTimer(int id, uint32_t ms) {
  QTimer*& timer = timers_[id];
  if (!timer) {
    timer = new QTimer(this);
    connect(timer, &QTimer::timeout, this, [this, id] { OnTimer(id); });
  }
  timer->start(static_cast<int>(ms));
}

void CBaseTemplateDlg::KillTimer(int id) {
  const auto it = timers_.find(id);
  if (it != timers_.end()) it->second->stop();
}

bool CBaseTemplateDlg::TimerActive(int id) const {
  const auto it = timers_.find(id);
  return it != timers_.end() && it->second->isActive();
}

std::optional<int> CBaseTemplateDlg::TimerInterval(int id) const {
  if (!TimerActive(id)) return std::nullopt;
  return timers_.at(id)->interval();
}

void CBaseTemplateDlg::OnTimer(int id) {
  if (id == kTimerMinimiseToTray) {
    KillTimer(id);
    // Without a tray the window simply stays minimised.
    if (!QSystemTrayIcon::isSystemTrayAvailable()) return;
    hide();
    tray_->show();
    return;
  }
  cycle_->OnTimer(id);
}

bool CBaseTemplateDlg::SetStatusText(int pane, const std::string& text) {
  return CSkinDialog::SetStatusText(pane, QString::fromStdString(text), true);
}

void CBaseTemplateDlg::UpdateAutoPlayButton(bool playing) { CSkinDialog::UpdateAutoPlayButton(playing); }

void CBaseTemplateDlg::ShowState(const ScreenState& state) { display_->ShowState(state); }

void CBaseTemplateDlg::ShowActions(const ActionList& actions) { display_->ShowActions(actions); }

WindowId CBaseTemplateDlg::AutoPlayButtonWindow() {
  return AutoPlayButton()->isVisible() ? static_cast<WindowId>(AutoPlayButton()->winId()) : kNoWindow;
}

WindowId CBaseTemplateDlg::MainWindow() { return static_cast<WindowId>(winId()); }

// ---- Placement ------------------------------------------------------------------------

void CBaseTemplateDlg::PlaceAtStart() {
  Desktop& desktop = ActiveDesktop();
  const Rect area = desktop.WorkArea();
  const Size outer{width() + 2 * kFrameSide, height() + kFrameTop + kFrameSide};
  const int left = config_.GetInt(kPlacementSection, kPlacementLeft, INT_MIN);
  const int top = config_.GetInt(kPlacementSection, kPlacementTop, INT_MIN);
  Point at;
  if (left != INT_MIN && top != INT_MIN) {
    at = KeepInside(Point{left, top}, outer, area);
  } else {
    // The window the game would be looked for in first.
    std::optional<Rect> game;
    std::vector<WindowId> candidates;
    EnumerateCandidateWindows(candidates);
    for (WindowId w : candidates) {
      if (desktop.IsOwnWindow(w)) continue;
      game = desktop.WindowRect(w);
      break;
    }
    at = FirstPlacement(outer, game, area);
  }
  startPlace_ = QPoint(at.x, at.y);
  move(*startPlace_);
}

void CBaseTemplateDlg::showEvent(QShowEvent* event) {
  // Sizing the window after move() makes Qt place the client area, not the
  // frame, at the point; asked again just before the window maps, the
  // window manager puts the frame's corner there.
  if (startPlace_ && windowHandle()) windowHandle()->setFramePosition(*startPlace_);
  startPlace_.reset();
  CSkinDialog::showEvent(event);
}

void CBaseTemplateDlg::moveEvent(QMoveEvent* event) {
  CSkinDialog::moveEvent(event);
  if (!isVisible() || isMinimized()) return;
  placed_ = pos();
  placementSave_->start(kPlacementSaveMs);
}

void CBaseTemplateDlg::SavePlacement() {
  if (!placed_) return;
  // A failed write loses only the place of the next start.
  config_.WriteInt(kPlacementSection, kPlacementLeft, placed_->x());
  config_.WriteInt(kPlacementSection, kPlacementTop, placed_->y());
}

void CBaseTemplateDlg::RequestExit() { QTimer::singleShot(0, this, &CBaseTemplateDlg::ExitProgram); }

// ---- Order buttons -------------------------------------------------------------

QPushButton* CBaseTemplateDlg::OrderButton(int id) const {
  switch (id) {
    case 1017: return alpha_;
    case 1018: return length_;
    case 1019: return random_;
    default: return nullptr;
  }
}

void CBaseTemplateDlg::WriteFlag(const char* key, bool value) {
  // The order still changes in memory; only the next start would lose it.
  if (!config_.WriteInt(kOrderSection, key, value ? 1 : 0)) {
    cycle_->ShowNotice(kNotSaved + config_.WriteFailure());
  }
}

void CBaseTemplateDlg::SetOrderCaptions(bool alpha, bool length, bool random) {
  alpha_->setText(alpha ? QStringLiteral("- Alpha -") : QStringLiteral("Alpha"));
  length_->setText(length ? QStringLiteral("- Length -") : QStringLiteral("Length"));
  random_->setText(random ? QStringLiteral("- Random -") : QStringLiteral("Random"));
}

// While a finder run fills the list the engine keeps the latest choice and
// applies it once the run has ended.
void CBaseTemplateDlg::ChooseListOrder(ListOrder order) {
  const bool alpha = order == ListOrder::kAlpha;
  const bool length = order == ListOrder::kLength;
  const bool random = order == ListOrder::kRandom;
  // Every press of Alpha or Length turns that order's direction round.
  bool* ascend = alpha ? &settings_.A_Ascend : length ? &settings_.L_Ascend : nullptr;
  settings_.RandList = random;
  if (ascend) *ascend = !*ascend;
  settings_.AlphaList = alpha;
  settings_.LenList = length;
  WriteFlag("RandList:", random);
  WriteFlag("AlphaList:", alpha);
  WriteFlag("LenList:", length);
  if (ascend) WriteFlag(alpha ? "A_Ascend:" : "L_Ascend:", *ascend);
  SetOrderCaptions(alpha, length, random);
  engine_->ApplyListOrder();
}

void CBaseTemplateDlg::OnAlpha() { ChooseListOrder(ListOrder::kAlpha); }

void CBaseTemplateDlg::OnLength() { ChooseListOrder(ListOrder::kLength); }

void CBaseTemplateDlg::OnRandom() { ChooseListOrder(ListOrder::kRandom); }

// ---- Collapse / Expand ------------------------------------------------------------

void CBaseTemplateDlg::OnCollapse() {
  const int distance = ScaledLength(kCollapseDistance, Scale());
  const int d = expanded_ ? -distance : distance;
  for (QWidget* w : {static_cast<QWidget*>(alpha_), static_cast<QWidget*>(length_), static_cast<QWidget*>(random_),
                     static_cast<QWidget*>(display_)}) {
    w->setVisible(!expanded_);
  }
  for (CBitmapBtn* b : {AutoPlayButton(), ShowHintButton(), PlayHintButton(), CollapseButton()}) {
    MoveBy(b, d);
  }
  ResizeDialog(QSize(width(), height() + d));
  if (expanded_) {
    ShowHintButton()->setEnabled(false);
    CollapseButton()->setText(QStringLiteral("Expand"));
    expanded_ = false;
  } else {
    ShowHintButton()->setEnabled(!cycle_->playing());
    CollapseButton()->setText(QStringLiteral("Collapse"));
    expanded_ = true;
  }
  UpdateCollapseButton(expanded_);
}

// ---- Word list commands ---------------------------------------------------------------

QUrl CBaseTemplateDlg::DefinitionUrl(const QString& word) {
  QUrl url(QString::fromLatin1(kDictionaryHost) + QStringLiteral("/search"));
  url.setQuery(QStringLiteral("q=") + QString::fromLatin1(QUrl::toPercentEncoding(word)), QUrl::StrictMode);
  return url;
}

QUrl CBaseTemplateDlg::RoomUrl() {
  // The practice game installed next to the program is our game site.
  const std::filesystem::path installed = FindShippedFile("games/wordvexle_h5/index.html");
  std::error_code error;
  if (std::filesystem::is_regular_file(installed, error)) {
    return QUrl::fromLocalFile(QString::fromStdString(installed.string()));
  }
  return QUrl(QString::fromLatin1(kGameSiteHost) + QStringLiteral("/games/wordvexle_h5"));
}

void CBaseTemplateDlg::OnDefinition() {
  const int selected = list_->Selected();
  if (selected < 0) return;
  openUrl_(DefinitionUrl(QString::fromStdString(list_->Text(selected))));
}

void CBaseTemplateDlg::OnRemoveWord() {
  const int selected = list_->Selected();
  // The store must not change under a finder run.
  if (selected < 0 || engine_->finderBusy.load()) return;
  const std::string word = list_->Text(selected);
  // A word that stays in the dictionary stays listed, and the status line
  // says why: the store is not loaded (the editor has just changed it), or
  // the word is one the store never removes (a gold word of another length).
  if (!store_.dictionaryLoaded.load()) {
    cycle_->ShowNotice(kRemoveNotLoaded);
    return;
  }
  if (!store_.RemoveWord(word)) {
    const size_t letters = LetterCount(word, store_.Encoding());
    cycle_->ShowNotice(letters < 3 || letters > 6 ? kRemoveWrongLength : kRemoveNotStored);
    return;
  }
  if (!store_.SaveDictionary("")) {
    const std::string reason = FileErrorText(store_.ResolveSavePath(), errno);
    // The file still holds the word: drop the store so the engine reloads
    // what the file says, keep the word listed, and say why.
    store_.UnloadDictionary();
    cycle_->ShowNotice(kNotSaved + reason);
    return;
  }
  list_->Delete(selected);
  list_->Select(selected);
}

void CBaseTemplateDlg::OnRoom() { openUrl_(RoomUrl()); }

void CBaseTemplateDlg::OnBugReport() {
  // The screen line shows while the report window is open and goes with it.
  const GameScreen* screen = game_.Screen();
  QString screenLine;
  if (screen && screen->ScreenMode() != 0) {
    const Point o = screen->GetOrigin();
    screenLine = QStringLiteral("Screen: %1:%2,%3").arg(screen->ScreenMode()).arg(o.x).arg(o.y);
    CSkinDialog::SetStatusText(kPaneScreen, screenLine, true);
  }
  BugReport("hlpmenu", screen ? screen->GameWindow() : kNoWindow, screenLine.toStdString());
  CSkinDialog::SetStatusText(kPaneScreen, QString(), true);
}

void CBaseTemplateDlg::OnAbout() {
  CAboutDlg about(this);
  about.SetUrlOpener(openUrl_);
  about.exec();
}

void CBaseTemplateDlg::OnOptions() {
  CProgramOptions dialog(settings_, config_, soundIcons_[0], soundIcons_[1], this);
  dialog.SetSoundPlayer(
      [this](const std::string& file) { sound_.Play(ResolveAgainstProgramFolder(file, ProgramFiles().userData)); });
  if (dialog.exec() != QDialog::Accepted) return;
  // A finder loading the dictionary reads the Dictionary: setting; let it
  // finish (serving the list calls it may wait for) before reloading.
  while (!engine_->WaitForFinder(std::chrono::milliseconds(10))) list_->RunWorkerCalls();
  ReloadSettings();
  ApplyWindowOrder(false);
}

void CBaseTemplateDlg::OnDictionaryEditor() {
  DictionaryEditorDialog editor(
      store_, settings_, config_, [this] { return engine_->finderBusy.load(); }, this);
  editor.exec();
}

// ---- Tray and lifecycle --------------------------------------------------------------

void CBaseTemplateDlg::changeEvent(QEvent* event) {
  CSkinDialog::changeEvent(event);
  if (event->type() == QEvent::WindowStateChange && isMinimized() && settings_.MinimizeToTray) {
    SetTimer(kTimerMinimiseToTray, kMinimiseToTrayMs);
  }
}

void CBaseTemplateDlg::RestoreFromTray() {
  tray_->hide();
  // Shown again where the user had it, not where it first opened.
  if (placed_) move(*placed_);
  showNormal();
  raise();
  activateWindow();
}

void CBaseTemplateDlg::ExitProgram() {
  tray_->hide();
  done(QDialog::Rejected);
}

void CBaseTemplateDlg::closeEvent(QCloseEvent* event) {
  tray_->hide();
  CSkinDialog::closeEvent(event);
}

void CBaseTemplateDlg::done(int result) {
  tray_->hide();
  if (placementSave_->isActive()) {
    placementSave_->stop();
    SavePlacement();
  }
  KillTimer(kTimerMinimiseToTray);
  CSkinDialog::done(result);
}

}  // namespace vz
