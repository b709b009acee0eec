// vexle-zindy [--autoplay] [--games N] [--minutes M]
#include <QApplication>
#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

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

}  // namespace

int main(int argc, char** argv) {
  qtHandler = qInstallMessageHandler(OnQtMessage);
  // The window scales itself by the screen's DPI; Qt must not scale it again.
  if (qEnvironmentVariableIsEmpty("QT_ENABLE_HIGHDPI_SCALING")) {
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
  }
  QApplication qtApp(argc, argv);
  QApplication::setApplicationName(QStringLiteral("vexle-zindy"));
  QApplication::setQuitOnLastWindowClosed(false);

  std::vector<std::string> args;
  for (const QString& a : QCoreApplication::arguments().mid(1)) args.push_back(a.toStdString());
  std::string error;
  const std::optional<vz::RunOptions> run = vz::ParseRunOptions(args, &error);
  if (!run) {
    std::fprintf(stderr, "vexle-zindy: %s\nusage: vexle-zindy [--autoplay] [--games N] [--minutes M]\n",
                 error.c_str());
    return 2;
  }

  std::unique_ptr<vz::Desktop> desktop = vz::OpenX11Desktop(nullptr, &error);
  if (!desktop) {
    // Without an X server the window still runs; it never finds a game.
    std::fprintf(stderr, "vexle-zindy: no X11 desktop (%s); the game cannot be found\n",
                 error.c_str());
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
