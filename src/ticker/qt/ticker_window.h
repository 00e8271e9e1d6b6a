#pragma once

#include <QColor>
#include <QRect>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace kestrel {

inline constexpr int kTickerFrameMs = 150;
inline constexpr int kTickerRebuildMs = 1000;

// The ticker's child window over the host rectangle: the ticker line in the
// text colour on the background colour, still when it fits, otherwise
// scrolling one character every kTickerFrameMs and wrapping round with
// " ... ". Every kTickerRebuildMs the line is built again for the next tick;
// an empty line destroys the window. A window whose first line is empty stays
// hidden for good.
class TickerWindow : public QWidget {
 public:
  // Builds the ticker line (UTF-8) for a tick: 0, 0, 1, 2, ...
  using LineSource = std::function<std::string(std::int64_t tickCounter)>;

  // A hidden child of owner at rect; nothing runs before Start.
  TickerWindow(QWidget* owner, const QRect& rect, QColor text, QColor background,
               LineSource source);

  // Builds the first line, shows the window unless it is empty, and starts the
  // two timers.
  void Start();

  // What the two timers do: the next frame of the line (and a repaint), and
  // the line built again for the next tick. Public so that a test can step
  // the window without waiting for its timers.
  void FrameTick();
  void RebuildTick();

  // The line as last built, the characters drawn now, the tick counter.
  const QString& Line() const { return line; }
  const QString& Frame() const { return frame; }
  std::int64_t TickCounter() const { return tickCounter; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void NextFrameOfLine();
  // How many leading characters of text fit into the window's width.
  std::size_t CharactersThatFit(const std::u32string& text) const;

  QColor textColour;
  QColor backgroundColour;
  LineSource source;
  QTimer frameTimer;
  QTimer rebuildTimer;
  QString line;
  std::u32string lineCharacters;
  std::size_t fit = 0;  // of lineCharacters
  std::size_t scrollIndex = 0;
  QString frame;
  std::int64_t tickCounter = 0;
};

}  // namespace kestrel
