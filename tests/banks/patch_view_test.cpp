#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <fstream>
#include <sstream>

#include "banks/patch_view.h"
#include "banks_fixture.h"
#include "core/files/settings_file.h"

namespace {

namespace D = Declaration_Module;

class PatchViewTest : public BanksTest {
 protected:
  void SetUp() override {
    BanksTest::SetUp();
    PatchView::hooks().askPath = [this](const QString& title, const QString&) {
      asked.push_back(title);
      return answer;
    };
    PatchView::hooks().inform = [this](const QString& text) { told.push_back(text); };
    view = PatchView::shared();
  }
  std::string path(const char* name) const { return dataDir.path().toStdString() + "/" + name; }
  static std::string read(const std::string& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  std::vector<std::string> settingsLines() const {
    std::vector<std::string> lines;
    std::istringstream in(read(path(SettingsFile::FileName)));
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
  }

  PatchView* view = nullptr;
  std::string answer;
  std::vector<QString> asked, told;
};

TEST_F(PatchViewTest, BankButtonsListTheirBankAndRetitleTheWindow) {
  QTest::mouseClick(view->BnkM[1], Qt::LeftButton);
  EXPECT_EQ(view->windowTitle(), QString("Patch View - Bank B"));
  const QStringList lines = view->Text1->toPlainText().split('\n');
  ASSERT_EQ(lines.size(), 131);  // 130 lines, the last one ended
  EXPECT_EQ(lines[0], QString("Bank B"));
  EXPECT_EQ(lines[1], QString());
  EXPECT_EQ(lines[2], QString::fromLatin1("B001  " + D::EVL_PROG[1][0]->Name()));
  EXPECT_EQ(lines[129].left(4), QString("B128"));
  QTest::mouseClick(view->BnkM[0], Qt::LeftButton);
  EXPECT_EQ(view->windowTitle(), QString("Patch View - Bank A"));
}

TEST_F(PatchViewTest, AnUnsetCubasePathIsAskedForKeptInTheSettingsAndTheScriptShown) {
  answer = path("doruz script.txt");
  QTest::mouseClick(view->Command1, Qt::LeftButton);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(D::CubasePatchFileName, answer);
  const auto lines = settingsLines();
  ASSERT_GT(lines.size(), 30u);
  EXPECT_EQ(lines[30], answer);
  EXPECT_EQ(told, std::vector<QString>{QString::fromStdString("Cubase script created in: \n" + answer)});
  EXPECT_TRUE(view->Text1->toPlainText().startsWith("[cubase parse file]"));
  EXPECT_EQ(view->Text1->toPlainText().toStdString(), read(answer));
  // the next export writes to the kept path without asking
  QTest::mouseClick(view->Command1, Qt::LeftButton);
  EXPECT_EQ(asked.size(), 1u);
}

TEST_F(PatchViewTest, ACancelledPathQuestionChangesNothing) {
  QTest::mouseClick(view->BnkM[0], Qt::LeftButton);
  const QString listing = view->Text1->toPlainText();
  answer = "";
  QTest::mouseClick(view->Command1, Qt::LeftButton);
  QTest::mouseClick(view->Command2, Qt::LeftButton);
  EXPECT_EQ(asked.size(), 2u);
  EXPECT_TRUE(told.empty());
  EXPECT_EQ(view->Text1->toPlainText(), listing);
  EXPECT_TRUE(D::CubasePatchFileName.empty());
  EXPECT_TRUE(D::CakePatchFileName.empty());
}

TEST_F(PatchViewTest, TheCakewalkExportWritesToItsPathOrSaysWhyNot) {
  D::CakePatchFileName = path("doruz.ins");
  QTest::mouseClick(view->Command2, Qt::LeftButton);
  EXPECT_TRUE(asked.empty());
  EXPECT_EQ(told.back(), QString::fromStdString("Cakewalk Instrument File created in: \n" + D::CakePatchFileName));
  EXPECT_EQ(view->Text1->toPlainText().toStdString(), read(D::CakePatchFileName));
  D::CakePatchFileName = "/a.ins";
  QTest::mouseClick(view->Command2, Qt::LeftButton);
  EXPECT_EQ(told.back(), QString("Invalid Path\nUse PatchView's File Menu to set new path to Cakewalk INS"));
  EXPECT_TRUE(view->Text1->toPlainText().isEmpty());
}

TEST_F(PatchViewTest, TheFileMenuSetsAPathAnew) {
  D::CakePatchFileName = "/no/such/folder/doruz.ins";
  answer = path("new.ins");
  QMenu* file = view->FileBar->actions()[0]->menu();
  ASSERT_NE(file, nullptr);
  file->actions()[1]->trigger();
  EXPECT_EQ(D::CakePatchFileName, answer);
  EXPECT_EQ(settingsLines()[31], answer);
}

}  // namespace
