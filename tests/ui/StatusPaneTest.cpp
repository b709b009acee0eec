#include <gtest/gtest.h>

#include <QFont>
#include <QImage>
#include <QPainter>

#include <cstdlib>
#include <set>
#include <string>

#include "app/ui/CSkinDialog.h"
#include "tests/ui/UiTestApp.h"

namespace vz::test {
namespace {

constexpr int kMainSkin = 156;

// Rows of `image` inside `area` where a pixel carries at least half the
// text colour over `background` (faint anti-aliasing aside).
std::set<int> InkRows(const QImage& image, const QImage& background, QRect area, QColor text) {
  std::set<int> rows;
  for (int y = area.top(); y <= area.bottom(); ++y) {
    for (int x = area.left(); x <= area.right(); ++x) {
      const QColor now = image.pixelColor(x, y);
      const QColor was = background.pixelColor(x, y);
      const int full = std::abs(text.red() - was.red()) + std::abs(text.green() - was.green()) +
                       std::abs(text.blue() - was.blue());
      const int moved = std::abs(now.red() - was.red()) + std::abs(now.green() - was.green()) +
                        std::abs(now.blue() - was.blue());
      if (full > 0 && 2 * moved >= full) {
        rows.insert(y);
        break;
      }
    }
  }
  return rows;
}

// How many rows the text inks when nothing clips it: drawn at a point with
// room all around.
int FreeInkRows(const QString& text, const QFont& font) {
  QImage free(400, 120, QImage::Format_RGB32);
  free.fill(Qt::white);
  const QImage blank = free;
  {
    QPainter painter(&free);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QPoint(10, 60), text);
  }
  return static_cast<int>(InkRows(free, blank, free.rect(), Qt::black).size());
}

// Each pane shows every row of its text's ink: the panes are barely taller
// than the text, and the font that stands in for Arial here has a larger
// ascent than the panes were drawn for.
TEST(StatusPaneTest, PaneShowsEveryRowOfItsTextsInk) {
  UiApp();
  CSkinDialog dialog(kMainSkin);
  dialog.InitSkin();
  const QImage before = dialog.Client()->grab().toImage();
  const struct {
    int pane;
    const char* text;
    QColor colour;
  } cases[] = {
      {0, "Monitoring game...", Qt::white}, {0, "Dictionary missing", Qt::white}, {1, "00:01:59", Qt::white},
      {2, "Games: 0", Qt::black},           {3, "Screen: 5:7,3", Qt::black},      {4, "Tokens: 12", Qt::black},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const QString text = QString::fromLatin1(c.text);
    ASSERT_TRUE(dialog.SetStatusText(c.pane, text, true));
    const QImage after = dialog.Client()->grab().toImage();
    const QRect pane = dialog.PaneRect(c.pane);
    const std::set<int> rows = InkRows(after, before, pane, c.colour);
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(static_cast<int>(rows.size()), FreeInkRows(text, CSkinDialog::StatusFont()))
        << "ink rows " << *rows.begin() << " to " << *rows.rbegin() << " in a pane of rows " << pane.top() << " to "
        << pane.bottom();
    dialog.SetStatusText(c.pane, QString(), true);
  }
}

// The same placement with other fonts a desktop may give for the status
// font, clipped to a pane of the games pane's size as the dialog clips.
TEST(StatusPaneTest, PanePlacementFitsTheInkOfOtherFonts) {
  UiApp();
  const QRect pane(20, 30, 102, 13);
  // clang-format off
  const struct {
    const char* family;
    int pixels;
  } fonts[] = {{"Nimbus Sans", 13}, {"DejaVu Sans", 13}, {"DejaVu Sans", 15}, {"Nimbus Sans", 15},
               {"DejaVu Serif", 14}};
  // clang-format on
  for (const auto& f : fonts) {
    QFont font(QString::fromLatin1(f.family));
    font.setPixelSize(f.pixels);
    for (const char* text : {"Games: 0", "Tokens: 12"}) {
      SCOPED_TRACE(std::string(f.family) + " " + std::to_string(f.pixels) + "px: " + text);
      QImage blank(200, 80, QImage::Format_RGB32);
      blank.fill(Qt::white);
      QImage drawn = blank;
      {
        QPainter painter(&drawn);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.setClipRect(pane);
        CSkinDialog::DrawPaneText(painter, pane, QString::fromLatin1(text));
      }
      const std::set<int> rows = InkRows(drawn, blank, drawn.rect(), Qt::black);
      ASSERT_FALSE(rows.empty());
      EXPECT_EQ(static_cast<int>(rows.size()), FreeInkRows(QString::fromLatin1(text), font))
          << "ink rows " << *rows.begin() << " to " << *rows.rbegin();
    }
  }
}

}  // namespace
}  // namespace vz::test
