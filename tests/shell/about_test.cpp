/*
 * Checks the about box: its version line from the application version, its notice, fixed size,
 * missing close button and the cross cursor over the link only. The fixture points the program
 * folder at a temporary directory and replaces the browser opener and the problem reporter with
 * recorders. The link's path is then exercised three ways: it writes the shipped guide as an HTML
 * page into that folder and hands its local URL to the opener, the opener refuses it, or the page
 * cannot be written.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QTemporaryDir>

#include "base/problem_report.h"
#include "base/resources/pictures.h"
#include "controls/button_class.h"
#include "core/state/declarations.h"
#include "shell/about.h"

namespace {

class AboutBox : public testing::Test {
 protected:
  void SetUp() override {
    // The trailing slash matters: the guide's path is compared below as this string plus the file
    // name.
    Declarations::App_App_Path = dir.path().toStdString() + "/";
    QCoreApplication::setApplicationVersion("3.1.4");
    // Each URL is recorded and the opener returns browserAnswers, so setting it false makes the
    // box see the browser as refusing the page.
    About::hooks().openUrl = [this](const QUrl& url) {
      opened.push_back(url);
      return browserAnswers;
    };
    ProblemReport::handler() = [this](const std::string& m) { told.push_back(m); };
  }
  // Runs any posted deleteLater so a box closed during a test is gone before the next one.
  void TearDown() override { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
  void pressLink(About* box) {
    // The press lands at (10, 5), inside the link label, and is sent straight to it, so the box
    // need not be shown.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(10, 5), QPointF(10, 5), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(box->StaticText2, &press);
  }

  QTemporaryDir dir;
  std::vector<QUrl> opened;
  std::vector<std::string> told;
  bool browserAnswers = true;
};

TEST_F(AboutBox, TheVersionLineAndTheNotice) {
  // QPointer turns null once the box is deleted, which the check after the button click relies on.
  QPointer<About> box = About::shared();
  EXPECT_EQ(box->Labver->text(), "Corvanta Version: 3.1.4");
  EXPECT_TRUE(box->Label5->text().contains("Corvanta"));
  EXPECT_EQ(box->size(), QSize(550, 356));
  EXPECT_FALSE(box->windowFlags() & Qt::WindowCloseButtonHint);
  EXPECT_EQ(box->StaticText2->cursor().shape(), AppResources::MousePointer_Cross().shape()) << "over the link";
  EXPECT_EQ(box->cursor().shape(), Qt::ArrowCursor) << "only there";
  box->ButtonClass1->Click();
  // The button closes the box by a posted deletion; only after this flush does the pointer read
  // null.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(box);
  QCoreApplication::setApplicationVersion("3.2");
  // shared() builds a fresh box, which reads the application version again rather than keeping the
  // old text.
  EXPECT_EQ(About::shared()->Labver->text(), "Corvanta Version: 3.2") << "a new box writes it again";
}

// The link opens the user guide shipped inside the program, as a page in the
// data folder, each time it is pressed; the box stays open.
TEST_F(AboutBox, TheLinkOpensTheShippedGuideInTheBrowser) {
  QPointer<About> box = About::shared();
  box->show();
  pressLink(box);
  pressLink(box);
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_TRUE(opened[0].isLocalFile());
  const QString path = opened[0].toLocalFile();
  EXPECT_EQ(path.toStdString(), Declarations::App_App_Path + "README.html");
  QFile page(path);
  ASSERT_TRUE(page.open(QIODevice::ReadOnly));
  const QString html = QString::fromUtf8(page.readAll());
  EXPECT_TRUE(html.contains("<html")) << "a web page, not the raw text";
  EXPECT_TRUE(html.contains("Corvanta"));
  EXPECT_TRUE(html.contains("What this version does not do"));
  EXPECT_TRUE(box && box->isVisible());
  EXPECT_TRUE(told.empty());
}

TEST_F(AboutBox, AGuideThatCannotBeShownIsReported) {
  browserAnswers = false;
  About* box = About::shared();
  pressLink(box);
  ASSERT_EQ(told.size(), 1u);
  EXPECT_NE(told[0].find("could not be opened in a web browser"), std::string::npos);
  EXPECT_NE(told[0].find("README.html"), std::string::npos) << "says where it is";

  told.clear();
  opened.clear();
  // A folder that does not exist, so the page cannot be written and the opener must not be called
  // at all.
  Declarations::App_App_Path = dir.path().toStdString() + "/missing/folder/";
  pressLink(box);
  EXPECT_TRUE(opened.empty());
  ASSERT_EQ(told.size(), 1u);
  EXPECT_NE(told[0].find("user guide could not be prepared"), std::string::npos) << told[0];
}

}  // namespace
