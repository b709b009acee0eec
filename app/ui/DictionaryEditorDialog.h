#pragma once

#include <QDialog>
#include <QRect>

#include <functional>
#include <memory>
#include <optional>

#include "engine/DictionaryEditor.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace vz {

class StripButton;

// The modal "Edit dictionary" window over DictionaryEditor: the word box
// (1053) searches as the user types, the picture buttons add (1051), remove
// (1052) and choose another dictionary file (1049), the path in use shows
// in 1048 and the status line is painted in the rectangle of 1047.
//
// Ownership: borrows the store and settings (see DictionaryEditor); owns
// its widgets. Threads: UI thread only. Failure: told in the status line.
class DictionaryEditorDialog : public QDialog {
  Q_OBJECT

 public:
  enum Id {
    kChooseFile = 1049,
    kPath = 1048,
    kWord = 1053,
    kAdd = 1051,
    kDone = 1,
    kRemove = 1052,
    kResults = 1046,
    kStatus = 1047,
  };

  // Asks for a dictionary file; nullopt when cancelled.
  using FilePicker = std::function<std::optional<QString>(QWidget* parent)>;

  DictionaryEditorDialog(DictionaryStore& store, Settings& settings, const CConfig& config,
                         std::function<bool()> finderBusy, QWidget* parent = nullptr);
  ~DictionaryEditorDialog() override;

  void SetFilePicker(FilePicker picker) { picker_ = std::move(picker); }

  QWidget* Control(int id) const;
  QString StatusText() const;
  QRect StatusRect() const { return statusRect_; }
  const DictionaryEditor& Editor() const { return *editor_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private slots:
  void OnTextChanged();
  void OnAdd();
  void OnRemove();
  void OnChooseFile();
  void OnResultChosen(int row);

 private:
  void ShowResults();
  void ShowStatus();
  static std::optional<QString> AskForDictionary(QWidget* parent);

  std::unique_ptr<DictionaryEditor> editor_;
  FilePicker picker_ = &DictionaryEditorDialog::AskForDictionary;
  StripButton* chooseFile_;
  QLabel* path_;
  QLineEdit* word_;
  StripButton* add_;
  QPushButton* done_;
  StripButton* remove_;
  QListWidget* results_;
  QRect statusRect_;
  bool showingResults_ = false;
};

}  // namespace vz
