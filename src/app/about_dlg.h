#pragma once

#include <QDialog>
#include <QFont>

#include "app/about_layout.h"
#include "app/dialog_units.h"

class QMouseEvent;
class QPaintEvent;

namespace kestrel {

inline constexpr const char* kAboutTitle = "About Plumkin Slots Kestrel";
inline constexpr int kProgramIcon = 128;  // res/bitmaps
// The notices' small font.
inline constexpr int kNoticeFontHeightPx = 11;

// The About box: the program's icon, name and version, the maker's rights
// notice, two links (the maker's web site and support contact) and two
// notices. Over a link the cursor is a hand, and a click opens its page in
// the default browser; a click anywhere else opens nothing. Run it modally
// with exec(); it closes with OK or its close box.
class CAboutDlg : public QDialog {
  Q_OBJECT

 public:
  explicit CAboutDlg(QWidget* parent = nullptr);
  ~CAboutDlg() override;

  // The dialog units the box is laid out in (from its font).
  const DialogBaseUnits& Units() const { return units_; }
  // Where a link lies, in client pixels.
  QRect LinkRect(AboutLink link) const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  QRect Place(const DialogRect& rect) const;

  DialogBaseUnits units_;
  QFont noticeFont_;
};

}  // namespace kestrel
