#include "app/about_dlg.h"

#include <QFontMetrics>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QString>

#include "app/help_services.h"
#include "app/program_name.h"
#include "settings/dialog/resource_icon.h"

namespace kestrel {
namespace {

constexpr const char* kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
// The link texts' colour.
constexpr QRgb kLinkColour = 0xFF0000FF;  // blue
// A light face keeps the small print small.
constexpr QFont::Weight kNoticeWeight = QFont::ExtraLight;

const QString& RightsNotice() {
  static const QString text = QStringLiteral(
      "Copyright \u00A9 Wrenfield Software.\n"
      "All rights reserved.");
  return text;
}

const QString& WarningNotice() {
  static const QString text = QStringLiteral(
      "Warning: this program is protected by copyright law and international treaties. "
      "Unauthorised reproduction or distribution of this program, or of any part of it, "
      "may result in civil and criminal penalties and will be prosecuted.");
  return text;
}

const QString& TrademarkNotice() {
  static const QString text = QStringLiteral(
      "Vantor and Plumkin Slots are trademarks of their owners, as are the names of other game "
      "portals and their games; they are used here only to identify the games Kestrel works "
      "with. Wrenfield Software is not affiliated with, sponsored or endorsed by Vantor, any "
      "other game portal, or the owners of these trademarks.");
  return text;
}

QString Text(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QRect ToQRect(const WindowRect& r) {
  return {r.left, r.top, r.Width(), r.Height()};
}

}  // namespace

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QString::fromLatin1(kAboutTitle));
  setObjectName(QStringLiteral("aboutBox"));
  setModal(true);
  setMouseTracking(true);

  const QFontMetrics metrics(font());
  units_ = BaseUnitsOf(metrics.horizontalAdvance(QString::fromLatin1(kAlphabet)), metrics.height());
  setFixedSize(Place(kAboutBox).size());

  auto* icon = new QLabel(this);
  icon->setObjectName(QStringLiteral("icon"));
  icon->setPixmap(ResourcePixmap(kProgramIcon));
  icon->setGeometry(Place(kAboutIcon));
  icon->setAlignment(Qt::AlignLeft | Qt::AlignTop);

  auto* name = new QLabel(QString::fromLatin1(kProgramTitle), this);
  name->setObjectName(QStringLiteral("name"));
  name->setGeometry(Place(kAboutName));

  auto* rights = new QLabel(RightsNotice(), this);
  rights->setObjectName(QStringLiteral("rights"));
  rights->setGeometry(Place(kAboutRights));
  rights->setAlignment(Qt::AlignLeft | Qt::AlignTop);

  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  ok->setObjectName(QStringLiteral("ok"));
  ok->setDefault(true);
  ok->setGeometry(Place(kAboutOk));
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);

  auto* contact = new QLabel(QStringLiteral("Contact"), this);
  contact->setObjectName(QStringLiteral("contactLabel"));
  contact->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  contact->setGeometry(Place(kAboutContactLabel));
  auto* website = new QLabel(QStringLiteral("Website"), this);
  website->setObjectName(QStringLiteral("websiteLabel"));
  website->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  website->setGeometry(Place(kAboutWebsiteLabel));

  noticeFont_ = font();
  noticeFont_.setPixelSize(kNoticeFontHeightPx);
  noticeFont_.setWeight(kNoticeWeight);
  const auto notice = [this](const QString& text, const char* objectName, const DialogRect& place) {
    auto* label = new QLabel(text, this);
    label->setObjectName(QString::fromLatin1(objectName));
    label->setFont(noticeFont_);
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setGeometry(Place(place));
  };
  notice(WarningNotice(), "warningNotice", kAboutWarningNotice);
  notice(TrademarkNotice(), "trademarkNotice", kAboutTrademarkNotice);
}

CAboutDlg::~CAboutDlg() = default;

QRect CAboutDlg::Place(const DialogRect& rect) const {
  return ToQRect(ToPixels(rect, units_));
}

QRect CAboutDlg::LinkRect(AboutLink link) const {
  switch (link) {
    case AboutLink::kWebsite:
      return Place(kAboutWebsiteLink);
    case AboutLink::kContact:
      return Place(kAboutContactLink);
    case AboutLink::kNone:
      break;
  }
  return {};
}

void CAboutDlg::paintEvent(QPaintEvent* event) {
  QDialog::paintEvent(event);
  QPainter painter(this);
  painter.setPen(QColor::fromRgba(kLinkColour));
  painter.setFont(font());
  painter.drawText(LinkRect(AboutLink::kWebsite), Qt::AlignHCenter | Qt::AlignTop,
                   Text(kMakerDomain));
  painter.drawText(LinkRect(AboutLink::kContact), Qt::AlignHCenter | Qt::AlignTop,
                   Text(kSupportEmail));
}

void CAboutDlg::mouseMoveEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  if (AboutLinkAt({at.x(), at.y()}, units_) != AboutLink::kNone) {
    setCursor(Qt::PointingHandCursor);
  } else {
    unsetCursor();
  }
  QDialog::mouseMoveEvent(event);
}

void CAboutDlg::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    const QPoint at = event->position().toPoint();
    switch (AboutLinkAt({at.x(), at.y()}, units_)) {
      case AboutLink::kWebsite:
        OpenMakerWebsite();
        break;
      case AboutLink::kContact:
        OpenSupportPage();
        break;
      case AboutLink::kNone:
        break;
    }
  }
  QDialog::mousePressEvent(event);
}

}  // namespace kestrel
