#pragma once

#include <QListWidget>

#include <string>
#include <string_view>

#include "app/ui/UiThreadInvoker.h"
#include "engine/WordList.h"

class QContextMenuEvent;
class QMouseEvent;

namespace vz {

// The main window's word list (control 1013): a multi-column list of the
// words the engine plays, and the engine's WordList.
//
// Threads: a widget of the UI thread. The WordList operations may be called
// from the engine's finder thread; they then run on the UI thread and the
// finder waits for them. Before the UI thread waits for the finder (or
// destroys the engine) it calls StopWorkerCalls(), after which such calls
// return their failure values at once instead of waiting.
//
// Right-clicking an item selects it and offers "Definition" and "Remove
// from dictionary"; the choices are reported as signals, as is a double
// click on an item.
class contextList : public QListWidget, public WordList {
  Q_OBJECT

 public:
  // The narrowest column; columns widen to show the widest word whole.
  static constexpr int kColumnWidth = 40;

  explicit contextList(QWidget* parent = nullptr);

  // WordList.
  void Clear() override;
  int Insert(int index, std::string_view text) override;
  bool Delete(int index) override;
  int Count() const override;
  std::string Text(int index) const override;
  int Selected() const override;
  bool Select(int index) override;

  // The narrowest column width of the multi-column list, in pixels.
  void SetColumnWidth(int width);

  // See the class comment.
  void StopWorkerCalls() { invoker_.Shutdown(); }
  // Runs list calls the finder is waiting for; for waits on the UI thread.
  void RunWorkerCalls() { invoker_.RunPending(); }
  bool WorkerIsWaiting() const { return invoker_.HasWaitingCaller(); }

  // Selects the item under `pos` (viewport coordinates) and returns true;
  // false, with the selection untouched, when no item lies there.
  bool SelectItemAt(QPoint pos);

 signals:
  void definitionRequested();
  void removeRequested();
  void itemDoubleClicked();

 protected:
  void contextMenuEvent(QContextMenuEvent* event) override;
  // The right button only asks for the menu; the view's own handling would
  // select the word under it or clear the selection below the last word.
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  // Runs `body` on the UI thread; `fallback` when the finder's call is refused.
  template <class T, class Body>
  T OnUiThread(T fallback, Body body) const;

  int DoInsert(int index, std::string_view text);
  bool DoDelete(int index);
  int DoSelected() const;
  bool DoSelect(int index);
  // Widens the columns when `text` would not fit them.
  void FitColumnsTo(const QString& text);
  void ApplyGrid();

  mutable UiThreadInvoker invoker_;
  int minimumColumnWidth_ = kColumnWidth;
  int widestText_ = 0;
};

}  // namespace vz
