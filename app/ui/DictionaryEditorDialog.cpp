/*
 * Connects the widgets to a DictionaryEditor, which holds the path, the search results, the
 * selection and the status text. Handlers turn what the user typed into bytes of the editor's
 * current encoding, call the editor, and then redraw from what it reports instead of keeping a
 * copy. The status line is not a widget: paintEvent draws it, and ShowStatus only asks for a
 * repaint of its rectangle. An event filter on the window and its children tells the editor about
 * focus in the word box and about mouse movement.
 */
#include "app/ui/DictionaryEditorDialog.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>

#include <algorithm>

#include "app/ui/AnsiText.h"
#include "app/ui/BitmapImage.h"
#include "app/ui/SettingsText.h"
#include "app/ui/StripButton.h"
#include "image/ResourceBitmap.h"

namespace vz {
namespace {

// The window is laid out in dialog units: a quarter of the font's average
// letter width across, an eighth of its height down.
QSize BaseUnits() {
  const QFontMetrics metrics(QApplication::font("QDialog"));
  const QString letters = QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ");
  // The string holds 52 letters, so dividing by 26 gives twice the average width, and the last
  // step halves it with rounding. An advance of 390 gives 15, then 16 / 2 = 8 for an average of
  // 7.5.
  const int width = (metrics.horizontalAdvance(letters) / 26 + 1) / 2;
  return {std::max(width, 1), std::max(metrics.height(), 1)};
}

// Converts dialog units to pixels, rounding down. With a base of 7 x 15, Du(8, 7, 71, 11) is the
// rectangle at 14, 13 sized 124 x 20. The base is measured once, at the first call, so the
// application object must exist by then and a later font change has no effect.
QRect Du(int x, int y, int w, int h) {
  static const QSize base = BaseUnits();
  const auto px = [](int v) { return v * base.width() / 4; };
  const auto py = [](int v) { return v * base.height() / 8; };
  return QRect(px(x), py(y), px(w), py(h));
}

StripButton* MakeStripButton(int bitmapId, QSize frame, const char* caption, QWidget* parent) {
  return new StripButton(ToQImage(LoadResourceBitmap(bitmapId)), frame, QString::fromLatin1(caption), parent);
}

QLabel* MakeLabel(const char* text, const QRect& where, QWidget* parent) {
  auto* label = new QLabel(QString::fromLatin1(text), parent);
  label->setGeometry(where);
  return label;
}

}  // namespace

DictionaryEditorDialog::DictionaryEditorDialog(DictionaryStore& store, Settings& settings, const CConfig& config,
                                               std::function<bool()> finderBusy, QWidget* parent)
    : QDialog(parent), editor_(std::make_unique<DictionaryEditor>(store, settings, config, std::move(finderBusy))) {
  setWindowTitle(QStringLiteral("Edit dictionary"));
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  setFixedSize(Du(0, 0, 207, 122).size());

  MakeLabel("Dictionary File in use:", Du(8, 7, 71, 11), this);
  chooseFile_ = MakeStripButton(176, {59, 13}, "Choose...", this);
  chooseFile_->setGeometry(Du(92, 8, 41, 10));
  path_ = new QLabel(this);
  path_->setGeometry(Du(7, 18, 193, 20));
  path_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  path_->setWordWrap(true);
  path_->setTextInteractionFlags(Qt::TextSelectableByMouse);

  auto* search = new QGroupBox(QStringLiteral("Search"), this);
  search->setGeometry(Du(4, 46, 106, 50));
  // The controls inside the frame are its siblings, placed in window coordinates, so the frame
  // goes to the bottom of the stack where it cannot cover them.
  search->lower();
  word_ = new QLineEdit(this);
  word_->setGeometry(Du(6, 54, 100, 14));
  add_ = MakeStripButton(175, {23, 21}, "+", this);
  add_->setGeometry(Du(7, 70, 17, 15));
  MakeLabel("Add", Du(7, 86, 28, 8), this);
  done_ = new QPushButton(QStringLiteral("Done"), this);
  done_->setGeometry(Du(38, 70, 32, 14));
  // Enter in the word box presses Done and closes the window; it does not add the word.
  done_->setDefault(true);
  remove_ = MakeStripButton(177, {23, 21}, "-", this);
  remove_->setGeometry(Du(82, 70, 17, 15));
  MakeLabel("Remove", Du(75, 85, 29, 8), this);
  results_ = new QListWidget(this);
  results_->setGeometry(Du(116, 49, 84, 47));
  statusRect_ = Du(4, 100, 196, 15);

  path_->setText(FromSettingsText(editor_->ShownPath()));

  connect(word_, &QLineEdit::textChanged, this, &DictionaryEditorDialog::OnTextChanged);
  connect(add_, &QAbstractButton::clicked, this, &DictionaryEditorDialog::OnAdd);
  connect(remove_, &QAbstractButton::clicked, this, &DictionaryEditorDialog::OnRemove);
  connect(chooseFile_, &QAbstractButton::clicked, this, &DictionaryEditorDialog::OnChooseFile);
  connect(done_, &QPushButton::clicked, this, &QDialog::accept);
  connect(results_, &QListWidget::currentRowChanged, this, &DictionaryEditorDialog::OnResultChosen);

  // Every mouse move over the window passes by eventFilter first.
  setMouseTracking(true);
  installEventFilter(this);
  // Must come after all widgets are made, because findChildren returns only those that exist now.
  // It searches recursively, so the list's inner viewport, which receives the list's mouse moves,
  // is included.
  for (QWidget* child : findChildren<QWidget*>()) {
    child->setMouseTracking(true);
    child->installEventFilter(this);
  }
  // Focus is requested after the filter is in place, so that the first FocusIn is seen and turns
  // searching on.
  word_->setFocus();
}

DictionaryEditorDialog::~DictionaryEditorDialog() = default;

// kStatus yields null like an unknown number, since the status line has no widget; StatusRect()
// gives its place.
QWidget* DictionaryEditorDialog::Control(int id) const {
  switch (id) {
    case kChooseFile: return chooseFile_;
    case kPath: return path_;
    case kWord: return word_;
    case kAdd: return add_;
    case kDone: return done_;
    case kRemove: return remove_;
    case kResults: return results_;
    default: return nullptr;
  }
}

QString DictionaryEditorDialog::StatusText() const {
  return FromDictionaryText(editor_->Status(), editor_->Encoding());
}

void DictionaryEditorDialog::ShowStatus() { update(statusRect_); }

// Clearing, filling and selecting make the list emit currentRowChanged. The flag keeps those
// signals from reaching Select(), where a passing row such as -1 could replace the editor's
// selection before Selected() is read.
void DictionaryEditorDialog::ShowResults() {
  showingResults_ = true;
  results_->clear();
  for (const std::string& word : editor_->Results()) {
    results_->addItem(FromDictionaryText(word, editor_->Encoding()));
  }
  results_->setCurrentRow(editor_->Selected());
  showingResults_ = false;
}

// Also runs when code changes the text, as word_->clear() does in OnChooseFile.
void DictionaryEditorDialog::OnTextChanged() {
  editor_->TextChanged(ToDictionaryText(word_->text(), editor_->Encoding()));
  ShowResults();
}

void DictionaryEditorDialog::OnAdd() {
  editor_->Add(ToDictionaryText(word_->text(), editor_->Encoding()));
  ShowResults();
  ShowStatus();
}

void DictionaryEditorDialog::OnRemove() {
  editor_->Remove(ToDictionaryText(word_->text(), editor_->Encoding()));
  ShowResults();
  ShowStatus();
}

void DictionaryEditorDialog::OnResultChosen(int row) {
  if (!showingResults_) editor_->Select(row);
}

std::optional<QString> DictionaryEditorDialog::AskForDictionary(QWidget* parent) {
  QFileDialog dialog(parent);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  // AnyFile lets the user name a file that does not exist yet; a name typed without a suffix gets
  // .dat.
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setDefaultSuffix(QStringLiteral("dat"));
  dialog.setNameFilters({QStringLiteral("dat files(*.dat)"), QStringLiteral("txt files(*.txt)")});
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return dialog.selectedFiles().first();
}

void DictionaryEditorDialog::OnChooseFile() {
  std::optional<std::string> chosen;
  if (picker_) {
    if (const std::optional<QString> file = picker_(this)) chosen = ToSettingsText(*file);
  }
  // The editor is called even after a cancel, with nullopt. Only when it returns true do the path
  // and the word box change.
  if (editor_->ChooseFile(chosen)) {
    path_->setText(FromSettingsText(editor_->ShownPath()));
    word_->clear();
  }
  // Needed although clear() may already have refreshed the list: clearing an empty box emits no
  // textChanged.
  ShowResults();
  ShowStatus();
}

bool DictionaryEditorDialog::eventFilter(QObject* watched, QEvent* event) {
  if (watched == word_) {
    if (event->type() == QEvent::FocusIn) editor_->SetSearchEnabled(true);
    if (event->type() == QEvent::FocusOut) editor_->SetSearchEnabled(false);
  }
  if (event->type() == QEvent::MouseMove) {
    editor_->MouseMoved();
    ShowStatus();
  }
  // The filter only observes; passing the event on lets the widgets still handle it.
  return QDialog::eventFilter(watched, event);
}

void DictionaryEditorDialog::paintEvent(QPaintEvent* event) {
  QDialog::paintEvent(event);
  QPainter painter(this);
  painter.setPen(palette().color(QPalette::WindowText));
  painter.drawText(statusRect_, Qt::AlignCenter | Qt::TextSingleLine, StatusText());
}

}  // namespace vz
