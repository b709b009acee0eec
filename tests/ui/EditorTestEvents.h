/*
 * Builds Qt key and mouse events by hand and gives them to a widget through sendEvent, which runs
 * the handlers before it returns, so a test can check the result on its next line. Work that a
 * handler posts or puts on a timer needs ProcessUntil to run the event loop.
 */
#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

namespace vz::test {

// Plain-event stand-ins for typing and pointing, for widget tests that run
// without Qt's test library.

inline void TypeText(QWidget* target, const QString& text) {
  for (const QChar ch : text) {
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(ch));
    QApplication::sendEvent(target, &release);
  }
}

inline void SendMouse(QWidget* target, QEvent::Type type, QPoint at, Qt::MouseButton button = Qt::NoButton) {
  // Only a press reports its button as held; a release names the button but no longer counts it as
  // down.
  const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::MouseButtons(button) : Qt::NoButton;
  QMouseEvent event(type, QPointF(at), target->mapToGlobal(QPointF(at)), button, held, Qt::NoModifier);
  QApplication::sendEvent(target, &event);
}

inline void Click(QWidget* target, QPoint at, Qt::MouseButton button = Qt::LeftButton) {
  SendMouse(target, QEvent::MouseButtonPress, at, button);
  SendMouse(target, QEvent::MouseButtonRelease, at, button);
}

// Processes events until `done` holds or `ms` pass.
template <class Condition>
bool ProcessUntil(Condition done, int ms = 2000) {
  QElapsedTimer clock;
  clock.start();
  while (!done() && clock.elapsed() < ms) QApplication::processEvents(QEventLoop::AllEvents, 20);
  // Asked once more, so a condition met by the last pass counts even when the time has run out.
  return done();
}

}  // namespace vz::test
