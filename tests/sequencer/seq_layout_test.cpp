/*
 * Checks that the sequencer's windows are laid out readably for both models, DK and KB, by reading
 * geometry and font metrics back from real widgets. The open helper starts the fixture, stubs the
 * editor's dialog hooks so nothing blocks, and fetches the editor and its sequencer panel. Tests
 * send the same command messages the panel's buttons send, then measure labels, control rectangles
 * and scaled hint boxes. Each model pass ends with TearDown, which deletes the detached window and
 * the editor, so the next open starts from scratch.
 */
#include "sequencer_fixture.h"

#include <QFontMetrics>
#include <QLabel>

#include "base/resources/picture_art.h"
#include "editor/edit_x.h"
#include "editor/page_scaling.h"
#include "editor/panel/edit_a_con.h"
#include "sequencer/flash_sq.h"
#include "sequencer/seq_edit.h"
#include "sequencer/seq_fun.h"
#include "support/drawn_text.h"

// Every text of the sequencer's windows shows whole and nothing covers it:
// read back from the real windows, opened as the user opens them.
namespace {

class SequencerLayout : public SequencerTest {
 protected:
  EditX* window = nullptr;
  SeqAE* sq = nullptr;

  void open(int model) {
    start(model, false);
    // Yes/no questions answer yes, and information and quit do nothing, so no modal dialog stops a
    // test midway.
    EditX::hooks().askYesNo = [](const QString&) { return true; };
    EditX::hooks().inform = [](const QString&) {};
    EditX::hooks().quit = [] {};
    window = EditX::shared();
    // The cast fails to null if SQ is not a SeqAE; the ASSERT then returns from open and fails the
    // test.
    sq = dynamic_cast<SeqAE*>(window->SQ);
    ASSERT_NE(sq, nullptr);
    // A Panel_Mode of 0 is switched away through SwitchPanels before any test reads the panel.
    if (window->Panel_Mode == 0) window->SwitchPanels();
  }
  // The detached window and the editor are deleted before the fixture's own teardown; deleting a
  // null pointer does nothing, so this works whether or not a test created them.
  void TearDown() override {
    delete FlashSQ::existing();
    delete EditX::existing();
    SequencerTest::TearDown();
  }
};

// Returns the last descendant label whose text matches exactly, or null when there is none; a
// second match fails the test, because the geometry checks assume a single label.
QLabel* labelWithText(QWidget* window, const QString& text) {
  QLabel* found = nullptr;
  for (QLabel* l : window->findChildren<QLabel*>())
    if (l->text() == text) {
      EXPECT_EQ(found, nullptr) << "one label " << text.toStdString();
      found = l;
    }
  return found;
}

TEST_F(SequencerLayout, LabelsOfTheStepEntryAndPatternFunctionsWindowsShowWhole) {
  struct Case {
    const char* window;
    const char* text;
    // The exact geometry the label must have in its window.
    QRect rect;
  };
  const Case cases[] = {
      {"Sequencer Edit", "Key offset:", {33, 369, 66, 20}},
      {"Sequencer Functions", "Sequencer Functions", {97, 13, 186, 20}},
      {"Sequencer Functions", "From Step:", {76, 40, 60, 20}},
      {"Sequencer Functions", "To Step:", {76, 68, 60, 20}},
      {"Sequencer Functions", "Move <>", {76, 102, 60, 20}},
      {"Sequencer Functions", "Chords", {287, -4, 100, 20}},
      {"Sequencer Functions", "Functions", {399, -4, 100, 20}},
      {"Sequencer Functions", "Control Adjust", {498, -4, 93, 20}},
  };
  // Each model gets a fresh editor: open, send commands, check, close both windows, then tear
  // down.
  for (int model : {DK, KB}) {
    open(model);
    ModuleNew::SendCommandMessage(1, 501, 0, 0);  // track 2's "Edit"
    ModuleNew::SendCommandMessage(1, 301, 0, 0);  // and its "Functions"
    ASSERT_NE(SeqEdit::existing(), nullptr);
    ASSERT_NE(SeqFun::existing(), nullptr);
    for (const Case& c : cases) {
      // Chooses the window by name, and the title assertion below confirms it is the intended one.
      QWidget* w = std::string_view(c.window) == "Sequencer Edit" ? static_cast<QWidget*>(SeqEdit::existing())
                                                                  : SeqFun::existing();
      ASSERT_EQ(w->windowTitle(), c.window);
      const QLabel* l = labelWithText(w, c.text);
      ASSERT_NE(l, nullptr) << c.window << ": no label " << c.text;
      EXPECT_TRUE(l->isVisible()) << c.text;
      EXPECT_EQ(l->geometry(), c.rect) << c.text;
      const QFontMetrics metrics(l->font());
      // A label shows whole only if its text's advance width and the font's line height both fit
      // its contents rectangle.
      EXPECT_LE(metrics.horizontalAdvance(l->text()), l->contentsRect().width()) << c.text << " is cut";
      EXPECT_LE(metrics.height(), l->contentsRect().height()) << c.text;
    }
    SeqFun::existing()->close();
    SeqEdit::existing()->close();
    TearDown();
  }
}

// The tempo knob's value and label sit clear of the knob and of each other,
// inside the control, on the editor's panel at its scales and in the detached
// window; the control covers no other control.
TEST_F(SequencerLayout, TempoValueShowsBesideTheKnobNotAcrossIt) {
  // The tempo knob's index into ParV.
  constexpr int Tempo = 4;
  for (int model : {DK, KB}) {
    open(model);
    // Creates the detached sequencer window, which is asserted to exist on the next lines.
    sq->FlashMe(1);
    FlashSQ* detached = FlashSQ::existing();
    ASSERT_NE(detached, nullptr);
    struct Case {
      const char* panel;
      SeqAE* on;
      int width;  // the editor window's width; 0: the detached window
    };
    // Three cases: the editor at widths 1150 and 575, and the detached window at its own size.
    for (const Case& c : {Case{"editor", sq, 1150}, Case{"editor", sq, 575}, Case{"detached", detached->SQ, 0}}) {
      if (c.width) ModuleNew::ScaleALL(c.width);
      QelVirCont& knob = c.on->ParV[Tempo];
      const QRect control(knob.Left, knob.Top, knob.Width, knob.Height);
      // The knob's rectangle may not overlap any other control of the same panel.
      for (int other = 0; other < SeqAE::ControlCount; ++other) {
        const QelVirCont& o = c.on->ParV[static_cast<size_t>(other)];
        if (other != Tempo) {
          EXPECT_FALSE(control.intersects(QRect(o.Left, o.Top, o.Width, o.Height))) << c.panel << " over " << other;
        }
      }
      if (!c.width) {
        // The control's rectangle is moved by the panel's position into window coordinates and
        // must lie inside the detached window.
        EXPECT_TRUE(detached->rect().contains(control.translated(c.on->pos()))) << "the detached window shows it";
      }
      for (int value : {30, 120, 250}) {
        SCOPED_TRACE(std::string(c.panel) + " at " + std::to_string(c.width) + ", " + std::to_string(value) + " bpm");
        // The value text at 30, 120 and 250 bpm must stay clear of the knob and of its label.
        expectValueAndLabelClearOfTheKnob(knob, "Tempo", [&] { c.on->Par_SetValue(Tempo, value, false); });
      }
    }
    TearDown();
  }
}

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
      // The box is given in unscaled panel coordinates; it is scaled per edge, then moved by the
      // panel's position into the editor's coordinates to compare with EA's geometry.
      const QRect shown = QRect(sq->scaled(box.left()), sq->scaled(box.top()), sq->scaled(box.width()),
                                sq->scaled(box.height()))
                              .translated(sq->pos());
      EXPECT_FALSE(shown.intersects(window->EA->geometry())) << "at " << width;
      EXPECT_TRUE(sq->geometry().contains(shown)) << "at " << width;
    }
    TearDown();
  }
  const QFontMetrics metrics(Art::sans(Art::kSequencerHintSize));
  // Each hint line, starting at kSequencerHintLeft, must end at least 8 pixels before the right
  // edge of the box.
  for (const char* hint : Art::kSequencerHints)
    EXPECT_LE(Art::kSequencerHintLeft + metrics.horizontalAdvance(QString::fromLatin1(hint)), box.width() - 8) << hint;
}

}  // namespace
