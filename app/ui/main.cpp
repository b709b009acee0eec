#include <QApplication>
#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "ProgramVersion.h"
#include "app/RunOptions.h"
#include "app/ui/CBaseTemplateApp.h"
#include "platform/FakeDesktop.h"
#include "platform/x11/X11Desktop.h"

namespace {

constexpr const char* kDisplayLost = "vexle-zindy: lost the connection to the X display; stopped\n";

QtMessageHandler qtHandler = nullptr;

// Qt's xcb plugin reports a lost X server only by a warning, then calls
// exit(), and its Xlib side may add lines of its own; exit() also runs
// static destructors while the finder thread may still run. So on that
// warning the program ends here, with one line, at once. Nothing is written
// at exit, so no file is left half-written.
void OnQtMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (message.startsWith(QStringLiteral("The X11 connection broke"))) {
    std::fflush(stdout);
    std::fputs(kDisplayLost, stderr);
    std::fflush(stderr);
    std::_Exit(1);
  }
  if (qtHandler) {
    qtHandler(type, context, message);
  } else {
    std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
  }
}

constexpr const char* kUsage = "usage: vexle-zindy [--autoplay] [--games N] [--minutes M]";

void PrintHelp() {
  std::printf(
      "Usage: vexle-zindy [--autoplay] [--games N] [--minutes M]\n"
      "A desktop assistant that plays the Tulo word game in your browser: it finds\n"
      "the browser window that shows the game, reads the letter tiles, lists the\n"
      "words they spell and plays them with mouse clicks.\n"
      "\n"
      "Options:\n"
      "  --autoplay   switch AutoPlay on as soon as the game is found\n"
      "  --games N    end after N finished games\n"
      "  --minutes M  end after M minutes (at most 35791)\n"
      "  --help       show this help and exit\n"
      "  --version    show the version and exit\n"
      "With --games or --minutes the program prints one line at the end: the games\n"
      "played, the high score and the tokens.\n"
      "\n"
      "Files:\n"
      "  $XDG_CONFIG_HOME/vexle-zindy/Karvo.ini       settings (~/.config by default)\n"
      "  $XDG_DATA_HOME/vexle-zindy/dictionary.dat   the dictionary once edited\n"
      "                                              (~/.local/share by default)\n"
      "  $XDG_STATE_HOME/vexle-zindy                 learning output (~/.local/state)\n"
      "A Karvo.ini next to the program that can be written keeps every file next to\n"
      "the program instead (portable mode).\n"
      "\n"
      "Exit status:\n"
      "  0  the window was closed or the run ended\n"
      "  1  no X display, or the connection to it was lost\n"
      "  2  usage error\n");
}

// True when Qt will draw through the X server (its default on Linux).
bool UsesX11() {
  const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
  return platform.isEmpty() || platform.startsWith("xcb");
}

}  // namespace

int main(int argc, char** argv) {
  // Help and version need no display, so they come before Qt starts.
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--help" || a == "-h") {
      PrintHelp();
      return 0;
    }
    if (a == "--version") {
      std::printf("vexle-zindy %s\n", vz::kProgramVersion);
      return 0;
    }
  }
  const vz::StatusOr<vz::RunOptions> run = vz::ParseRunOptions(std::vector<std::string>(argv + 1, argv + argc));
  if (!run.Ok()) {
    std::fprintf(stderr, "vexle-zindy: %s\n%s\nTry 'vexle-zindy --help'\n", run.Message().c_str(), kUsage);
    return 2;
  }
  vz::StatusOr<std::unique_ptr<vz::Desktop>> opened = vz::OpenX11Desktop(nullptr);
  const std::string openError = opened.Ok() ? std::string() : opened.Message();
  std::unique_ptr<vz::Desktop> desktop = std::move(opened).Value();
  if (!desktop && UsesX11()) {
    // Qt would abort on the missing display; one line says why instead.
    std::fprintf(stderr, "vexle-zindy: cannot open the X display (%s)\n", openError.c_str());
    return 1;
  }

  qtHandler = qInstallMessageHandler(OnQtMessage);
  // The window scales itself by the screen's DPI; Qt must not scale it again.
  if (qEnvironmentVariableIsEmpty("QT_ENABLE_HIGHDPI_SCALING")) {
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
  }
  QApplication qtApp(argc, argv);
  QApplication::setApplicationName(QStringLiteral("vexle-zindy"));
  QApplication::setQuitOnLastWindowClosed(false);

  if (!desktop) {
    // Another Qt platform (offscreen): the window runs but never finds a game.
    std::fprintf(stderr, "vexle-zindy: no X11 desktop (%s); the game cannot be found\n", openError.c_str());
    desktop = std::make_unique<vz::FakeDesktop>();
  }
  desktop->SetMessagePump([] { QCoreApplication::processEvents(); });
  vz::SetActiveDesktop(desktop.get());

  vz::DialogOptions options;
  options.run = *run;
  vz::CBaseTemplateApp app(options);
  app.InitInstance();
  std::printf("%s\n", app.SummaryLine().c_str());
  std::fflush(stdout);
  vz::SetActiveDesktop(nullptr);
  if (app.DisplayLost()) {
    std::fputs(kDisplayLost, stderr);
    return 1;
  }
  return 0;
}
