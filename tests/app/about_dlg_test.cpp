/*
 * Drives a shown about box the way a user would and checks its texts, layout, cursors, clicks and
 * painting. The fixture builds a new dialog for each test, and a recorder named browser collects
 * the pages opened. Controls are found by object name, and points are given in the dialog's
 * coordinates, taken from LinkRect or a child's geometry. The cursor and click tests run tables of
 * cases, with points just inside and just outside a link's edge.
 */
#include "app/about_dlg.h"

#include <gtest/gtest.h>

#include <QCursor>
#include <QFontMetrics>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "app/about_layout.h"
#include "app/help_services.h"
#include "tests/support/qt_widgets.h"
#include "tests/support/url_recorder.h"

namespace kestrel {
namespace {

// Searches all descendants for an object of type T with this name. It throws instead of returning
// null, since a reference has to refer to something; the test then fails with the missing name in
// the message.
template <typename T>
T& Get(QWidget& dialog, const char* name) {
  T* child = dialog.findChild<T*>(QString::fromLatin1(name));
  if (child == nullptr) throw std::runtime_error(std::string("no control named ") + name);
  return *child;
}

// QRect's right and bottom edges lie inside it, so a rectangle 10 wide starting at 0 has its
// centre at x = 4.
QPoint Centre(const QRect& r) {
  return r.center();
}

class AboutDlgTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dialog = std::make_unique<CAboutDlg>();
    dialog->show();
    // A failure here ends SetUp, and GoogleTest then skips the test body, so no test runs against
    // a window that was never exposed.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
  }

  // The cursor over a point of the box, as Qt resolves it: that of the
  // control under the point, or of the nearest of its parents that has one.
  Qt::CursorShape CursorAt(QPoint at) const {
    // childAt gives null over the box's bare ground. WA_SetCursor marks a widget with a cursor of
    // its own; without that test cursor() could return an inherited shape, and the walk could not
    // tell the two apart.
    for (QWidget* w = dialog->childAt(at); w != nullptr; w = w->parentWidget()) {
      if (w->testAttribute(Qt::WA_SetCursor)) return w->cursor().shape();
    }
    return dialog->testAttribute(Qt::WA_SetCursor) ? dialog->cursor().shape() : Qt::ArrowCursor;
  }
  // Clicks a point of the box, as the window system would: the click goes
  // to the control under the point, and on to its parents while unhandled.
  void ClickAt(QPoint at, Qt::MouseButton button) {
    QWidget* target = dialog->childAt(at);
    if (target == nullptr) target = dialog.get();
    // mouseClick wants a position in the target's own coordinates, hence the mapping from the
    // dialog's.
    QTest::mouseClick(target, button, Qt::NoModifier, target->mapFrom(dialog.get(), at));
  }
  // geometry() is relative to the parent, so this is in box coordinates for direct children of the
  // dialog.
  QRect Child(const char* name) { return Get<QWidget>(*dialog, name).geometry(); }

  std::unique_ptr<CAboutDlg> dialog;
  test::UrlRecorder browser;
};

TEST_F(AboutDlgTest, ShowsNameIconLinksAndNotices) {
  EXPECT_EQ(dialog->windowTitle(), "About Plumkin Slots Kestrel");
  EXPECT_EQ(Get<QLabel>(*dialog, "name").text(), "Plumkin Slots Kestrel 1.1 - Vantor version");
  const QPixmap icon = Get<QLabel>(*dialog, "icon").pixmap();
  EXPECT_EQ(icon.size(), QSize(32, 32));
  // The icon's white surround is transparent.
  EXPECT_EQ(icon.toImage().pixelColor(0, 0).alpha(), 0);
  EXPECT_TRUE(Get<QLabel>(*dialog, "rights").text().contains("All rights reserved"));
  EXPECT_EQ(Get<QPushButton>(*dialog, "ok").text(), "OK");
  EXPECT_TRUE(Get<QPushButton>(*dialog, "ok").isDefault());
  EXPECT_EQ(Get<QLabel>(*dialog, "contactLabel").text(), "Contact");
  EXPECT_EQ(Get<QLabel>(*dialog, "websiteLabel").text(), "Website");

  for (const char* name : {"warningNotice", "trademarkNotice"}) {
    SCOPED_TRACE(name);
    const QLabel& notice = Get<QLabel>(*dialog, name);
    EXPECT_LE(QFontMetrics(notice.font()).height(), kNoticeLineHeightPx);
    EXPECT_GE(QFontMetrics(notice.font()).height(), kNoticeLineHeightPx - 1);
    EXPECT_EQ(notice.frameShadow(), QFrame::Sunken);
    EXPECT_TRUE(notice.alignment() & Qt::AlignHCenter);
    EXPECT_TRUE(notice.wordWrap());
  }
  EXPECT_TRUE(Get<QLabel>(*dialog, "warningNotice").text().contains("prosecuted"));
  EXPECT_TRUE(Get<QLabel>(*dialog, "trademarkNotice").text().contains("not affiliated"));
  // Every notice fits its box.
  for (const char* name : {"name", "rights", "warningNotice", "trademarkNotice"}) {
    SCOPED_TRACE(name);
    const QLabel& label = Get<QLabel>(*dialog, name);
    EXPECT_LE(label.heightForWidth(label.width()), label.height());
    // An unwrapped text that is too wide is not given away by its height, so its width is checked
    // as well.
    if (!label.wordWrap()) {
      EXPECT_LE(label.sizeHint().width(), label.width());
    }
  }
}

TEST_F(AboutDlgTest, LinkRectanglesFollowTheLayout) {
  // The expected rectangles are scaled with the dialog's own units, so no pixel sizes are fixed in
  // the test.
  const WindowRect website = ToPixels(kAboutWebsiteLink, dialog->Units());
  EXPECT_EQ(dialog->LinkRect(AboutLink::kWebsite),
            QRect(website.left, website.top, website.Width(), website.Height()));
  const WindowRect contact = ToPixels(kAboutContactLink, dialog->Units());
  EXPECT_EQ(dialog->LinkRect(AboutLink::kContact),
            QRect(contact.left, contact.top, contact.Width(), contact.Height()));
  const WindowRect box = ToPixels(kAboutBox, dialog->Units());
  EXPECT_EQ(dialog->size(), QSize(box.Width(), box.Height()));
  // The links lie between the labels and the notices, clear of every other
  // control, and their texts fit them.
  for (const auto& [link, name, text] :
       {std::tuple{AboutLink::kWebsite, "websiteLink", "www.plumkinslots.example"},
        std::tuple{AboutLink::kContact, "contactLink", "support@plumkinslots.example"}}) {
    SCOPED_TRACE(name);
    const QRect r = dialog->LinkRect(link);
    const AboutLinkArea& area = Get<AboutLinkArea>(*dialog, name);
    EXPECT_EQ(area.geometry(), r);
    EXPECT_EQ(area.Text(), text);
    // Both corners are pixels inside the link, so another control lying over either would be found
    // here instead.
    EXPECT_EQ(dialog->childAt(r.topLeft()), &area);
    EXPECT_EQ(dialog->childAt(r.bottomRight()), &area);
    EXPECT_LE(QFontMetrics(area.font()).horizontalAdvance(area.Text()), r.width());
    for (const QWidget* other : dialog->findChildren<QWidget*>()) {
      // Only direct children share the dialog's coordinates with r; a nested widget's geometry
      // could not be compared.
      if (other != &area && other->parentWidget() == dialog.get()) {
        EXPECT_FALSE(other->geometry().intersects(r)) << other->objectName().toStdString();
      }
    }
  }
}

TEST_F(AboutDlgTest, HandCursorOnlyOverTheLinks) {
  const QRect website = dialog->LinkRect(AboutLink::kWebsite);
  const QRect contact = dialog->LinkRect(AboutLink::kContact);
  struct Case {
    const char* name;
    QPoint at;
    bool hand;
  };
  // topRight() + (1, 0) and bottomLeft() + (0, 1) are the first pixels outside; the corners
  // themselves are the last ones inside. The point between the links relies on contact lying left
  // of the web site.
  const Case cases[] = {
      {"web-site link", Centre(website), true},
      {"outside, right of the web-site link", website.topRight() + QPoint(1, 0), false},
      {"web-site link, top left corner", website.topLeft(), true},
      {"the Website label", Centre(Child("websiteLabel")), false},
      {"contact link", Centre(contact), true},
      {"below the contact link", contact.bottomLeft() + QPoint(0, 1), false},
      {"contact link, bottom right corner", contact.bottomRight(), true},
      {"the Contact label", Centre(Child("contactLabel")), false},
      {"between the links", QPoint((contact.right() + website.left()) / 2, contact.center().y()),
       false},
      {"the warning notice", Centre(Child("warningNotice")), false},
      {"the name", Centre(Child("name")), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(CursorAt(c.at) == Qt::PointingHandCursor, c.hand);
  }
}

TEST_F(AboutDlgTest, ClickOpensTheLinksPageOnly) {
  const QRect website = dialog->LinkRect(AboutLink::kWebsite);
  const QRect contact = dialog->LinkRect(AboutLink::kContact);
  struct Case {
    const char* name;
    QPoint at;
    Qt::MouseButton button;
    std::vector<QUrl> expect;
  };
  const QUrl site(QStringLiteral("https://www.plumkinslots.example/"));
  const QUrl support(QStringLiteral("https://www.plumkinslots.example/support/"));
  const Case cases[] = {
      {"web-site link", Centre(website), Qt::LeftButton, {site}},
      {"contact link", Centre(contact), Qt::LeftButton, {support}},
      {"contact link, bottom right corner", contact.bottomRight(), Qt::LeftButton, {support}},
      {"web-site link, right button", Centre(website), Qt::RightButton, {}},
      {"the Website label", Centre(Child("websiteLabel")), Qt::LeftButton, {}},
      {"the Contact label", Centre(Child("contactLabel")), Qt::LeftButton, {}},
      {"right of the web-site link", website.topRight() + QPoint(1, 0), Qt::LeftButton, {}},
      {"the trademark notice", Centre(Child("trademarkNotice")), Qt::LeftButton, {}},
      {"the icon", Centre(Child("icon")), Qt::LeftButton, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Emptied first, so that the list holds this case's pages alone; comparing it whole also
    // catches a page opened twice.
    browser.Clear();
    ClickAt(c.at, c.button);
    EXPECT_EQ(browser.Opened(), c.expect);
  }
  EXPECT_TRUE(dialog->isVisible());
}

// Blue link text inside each link rectangle, none between them; the same
// picture at every repaint.
TEST_F(AboutDlgTest, PaintsTheLinkTextsTheSameEachTime) {
  // Pure blue (0, 0, 255) counts, a paler edge pixel such as (128, 128, 255) does not, so the
  // count covers the core of the strokes and not every painted pixel.
  const auto isBlue = [](QColor c) { return c.blue() > 200 && c.red() < 90 && c.green() < 90; };
  const auto blueIn = [&](const QImage& image, const QRect& r) {
    int count = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
      for (int x = r.left(); x <= r.right(); ++x) count += isBlue(image.pixelColor(x, y)) ? 1 : 0;
    return count;
  };
  const QImage first = dialog->grab().toImage();
  const QRect website = dialog->LinkRect(AboutLink::kWebsite);
  const QRect contact = dialog->LinkRect(AboutLink::kContact);
  EXPECT_GT(blueIn(first, website), 20);
  EXPECT_GT(blueIn(first, contact), 20);
  // The strip excludes both links: with contact ending at x = 100 and the web site starting at 120
  // it covers 101 to 119.
  EXPECT_EQ(blueIn(first, QRect(QPoint(contact.right() + 1, contact.top()),
                                QPoint(website.left() - 1, contact.bottom()))),
            0);
  for (int i = 0; i < 3; ++i) {
    dialog->repaint();
    // Compares the images pixel for pixel, so text drawn over itself with darkening edges would
    // show up.
    EXPECT_EQ(dialog->grab().toImage(), first);
  }
}

TEST_F(AboutDlgTest, OkCloses) {
  QTest::mouseClick(&Get<QPushButton>(*dialog, "ok"), Qt::LeftButton);
  EXPECT_FALSE(dialog->isVisible());
  EXPECT_EQ(dialog->result(), QDialog::Accepted);
  EXPECT_TRUE(browser.Opened().empty());
}

TEST_F(AboutDlgTest, RendersForALook) {
  // QImage::save does not create folders, so the folder has to exist first. The test checks only
  // that the file is written, not what it shows.
  std::filesystem::create_directories(KESTREL_SCREENSHOT_DIR);
  EXPECT_TRUE(dialog->grab().toImage().save(KESTREL_SCREENSHOT_DIR "/about_box.png"));
}

}  // namespace
}  // namespace kestrel
