/*
 * Builds the About box from fixed places given in dialog units. The constructor first measures the
 * dialog's font to get units_, then turns each place into pixels through Place and puts a label,
 * button or link widget there. The link widgets paint their own text and open their page when
 * pressed, while OK closes the box through accept. The widgets are children of the dialog, so Qt
 * deletes them with it.
 */
#include "app/about_dlg.h"

#include <QDesktopServices>
#include <QFontMetrics>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <tuple>
#include <utility>

#include "app/about_layout.h"
#include "app/help_services.h"
#include "app/program_name.h"
#include "settings/dialog/resource_icon.h"

namespace kestrel {
namespace {

constexpr const char* kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
constexpr QRgb kLinkColour = 0xFF0000FF;  // blue
// A light face keeps the small print small.
constexpr QFont::Weight kNoticeWeight = QFont::ExtraLight;
constexpr int kSmallestNoticePixelSize = 6;

const QString& RightsNotice() {
  static const QString text = QStringLiteral(
      "Copyright \u00A9 Wrenfield Software.\n"
      "All rights reserved.");
  return text;
}

const QString& WarningNotice() {
  static const QString text = QStringLiteral(
      "Warning: this program is protected by copyright law and international treaties. "
      "Unauthorised reproduction or distribution of it, or of any part of it, may be "
      "prosecuted.");
  return text;
}

const QString& TrademarkNotice() {
  static const QString text = QStringLiteral(
      "Vantor and Plumkin Slots are trademarks of their owners, as are the names of other game "
      "portals and their games; they are used here only to name the games Kestrel works with. "
      "Wrenfield Software is not affiliated with, sponsored or endorsed by Vantor, any other "
      "game portal, or the owners of these trademarks.");
  return text;
}

// A string_view need not end in a null, so its length is passed along.
QString Text(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// QRect takes a width and a height here, not the second corner.
QRect ToQRect(const WindowRect& r) {
  return {r.left, r.top, r.Width(), r.Height()};
}

QLabel* Label(const QString& text, const char* name, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(QString::fromLatin1(name));
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  return label;
}

}  // namespace

QFont NoticeFont(const QFont& base) {
  QFont font = base;
  // Set before measuring, as the weight can change the metrics.
  font.setWeight(kNoticeWeight);
  // A font's height is its ascent plus descent and is often more than its pixel size, so the
  // search starts at 11 and steps down. If not even 6 fits, the loop ends with 6 set and the lines
  // are higher than the limit.
  for (int size = kNoticeLineHeightPx; size >= kSmallestNoticePixelSize; --size) {
    font.setPixelSize(size);
    if (QFontMetrics(font).height() <= kNoticeLineHeightPx) break;
  }
  return font;
}

AboutLinkArea::AboutLinkArea(QString text, QUrl page, QWidget* parent)
    : QWidget(parent), text_(std::move(text)), page_(std::move(page)) {
  setCursor(Qt::PointingHandCursor);
  setToolTip(page_.toString());
  // The text is painted, not held by a label, so assistive tools get it from here. The members are
  // used because the parameters have been moved from.
  setAccessibleName(text_);
}

void AboutLinkArea::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setPen(QColor::fromRgba(kLinkColour));
  painter.drawText(rect(), Qt::AlignHCenter | Qt::AlignTop, text_);
}

void AboutLinkArea::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    // The base class ignores the press, so it goes on to the parent widget.
    QWidget::mousePressEvent(event);
    return;
  }
  QDesktopServices::openUrl(page_);
  event->accept();
}

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QString::fromLatin1(kAboutTitle));
  setObjectName(QStringLiteral("aboutBox"));
  setModal(true);

  const QFontMetrics metrics(font());
  // Must come before the first call of Place, which scales by units_. Measuring the whole alphabet
  // keeps one wide or narrow letter from deciding the width.
  units_ = BaseUnitsOf(metrics.horizontalAdvance(QString::fromLatin1(kAlphabet)), metrics.height());
  // The children have fixed pixel places and no layout to move them, so the box must not be
  // resized.
  setFixedSize(Place(kAboutBox).size());

  QLabel* icon = Label(QString(), "icon", this);
  icon->setPixmap(ResourcePixmap(kProgramIcon));
  icon->setGeometry(Place(kAboutIcon));
  Label(QString::fromLatin1(kProgramTitle), "name", this)->setGeometry(Place(kAboutName));
  Label(RightsNotice(), "rights", this)->setGeometry(Place(kAboutRights));

  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  ok->setObjectName(QStringLiteral("ok"));
  ok->setDefault(true);
  ok->setGeometry(Place(kAboutOk));
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);

  for (const auto& [text, name, place] :
       {std::tuple{"Contact", "contactLabel", kAboutContactLabel},
        std::tuple{"Website", "websiteLabel", kAboutWebsiteLabel}}) {
    QLabel* label = Label(QString::fromLatin1(text), name, this);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    label->setGeometry(Place(place));
  }

  auto* contact = new AboutLinkArea(Text(kSupportEmail), SupportPage(), this);
  contact->setObjectName(QStringLiteral("contactLink"));
  contact->setGeometry(LinkRect(AboutLink::kContact));
  auto* website = new AboutLinkArea(Text(kMakerDomain), MakerPage(kMakerHomePath), this);
  website->setObjectName(QStringLiteral("websiteLink"));
  website->setGeometry(LinkRect(AboutLink::kWebsite));

  const QFont small = NoticeFont(font());
  // The tuples hold pointers to the notices, which stay valid because each notice is a static
  // string.
  for (const auto& [text, name, place] :
       {std::tuple{&WarningNotice(), "warningNotice", kAboutWarningNotice},
        std::tuple{&TrademarkNotice(), "trademarkNotice", kAboutTrademarkNotice}}) {
    QLabel* notice = Label(*text, name, this);
    notice->setFont(small);
    notice->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    notice->setAlignment(Qt::AlignCenter);
    notice->setWordWrap(true);
    notice->setGeometry(Place(place));
  }
}

CAboutDlg::~CAboutDlg() = default;

QRect CAboutDlg::Place(const DialogRect& rect) const {
  return ToQRect(ToPixels(rect, units_));
}

// The constructor places the link widgets with this too, so the reported place and the real one
// agree. Anything but kWebsite gives the contact link's place.
QRect CAboutDlg::LinkRect(AboutLink link) const {
  return Place(link == AboutLink::kWebsite ? kAboutWebsiteLink : kAboutContactLink);
}

}  // namespace kestrel
