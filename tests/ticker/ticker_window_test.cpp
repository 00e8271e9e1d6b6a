/*
 * Drives the Qt ticker window step by step and checks both its text and its pixels. The window
 * asks a callback for its line, handing over a tick count: Start fetches the first line,
 * RebuildTick fetches a new one, and FrameTick moves a line that is too long on by one character.
 * An empty line ends the window, which is then destroyed later from the event loop. Most tests
 * call these steps directly, and the last one lets the timers do it.
 */
#include "ticker/qt/ticker_window.h"

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QImage>
#include <QPointer>
#include <QWidget>
#include <string>
#include <vector>

#include "tests/ticker/qt_support.h"

namespace kestrel {
namespace {

using test::InkOf;
using test::KeepPicture;
using test::RunDeferredDeletes;

const QColor kWhite(255, 255, 255);
const QColor kRed(255, 0, 0);
// The host rectangle of the main window's bottom bar.
const QRect kHostRect(152, 311, 71, 14);

// A ticker window over an owner, with a line the test sets. The test steps
// the window itself and never runs the event loop, so the timers stay still.
class TickerWindowTest : public ::testing::Test {
 protected:
  TickerWindowTest() {
    owner.resize(227, 328);
    // The callback reads the fixture's line at each request, so a test changes the text by
    // assigning to it and then calling RebuildTick. The ticks it receives are logged for the test
    // of the counter.
    window = new TickerWindow(&owner, kHostRect, kWhite, kRed, [this](std::int64_t tick) {
      ticks.push_back(tick);
      return line;
    });
  }

  // A fixed format without alpha lets pictures be compared pixel for pixel.
  QImage Picture() const { return window->grab().toImage().convertToFormat(QImage::Format_RGB32); }

  QWidget owner;
  // The owner widget is the parent and deletes the window if it still exists. The QPointer turns
  // null once the window is destroyed, which is how the tests see its end.
  QPointer<TickerWindow> window;
  std::string line;
  std::vector<std::int64_t> ticks;
};

TEST_F(TickerWindowTest, TextThatFitsStandsStill) {
  line = "Hi there";
  window->Start();
  // The owner is not shown here, so isVisible would be false in any case; isHidden tells whether
  // the window itself was shown.
  ASSERT_FALSE(window->isHidden());
  EXPECT_EQ(window->geometry(), kHostRect);
  EXPECT_EQ(window->parentWidget(), &owner);
  EXPECT_EQ(window->Frame(), "Hi there");
  const QImage first = Picture();
  KeepPicture(first, "still");
  for (int k = 0; k < 3; ++k) window->FrameTick();
  EXPECT_EQ(window->Frame(), "Hi there");
  EXPECT_EQ(Picture(), first);

  // Red background, white text, and only blends of the two in between.
  EXPECT_EQ(first.pixelColor(first.width() - 1, 0), kRed);
  EXPECT_EQ(first.pixelColor(first.width() - 1, first.height() - 1), kRed);
  EXPECT_GT(test::CountPixels(first, [](QColor c) { return c == kWhite; }), 0);
  // Blending white into red leaves red at 255 and raises green and blue equally. Any other pixel
  // would betray a third colour or coloured glyph edges.
  EXPECT_EQ(
      test::CountPixels(first, [](QColor c) { return c.red() != 255 || c.green() != c.blue(); }),
      0);
  // Left-aligned, and vertically about centred.
  const test::InkColumns ink = InkOf(first, kRed);
  EXPECT_LT(ink.first, 3);
  EXPECT_LT(ink.last, first.width() / 2 + 20);
  int top = -1;
  int bottom = -1;
  for (int y = 0; y < first.height(); ++y) {
    for (int x = 0; x < first.width(); ++x) {
      // One inked pixel is enough for a row: the first such row sets top, and each later one moves
      // bottom down.
      if (first.pixelColor(x, y) != kRed) {
        if (top < 0) top = y;
        bottom = y;
        break;
      }
    }
  }
  // Perfect centring gives top + bottom = height - 1, which is 13 for a height of 14. A difference
  // of 4 in the sum means the text sits two pixels off centre.
  EXPECT_LE(std::abs((top + bottom) - (first.height() - 1)), 4) << top << ".." << bottom;
}

TEST_F(TickerWindowTest, LongLineScrollsACharacterAFrameAndWrapsWithoutAGap) {
  const QString text = QStringLiteral("Plumkin Slots news: double coins all weekend");
  line = text.toStdString();
  window->Start();
  const qsizetype length = text.size();
  std::vector<QImage> pictures;
  bool wrapped = false;
  // One whole turn and one frame more, so the step back to the start is covered as well.
  for (qsizetype k = 0; k <= length + 1; ++k) {
    SCOPED_TRACE(k);
    // Step 0 looks at the frame that Start itself produced.
    if (k > 0) window->FrameTick();
    const QString frame = window->Frame();
    const QString tail = text.mid(k % length);
    // The frame may hold less than the whole tail, so prefixes are compared; a frame longer than
    // the tail must have wrapped.
    if (frame.size() <= tail.size()) {
      EXPECT_TRUE(tail.startsWith(frame)) << frame.toStdString();
    } else {
      // The tail, the separator, then the line from its start.
      EXPECT_TRUE(frame.startsWith(tail + " ... ")) << frame.toStdString();
      // The separator " ... " is five characters long, so the restarted line begins at tail.size()
      // + 5.
      EXPECT_TRUE(text.startsWith(frame.mid(tail.size() + 5))) << frame.toStdString();
      wrapped = true;
    }
    const QImage picture = Picture();
    // The line always reaches the right edge: no gap while scrolling.
    EXPECT_GE(InkOf(picture, kRed).last, picture.width() - 8);
    if (!pictures.empty()) {
      EXPECT_NE(picture, pictures.back());
    }
    KeepPicture(picture, QStringLiteral("scroll-%1").arg(k, 2, 10, QLatin1Char('0')));
    pictures.push_back(picture);
  }
  EXPECT_TRUE(wrapped);
  // Round once: the frame after the last character is the first again.
  EXPECT_EQ(pictures[static_cast<std::size_t>(length)], pictures[0]);
}

TEST_F(TickerWindowTest, LastCharacterThenSeparatorThenTheStart) {
  line = "ABCDEFGHIJKLMNOPQRSTUVWXYZ ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  window->Start();
  // The line has 53 characters and Start shows the one at index 0, so 52 ticks bring the final Z
  // to the front.
  for (std::size_t k = 1; k < line.size(); ++k) window->FrameTick();
  EXPECT_TRUE(window->Frame().startsWith("Z ... ABC")) << window->Frame().toStdString();
  window->FrameTick();
  EXPECT_TRUE(window->Frame().startsWith("ABCDEF")) << window->Frame().toStdString();
}

TEST_F(TickerWindowTest, ScrollingRestartsWhenTheLineShrinksBelowTheIndex) {
  line = "first entry of the news ... second entry, much longer than the window";
  window->Start();
  for (int k = 0; k < 40; ++k) window->FrameTick();
  // Start showed index 0, so 40 ticks show index 40, and the index for the next frame is already
  // 41.
  ASSERT_TRUE(window->Frame().startsWith(QString::fromStdString(line.substr(40, 10))));
  KeepPicture(Picture(), "shrink-before");

  line = "second entry, much longer";  // 25 characters, below the index of 41
  window->RebuildTick();
  EXPECT_EQ(window->Line(), "second entry, much longer");
  // RebuildTick replaces the line but leaves the index past its end; this frame finds 41 beyond 25
  // characters and starts again from 0.
  window->FrameTick();
  EXPECT_TRUE(window->Frame().startsWith("second ")) << window->Frame().toStdString();
  KeepPicture(Picture(), "shrink-after");
  window->FrameTick();
  EXPECT_TRUE(window->Frame().startsWith("econd ")) << window->Frame().toStdString();
}

TEST_F(TickerWindowTest, RebuildsWithTheTickCounterAndEndsWhenTheLineIsEmpty) {
  line = "news";
  window->Start();
  window->RebuildTick();
  window->RebuildTick();
  EXPECT_EQ(window->TickCounter(), 2);
  line.clear();
  window->RebuildTick();
  // Start asks with 0. Each rebuild then passes the counter as it stood before raising it, so the
  // three rebuilds ask with 0, 1 and 2.
  EXPECT_EQ(ticks, (std::vector<std::int64_t>{0, 0, 1, 2}));
  ASSERT_TRUE(window);  // destroyed from the event loop, not inside its own handler
  RunDeferredDeletes();
  EXPECT_FALSE(window);
  EXPECT_TRUE(owner.findChildren<TickerWindow*>().isEmpty());
}

TEST_F(TickerWindowTest, HiddenWhenTheFirstLineIsEmptyAndNeverShownLater) {
  // With a visible owner, the window can only be hidden through its own doing.
  owner.show();
  window->Start();
  EXPECT_TRUE(window->isHidden());
  line = "news that came too late";
  window->RebuildTick();
  window->FrameTick();
  EXPECT_TRUE(window->isHidden());
  EXPECT_EQ(window->Frame(), "");
  line.clear();
  // A window that was never shown still goes away once its line is empty.
  window->RebuildTick();
  RunDeferredDeletes();
  EXPECT_FALSE(window);
}

TEST_F(TickerWindowTest, LargeDefaultFontShrinksToTheBarHeight) {
  const QFont before = QApplication::font();
  QFont large = before;
  large.setPixelSize(30);
  QApplication::setFont(large);
  // The font is fitted during construction, so the large default is needed only for this statement
  // and is put back before the checks can fail.
  TickerWindow tall(&owner, kHostRect, kWhite, kRed, [](std::int64_t) { return "Happy gaming"; });
  QApplication::setFont(before);
  EXPECT_EQ(tall.font().family(), large.family());
  EXPECT_LE(QFontMetrics(tall.font()).height(), kHostRect.height());
  // Together with the line above, this allows heights of 11 to 14 pixels for a bar of 14.
  EXPECT_GT(QFontMetrics(tall.font()).height(), kHostRect.height() - 4);  // not needlessly small
}

TEST_F(TickerWindowTest, LineIsPlainTextNeverMarkup) {
  const QString markup = QStringLiteral("<b><font color=\"#00ff00\">Hi</font></b>");
  // Deleting the window clears the QPointer, which then takes a wider one; at 400 pixels the whole
  // markup has room to stand still.
  delete window;
  window = new TickerWindow(&owner, QRect(0, 0, 400, 20), kWhite, kRed,
                            [&](std::int64_t) { return markup.toStdString(); });
  window->Start();
  EXPECT_EQ(window->Frame(), markup);
  const QImage picture = Picture();
  KeepPicture(picture, "markup");
  // White has equal green and red, and blends with the red background have less green. Only the
  // colour named in the markup could give more green than red.
  EXPECT_EQ(test::CountPixels(picture, [](QColor c) { return c.green() > c.red(); }), 0);
  // The tags themselves are drawn: far wider than "Hi" alone.
  const int hiWidth = QFontMetrics(window->font()).horizontalAdvance("Hi");
  EXPECT_GT(InkOf(picture, kRed).last, 5 * hiWidth);
}

TEST_F(TickerWindowTest, TimersScrollAndEndTheWindowByThemselves) {
  line = "A line far too long for the little window, so it has to scroll along";
  owner.show();
  window->Start();
  const QString first = window->Frame();
  // Waiting runs the event loop, so here the window's own timers call the frame and rebuild steps.
  ASSERT_TRUE(test::WaitUntil([&] { return window->Frame() != first; }));
  ASSERT_TRUE(test::WaitUntil([&] { return window->TickCounter() >= 1; }));
  line.clear();
  EXPECT_TRUE(test::WaitUntil([&] { return window.isNull(); }));
}

}  // namespace
}  // namespace kestrel
