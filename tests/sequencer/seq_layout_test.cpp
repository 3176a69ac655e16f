#include "sequencer_fixture.h"

#include <QFontMetrics>
#include <QLabel>

#include "app/resources/picture_art.h"
#include "editor/edit_x.h"
#include "editor/page_scaling.h"
#include "editor/panel/edit_a_con.h"
#include "sequencer/flash_sq.h"
#include "sequencer/seq_edit.h"
#include "sequencer/seq_fun.h"

// Every text of the sequencer's windows shows whole and nothing covers it:
// read back from the real windows, opened as the user opens them.
namespace {

class SequencerLayout : public SequencerTest {
 protected:
  EditX* window = nullptr;
  SeqAE* sq = nullptr;

  void open(int model) {
    start(model, false);
    EditX::hooks().askYesNo = [](const QString&) { return true; };
    EditX::hooks().inform = [](const QString&) {};
    EditX::hooks().quit = [] {};
    window = EditX::shared();
    sq = dynamic_cast<SeqAE*>(window->SQ);
    ASSERT_NE(sq, nullptr);
    if (window->Panel_Mode == 0) window->SwitchPanels();
  }
  void TearDown() override {
    delete FlashSQ::existing();
    delete EditX::existing();
    SequencerTest::TearDown();
  }
};

// The "HOW TO" hints drawn in the panel's background lie clear of the
// program panel's thumbnail at every width of the editor, and each line fits
// its box.
TEST_F(SequencerLayout, HintsLieClearOfTheProgramThumbnail) {
  namespace Art = AppResources::Art;
  const QRect& box = Art::kSequencerHintsBox;
  for (int model : {DK, KB}) {
    open(model);
    for (int width : {1150, 575, 380, 1725}) {
      ModuleNew::ScaleALL(width);
      ASSERT_TRUE(window->EA->isVisible());
      const QRect shown = QRect(sq->scaled(box.left()), sq->scaled(box.top()), sq->scaled(box.width()),
                                sq->scaled(box.height()))
                              .translated(sq->pos());
      EXPECT_FALSE(shown.intersects(window->EA->geometry())) << "at " << width;
      EXPECT_TRUE(sq->geometry().contains(shown)) << "at " << width;
    }
    TearDown();
  }
  const QFontMetrics metrics(Art::sans(Art::kSequencerHintSize));
  for (const char* hint : Art::kSequencerHints)
    EXPECT_LE(Art::kSequencerHintLeft + metrics.horizontalAdvance(QString::fromLatin1(hint)), box.width() - 8) << hint;
}

}  // namespace
