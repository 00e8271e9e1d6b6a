#pragma once

#include <QDialog>
#include <QFont>
#include <QRect>
#include <QString>
#include <QUrl>

#include "app/dialog_units.h"

class QMouseEvent;
class QPaintEvent;

namespace kestrel {

inline constexpr const char* kAboutTitle = "About Plumkin Slots Kestrel";
inline constexpr int kProgramIcon = 128;  // res/bitmaps
// The notices' small font: lines this many pixels high.
inline constexpr int kNoticeLineHeightPx = 11;

enum class AboutLink { kWebsite, kContact };

// The About box: the program's icon, name and version, the maker's rights
// notice, two links (the maker's web site and support contact) and two
// notices. Over a link the cursor is a hand, and a left click opens its page
// in the default browser; a click anywhere else opens nothing. Run it
// modally with exec(); it closes with OK or its close box.
class CAboutDlg : public QDialog {
  Q_OBJECT

 public:
  explicit CAboutDlg(QWidget* parent = nullptr);
  ~CAboutDlg() override;

  // The dialog units the box is laid out in (from its font).
  const DialogBaseUnits& Units() const { return units_; }
  // Where a link lies, in client pixels.
  QRect LinkRect(AboutLink link) const;

 private:
  QRect Place(const DialogRect& rect) const;

  DialogBaseUnits units_;
};

// A link of the About box: its text in blue, centred at the top of its
// place, a hand cursor over the place, and a left click opens the page.
class AboutLinkArea : public QWidget {
  Q_OBJECT

 public:
  AboutLinkArea(QString text, QUrl page, QWidget* parent);

  const QString& Text() const { return text_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  QString text_;
  QUrl page_;
};

// The notices' font: `base` at the largest pixel size whose lines are at
// most kNoticeLineHeightPx high, light.
QFont NoticeFont(const QFont& base);

}  // namespace kestrel
