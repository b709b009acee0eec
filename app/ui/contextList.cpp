/*
 * Shows words in a column-wrapped list and lets other threads read and change it through the
 * WordList methods. Those methods pass through OnUiThread, which blocks the caller until the UI
 * thread has run the body; the Do helpers hold the actual work and touch the widget directly, so
 * they belong on the UI thread. Insertions widen the grid cells as needed, and the menu and double
 * clicks are passed on as signals.
 */
#include "app/ui/contextList.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QStyle>

#include <algorithm>

namespace vz {

// invoker_ is both a member and a child object; members are destroyed before the QObject base, so
// it leaves the child list before the base deletes its children.
contextList::contextList(QWidget* parent) : QListWidget(parent), invoker_(this) {
  setObjectName(QStringLiteral("contextList"));
  setSelectionMode(QAbstractItemView::SingleSelection);
  // A multi-column list box: items run down a column, then on to the next,
  // with a horizontal scroll bar.
  setFlow(QListView::TopToBottom);
  setWrapping(true);
  setResizeMode(QListView::Adjust);
  setUniformItemSizes(true);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  SetColumnWidth(kColumnWidth);
  // The base signal carries the item; this relays it as the signal of the same name without
  // arguments.
  connect(this, &QListWidget::itemDoubleClicked, this, [this] { emit itemDoubleClicked(); });
}

void contextList::SetColumnWidth(int width) {
  minimumColumnWidth_ = width;
  ApplyGrid();
}

// The widest width only grows here: deleting the longest word keeps the columns wide until Clear
// resets it.
void contextList::FitColumnsTo(const QString& text) {
  const int width = fontMetrics().horizontalAdvance(text);
  if (width <= widestText_) return;
  widestText_ = width;
  ApplyGrid();
}

void contextList::ApplyGrid() {
  // The item view keeps this margin between a cell's sides and its text.
  const int margin = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
  // With a margin of 3, a 50-pixel word needs 56 pixels, while a 30-pixel word needs 36 and a
  // minimum of 40 applies.
  const int width = std::max(minimumColumnWidth_, widestText_ + 2 * margin);
  const QSize grid(width, fontMetrics().height() + 1);
  if (grid != gridSize()) setGridSize(grid);
}

// The body may capture the caller's locals by reference, because Invoke returns only once it has
// finished or can no longer start. A refused call gives the fallback, so Count's 0 can also mean
// refusal.
template <class T, class Body>
T contextList::OnUiThread(T fallback, Body body) const {
  T result = fallback;
  if (!invoker_.Invoke([&] { result = body(); })) return fallback;
  return result;
}

void contextList::Clear() {
  OnUiThread(false, [this] {
    auto* self = const_cast<contextList*>(this);
    self->clear();
    self->widestText_ = 0;
    self->ApplyGrid();
    return true;
  });
}

int contextList::Insert(int index, std::string_view text) {
  return OnUiThread(-1, [&] { return const_cast<contextList*>(this)->DoInsert(index, text); });
}

bool contextList::Delete(int index) {
  return OnUiThread(false, [&] { return const_cast<contextList*>(this)->DoDelete(index); });
}

int contextList::Count() const {
  return OnUiThread(0, [this] { return count(); });
}

std::string contextList::Text(int index) const {
  return OnUiThread(std::string(), [&] {
    const QListWidgetItem* it = (index >= 0 && index < count()) ? item(index) : nullptr;
    return it ? it->text().toStdString() : std::string();
  });
}

int contextList::Selected() const {
  return OnUiThread(-1, [this] { return DoSelected(); });
}

bool contextList::Select(int index) {
  return OnUiThread(false, [&] { return const_cast<contextList*>(this)->DoSelect(index); });
}

int contextList::DoInsert(int index, std::string_view text) {
  index = InsertionIndex(index, count());
  if (index < 0) return -1;
  const QString word = QString::fromStdString(std::string(text));
  insertItem(index, word);
  FitColumnsTo(word);
  return index;
}

bool contextList::DoDelete(int index) {
  if (index < 0 || index >= count()) return false;
  // Read before the removal, since taking the item out changes the selection.
  const bool wasSelected = DoSelected() == index;
  delete takeItem(index);
  // The view would move the current item on to a neighbour; the list's
  // contract is that deleting the selection leaves none.
  if (wasSelected) DoSelect(-1);
  return true;
}

int contextList::DoSelected() const {
  const QList<QListWidgetItem*> items = selectedItems();
  return items.isEmpty() ? -1 : row(items.first());
}

// An out-of-range index clears the selection, but only -1 counts as success: with five items, 7
// clears it and returns false.
bool contextList::DoSelect(int index) {
  if (index < 0 || index >= count()) {
    clearSelection();
    setCurrentRow(-1);
    return index == -1;
  }
  setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
  return true;
}

bool contextList::SelectItemAt(QPoint pos) {
  QListWidgetItem* it = itemAt(pos);
  if (!it) return false;
  DoSelect(row(it));
  return true;
}

void contextList::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::RightButton) {
    event->accept();
    return;
  }
  QListWidget::mousePressEvent(event);
}

void contextList::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::RightButton) {
    event->accept();
    return;
  }
  QListWidget::mouseReleaseEvent(event);
}

void contextList::mouseDoubleClickEvent(QMouseEvent* event) {
  // Only the left button's double click plays the word.
  if (event->button() != Qt::LeftButton) {
    event->accept();
    return;
  }
  QListWidget::mouseDoubleClickEvent(event);
}

void contextList::contextMenuEvent(QContextMenuEvent* event) {
  // Mouse requests arrive through the viewport, in its coordinates.
  if (!SelectItemAt(event->pos())) return;
  // Menu 172: the parent window receives the commands through the signals.
  QMenu menu(this);
  menu.setObjectName(QStringLiteral("menu172"));
  connect(menu.addAction(QStringLiteral("Definition")), &QAction::triggered, this, &contextList::definitionRequested);
  connect(menu.addAction(QStringLiteral("Remove from dictionary")), &QAction::triggered, this,
          &contextList::removeRequested);
  // exec runs a nested event loop, so queued finder calls may change the list while the menu is
  // open.
  menu.exec(event->globalPos());
}

}  // namespace vz
