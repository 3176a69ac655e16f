#include <array>

#include "editor/sequencer_page.h"
#include "window_fixture.h"

namespace {

struct Button {
  const char* caption;
  int command;
  unsigned back, fore;
  int fontSize;
  QRect place;
  bool sequencerOnly;
  const char* help;
};

// The toolbar strip as the musician sees it on the Program page.
const Button kToolbar[] = {
    {"Receive", 71, 0x352E43, 0xFFFFFF, 9, {9, 4, 50, 13}, false, "Receive Current Program"},
    {"Send", 70, 0x352E43, 0xFFFFFF, 9, {62, 4, 50, 13}, false, "Send Current Program"},
    {"Snap", 800, 0x293047, 0xFFFFFF, 10, {118, 3, 50, 15}, false, "Add current Program to Snap clipboard"},
    {"Write", 104, 0x293047, 0xFFFFFF, 10, {170, 3, 50, 15}, false, "Write current Program to the Doruz"},
    {"Program Banks", 99, 0x293047, 0x00FFFF, 10, {226, 3, 80, 15}, false,
     "Show Program Banks and select Programs for editing"},
    {"Sequencer", 98, 0x293047, 0x00FFFF, 10, {308, 3, 80, 15}, false, "Use HOME key to toggle"},
    {"Globals", 106, 0x293047, 0xFFFFFF, 10, {394, 3, 50, 15}, false, "Global settings"},
    {"Morpher", 505, 0x293047, 0xFFFFFF, 10, {446, 3, 50, 15}, false, "Morph the current program to another program"},
    {"Genetics", 503, 0x293047, 0xFFFFFF, 10, {498, 3, 50, 15}, false, "Program generator utility"},
    {"Seq Tmpl", 700, 0x293047, 0xFFFFFF, 10, {556, 3, 64, 15}, true, "Sequencer Templates"},
    {"Draw Mode", 74, 0x293047, 0xFFFFFF, 10, {623, 3, 64, 15}, true,
     "Change the mouse behaviour while adjusting seq steps"},
};

struct DrawModePage : SequencerPage {
  using SequencerPage::SequencerPage;
  bool hasDrawModes() const override { return true; }
};

// With every later window present, each button reads and looks as
// documented at every width, and sits in its documented place wherever the
// window has room for the whole strip (a narrower window fits the buttons
// into its width: see strip_fit_test); the page switch changes only TBar(5)'s
// caption and code and shows the two sequencer buttons.
TEST_F(EditorWindowTest, ToolbarButtonsReadLookAndSitAsDocumentedOnBothPages) {
  sequencerPageFactory() = [](QWidget* parent) { return new DrawModePage(parent); };
  open();
  sequencerPageFactory() = nullptr;
  installRecordingActions();

  auto check = [&](int page) {
    const bool designPlaces = window->content()->width() >= 1150;
    for (size_t i = 0; i < std::size(kToolbar); ++i) {
      const Button& want = kToolbar[i];
      const ToolbarButton* b = window->TBar[i];
      SCOPED_TRACE(testing::Message() << "page " << page << ", TBar(" << i << ")");
      const bool pageButton = i == 5;
      EXPECT_EQ(b->Caption, pageButton && page == 1 ? QString("Program") : QString(want.caption));
      EXPECT_EQ(b->CommandFlag, pageButton && page == 1 ? 97 : want.command);
      EXPECT_EQ(b->BackColor, QColor(rgb(want.back)));
      EXPECT_EQ(b->ForeColor, QColor(rgb(want.fore)));
      EXPECT_EQ(b->BackColorDn, QColor(rgb(0x202020)));
      EXPECT_EQ(b->UpFrame, QColor(rgb(0x2D8CBA)));
      EXPECT_EQ(b->DnFrame, QColor(rgb(0x000000)));
      EXPECT_EQ(b->Style, 0);
      EXPECT_EQ(b->Justific, 1);
      EXPECT_EQ(b->topOffset, 1);
      if (designPlaces) {
        EXPECT_EQ((std::array{b->FontSize, b->leftOffset}), (std::array{want.fontSize, 0}));
        EXPECT_EQ(b->geometry(), want.place) << "the strip never scales";
      }
      EXPECT_EQ(!b->isHidden(), !want.sequencerOnly || page == 1);
      EXPECT_TRUE(b->isEnabled());
      EXPECT_EQ(b->toolTip(), QString(want.help));
    }
    // the two spare buttons stay above the window's top edge
    for (size_t i = 11; i < EditX::ToolbarCount; ++i) {
      EXPECT_LE(window->TBar[i]->geometry().bottom(), 0) << i;
      EXPECT_EQ(window->TBar[i]->CommandFlag, 0) << i;
    }
  };
  check(0);
  resizeTo(575);
  check(0);
  window->SwitchPanels();
  check(1);
  resizeTo(1725);
  check(1);
  window->SwitchPanels();
  check(0);
}

}  // namespace
