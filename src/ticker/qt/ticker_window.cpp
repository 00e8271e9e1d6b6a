#include "ticker/qt/ticker_window.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QPaintEvent>
#include <QPainter>
#include <utility>

#include "ticker/ticker_scroll.h"

namespace kestrel {
namespace {

// The smallest pixel size the text is shrunk to for a low window.
constexpr int kSmallestPixelSize = 6;

// The default font, made just small enough that a whole line, descenders
// included, fits into height.
QFont FontFittingHeight(QFont font, int height) {
  int pixelSize = QFontInfo(font).pixelSize();
  while (QFontMetrics(font).height() > height && pixelSize > kSmallestPixelSize) {
    font.setPixelSize(--pixelSize);
  }
  return font;
}

// Measuring starts with this many characters and doubles, so a long line
// costs only about as much as the part of it that shows.
constexpr std::size_t kFirstMeasuredLength = 32;

QString ToQString(const std::u32string& text, std::size_t length) {
  return QString::fromUcs4(text.data(), static_cast<qsizetype>(std::min(length, text.size())));
}

// The shortest prefix of text, at least kFirstMeasuredLength long in steps of
// doubling, that is wider than width: everything after it is clipped anyway.
std::size_t VisibleLength(const QFontMetricsF& metrics, const std::u32string& text, qreal width) {
  std::size_t length = kFirstMeasuredLength;
  while (length < text.size() && metrics.horizontalAdvance(ToQString(text, length)) <= width) {
    length *= 2;
  }
  return std::min(length, text.size());
}

}  // namespace

TickerWindow::TickerWindow(QWidget* owner, const QRect& rect, QColor text, QColor background,
                           LineSource lineSource)
    : QWidget(owner),
      textColour(text),
      backgroundColour(background),
      source(std::move(lineSource)) {
  setGeometry(rect);
  setFont(FontFittingHeight(font(), rect.height()));
  setAttribute(Qt::WA_OpaquePaintEvent);
  hide();  // explicitly, so showing the owner does not show it
  frameTimer.setInterval(kTickerFrameMs);
  rebuildTimer.setInterval(kTickerRebuildMs);
  connect(&frameTimer, &QTimer::timeout, this, &TickerWindow::FrameTick);
  connect(&rebuildTimer, &QTimer::timeout, this, &TickerWindow::RebuildTick);
}

void TickerWindow::Start() {
  line = QString::fromStdString(source(0));
  lineCharacters = line.toStdU32String();
  fit = CharactersThatFit(lineCharacters);
  if (!line.isEmpty()) {
    show();
    NextFrameOfLine();
    update();
  }
  frameTimer.start();
  rebuildTimer.start();
}

std::size_t TickerWindow::CharactersThatFit(const std::u32string& text) const {
  const QFontMetricsF metrics(font());
  const qreal width = contentsRect().width();
  std::size_t low = 0;
  std::size_t high = VisibleLength(metrics, text, width);
  if (metrics.horizontalAdvance(ToQString(text, high)) <= width) return high;
  // low fits, high does not.
  while (high - low > 1) {
    const std::size_t middle = low + (high - low) / 2;
    if (metrics.horizontalAdvance(ToQString(text, middle)) <= width) {
      low = middle;
    } else {
      high = middle;
    }
  }
  return low;
}

void TickerWindow::NextFrameOfLine() {
  const std::u32string shown = NextFrame(lineCharacters, fit, scrollIndex);
  const QFontMetricsF metrics(font());
  frame = ToQString(shown, VisibleLength(metrics, shown, contentsRect().width()));
}

void TickerWindow::FrameTick() {
  // A hidden window is never painted, so its line does not move either.
  if (isHidden()) return;
  NextFrameOfLine();
  update();
}

void TickerWindow::RebuildTick() {
  const std::string next = source(tickCounter);
  if (next.empty()) {
    frameTimer.stop();
    rebuildTimer.stop();
    deleteLater();
    return;
  }
  const QString built = QString::fromStdString(next);
  if (built != line) {
    line = built;
    lineCharacters = line.toStdU32String();
    fit = CharactersThatFit(lineCharacters);
  }
  ++tickCounter;
}

void TickerWindow::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  painter.fillRect(event->rect(), backgroundColour);
  painter.setPen(textColour);
  painter.drawText(contentsRect(), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, frame);
}

}  // namespace kestrel
