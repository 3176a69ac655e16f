/*
 * Checks two things about the bank windows: the texts they show when first opened, and whether
 * their controls sit inside the window. Both tests are table-driven. In the first, each row's
 * lambda opens a window and returns one of its texts, which is compared with the expected value.
 * In the second, each control's rectangle is mapped into its top-level window and must lie
 * entirely inside it. TearDown closes every window and flushes deferred deletes before the base
 * fixture tears down.
 */
#include <QLabel>
#include <QPushButton>
#include <functional>

#include "banks/bank_transfers.h"
#include "banks/m_rec.h"
#include "banks/m_trn.h"
#include "banks/mod_pop.h"
#include "banks/renwin.h"
#include "banks_fixture.h"
#include "core/transfer/bank_transfer_kind.h"

namespace {

// The bank windows as a musician first sees them: every text as written and
// every control whole inside its window.
class BankWindowTextsTest : public BanksTest {
 protected:
  // Closing only schedules some widgets for deletion, so the posted DeferredDelete events are
  // delivered here. That way those widgets are destroyed before BanksTest::TearDown runs, not
  // during a later test.
  void TearDown() override {
    for (QWidget* w : QApplication::topLevelWidgets()) w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    BanksTest::TearDown();
  }
};

TEST_F(BankWindowTextsTest, TextsReadAsWritten) {
  // Each row opens its window inside its lambda, so windows are created lazily, one by one, in row
  // order as the loop calls them.
  struct Row {
    const char* what;
    std::function<QString()> shown;
    QString expected;
  };
  const Row rows[] = {
      {"Receive: the status line before Start",
       [] {
         BankTransfers::showReceive(BankTransferKind::BankA);
         return M_REC::current()->Stat->text();
       },
       ""},
      {"Transmit: the status line before Start",
       [] {
         BankTransfers::showTransmit(BankTransferKind::BankA);
         return M_TRN::current()->Stat->text();
       },
       ""},
      {"Rename: the title",
       [] {
         ModPop::ProgramListMenu(ModPop::RenameBankProgram, 0, 4);
         return renwin::existing()->windowTitle();
       },
       "Rename"},
  };
  // Comparing as std::string makes a failure print both texts, tagged with the row's `what`.
  for (const Row& row : rows) EXPECT_EQ(row.shown().toStdString(), row.expected.toStdString()) << row.what;
}

TEST_F(BankWindowTextsTest, ControlsLieWhollyInsideTheirWindows) {
  PRX* banks = openBanks();
  struct Row {
    const char* what;
    QWidget* control;
  };
  const Row rows[] = {
      {"Program Banks: the transparency button", banks->ChangeTrans},
      {"Program Banks: bank C", banks->PrgGrd[2]},
      {"Program Banks: OK", banks->PushOK},
  };
  for (const Row& row : rows) {
    const QWidget* window = row.control->window();
    // mapTo with (0,0) gives the control's top-left corner in window coordinates. For example, a
    // 80x24 button at 10,300 in a 640x310 window reaches y 323 and fails.
    const QRect place(row.control->mapTo(window, QPoint(0, 0)), row.control->size());
    EXPECT_TRUE(window->rect().contains(place)) << row.what << ": " << place.x() << "," << place.y() << " "
                                                << place.width() << "x" << place.height() << " in "
                                                << window->width() << "x" << window->height();
  }
}

}  // namespace
