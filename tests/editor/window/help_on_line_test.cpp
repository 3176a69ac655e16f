#include <QDesktopServices>
#include <QUrl>

#include "window_fixture.h"

namespace {

class UrlCatcher : public QObject {
  Q_OBJECT
 public:
  std::vector<QUrl> opened;
 public slots:
  void open(const QUrl& url) { opened.push_back(url); }
};

// Help On Line opens the product's help page in the browser; when no browser
// can be reached the user is told where the page is, instead of nothing
// happening at all.
TEST_F(EditorWindowTest, HelpOnLineOpensThePageOrSaysWhereItIs) {
  open();
  UrlCatcher browser;
  QDesktopServices::setUrlHandler("https", &browser, "open");
  EXPECT_TRUE(window->runMenuItem("HelpHelpOnLine"));
  QDesktopServices::unsetUrlHandler("https");
  EXPECT_EQ(browser.opened, std::vector<QUrl>{QUrl(QString::fromLatin1(EditorActions::HelpAddress))});
  EXPECT_TRUE(problems.empty());

  // the test platform has no browser of its own
  EXPECT_TRUE(window->runMenuItem("HelpHelpOnLine"));
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].find(EditorActions::HelpAddress), std::string::npos) << problems[0];
}

}  // namespace

#include "help_on_line_test.moc"
