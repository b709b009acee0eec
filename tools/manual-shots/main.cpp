// manual-shots FOLDER [DICTIONARY]
// Renders the windows the manual shows into FOLDER as PNG pictures, off
// screen and with made-up settings, so the pictures look the same anywhere.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/ui/AboutDialog.h"
#include "app/ui/DictionaryEditorDialog.h"
#include "app/ui/ProgramOptionsDialog.h"
#include "engine/DictionaryStore.h"
#include "platform/CConfig.h"
#include "platform/FakeDesktop.h"
#include "platform/PrivateTempFolder.h"
#include "platform/ProgramFolder.h"
#include "platform/Settings.h"
#include "support/BugReportDialog.h"

namespace {

// Runs the event loop for at least `ms` milliseconds, so that queued show, layout and paint events
// are handled; a plain sleep would leave them waiting. The 20 limits a single pass, not the whole
// wait.
void Settle(int ms = 200) {
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < ms) QApplication::processEvents(QEventLoop::AllEvents, 20);
}

// Shows the window, lets it settle and writes what it paints to `name` in the folder. A failed
// write is reported and returned, not fatal, so the caller can go on with the next window.
bool Save(QWidget& window, const QDir& folder, const char* name) {
  window.show();
  window.activateWindow();
  Settle();
  const QString path = folder.filePath(QString::fromLatin1(name));
  if (!window.grab().save(path, "PNG")) {
    std::fprintf(stderr, "manual-shots: cannot write %s\n", path.toLocal8Bit().constData());
    return false;
  }
  std::printf("%s\n", path.toLocal8Bit().constData());
  window.hide();
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: manual-shots FOLDER [DICTIONARY]\n");
    return 2;
  }
  // Must come before QApplication, which picks its platform plugin while being constructed. The 1
  // replaces a value already set in the environment.
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  const QDir folder(QString::fromLocal8Bit(argv[1]));
  if (!folder.exists()) {
    std::fprintf(stderr, "manual-shots: no folder %s\n", argv[1]);
    return 2;
  }
  // Declared ahead of the dialogs, so it outlives them; it is deregistered at the end, before it
  // is destroyed.
  vz::FakeDesktop desktop;
  vz::SetActiveDesktop(&desktop);

  // Settings go to a scratch file in a folder of our own; nothing of the
  // user's is touched.
  const vz::PrivateTempFolder scratchFolder("manual-shots");
  if (!scratchFolder.ok()) {
    std::fprintf(stderr, "manual-shots: cannot make a temporary folder\n");
    return 1;
  }
  const std::filesystem::path scratch = scratchFolder.Path() / "manual-shots.ini";
  vz::Settings settings;
  settings.PlaySpeed = 3;
  settings.PlaySoundOnStart2 = true;
  settings.Dictionary = argc > 2 ? argv[2] : (vz::ProgramFolder() / "dictionary.dat").string();

  // `&=` does not short-circuit: after one failed picture the others are still made, and the exit
  // code is 1. Each block destroys its dialog before the next one opens.
  bool ok = true;
  {
    vz::CProgramOptions options(settings, vz::CConfig(scratch));
    ok &= Save(options, folder, "manual-options.png");
  }
  {
    // The store is given a pointer to the settings, so the dictionary path has to be filled in
    // before this point.
    vz::DictionaryStore store(&settings);
    store.LoadDictionary();
    vz::DictionaryEditorDialog editor(store, settings, vz::CConfig(scratch), nullptr);
    editor.show();
    editor.activateWindow();
    Settle();
    // The cast gives null if the control is not a line edit; the picture is then taken without a
    // word typed in.
    if (auto* word = qobject_cast<QLineEdit*>(editor.Control(vz::DictionaryEditorDialog::kWord))) {
      word->setFocus();
      // Lets the focus change be handled before the text arrives; Save's own wait then covers
      // whatever the new text sets off.
      Settle(50);
      word->setText(QStringLiteral("cab"));
    }
    ok &= Save(editor, folder, "manual-dictionary-editor.png");
  }
  {
    vz::CAboutDlg about;
    ok &= Save(about, folder, "manual-about.png");
  }
  {
    vz::BugReportDialog report(QStringLiteral("hlpmenu"), 0, QStringLiteral("Screen: 5:740,385"));
    report.Description()->setPlainText(QStringLiteral("AutoPlay stopped after the first round."));
    ok &= Save(report, folder, "manual-bug-report.png");
  }
  vz::SetActiveDesktop(nullptr);
  return ok ? 0 : 1;
}
