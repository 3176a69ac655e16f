/*
 * Drives the Morpher window through its buttons, list, slider and option boxes and checks what
 * reaches the emulated instrument. Opening takes the edit buffer as the base and fills 101 step
 * programs, 0 to 100, that run from the base to the chosen bank program. Each slider move sends
 * the step at the slider's value. A new target recomputes the steps and sends step 100. Tests
 * share the window instance and the module state in `MorpherModule`, so most begin with
 * `quietlyOpen` and compare only what went out afterwards.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <map>

#include "banks/clickable_label.h"
#include "base/trans_win.h"
#include "core/params/program_layout.h"
#include "core/tools/morpher_module.h"
#include "core/tools/morphing.h"
#include "editor/editor_actions.h"
#include "tools/morpher.h"
#include "tools/tools_links.h"
#include "tools_fixture.h"

namespace {

namespace D = Declaration_Module;
namespace M = MorpherModule;
// Indices into the window's `Command2` buttons, so tests can click them by role.
enum Button { Close = 0, More = 1, Hide = 2, Get = 3, AddToLib = 4 };

class MorpherTest : public ToolsTest {
 protected:
  // Runs the editor action, then lets Qt process events so the window is shown before the single
  // existing instance is returned.
  Morpher* open() {
    EXPECT_TRUE(EditorActions::run(EditorActions::Action::Morpher));
    QApplication::processEvents();
    return Morpher::existing();
  }
  // An opened Morpher with what its opening sent forgotten.
  Morpher* quietlyOpen() {
    Morpher* w = open();
    forgetSent();
    return w;
  }
  // Raw bytes of step `s`; valid steps run from 0 to 100.
  static Bytes step(int s) { return M::Morphers[static_cast<size_t>(s)]->GetData(); }
  // The edit-buffer dumps these steps would produce, in order, for comparing with `dumpsSent()`.
  static std::vector<Bytes> dumpsOfSteps(std::initializer_list<int> steps) {
    std::vector<Bytes> out;
    for (int s : steps) out.push_back(dumpOf(M::Morphers[static_cast<size_t>(s)]));
    return out;
  }
};

TEST_F(MorpherTest, FirstOpeningTakesTheEditBufferAndSendsNothing) {
  Morpher* w = open();
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->isVisible());
  EXPECT_EQ(w->windowTitle(), "Morpher");
  EXPECT_EQ(w->height(), Morpher::CollapsedHeight);
  EXPECT_EQ(w->width(), 527);
  ASSERT_EQ(w->PrGrid->count(), 128);
  EXPECT_EQ(w->PrGrid->itemText(0), "A001  Parent A001     ");
  EXPECT_EQ(w->PrGrid->currentIndex(), 0);
  EXPECT_EQ(w->MorphLabel->text(), "Edit Buffer to -> A001  Parent A001");
  EXPECT_TRUE(w->Q_A[0]->isChecked());
  EXPECT_EQ(M::UseCurMph[0], 1);
  // The list index is the controller number: index 30 shows "CC# 30" and sets `Morph_Cnt` to 30.
  EXPECT_EQ(w->CntNo->currentIndex(), 30);
  EXPECT_EQ(w->CntNo->currentText(), "CC# 30");
  EXPECT_EQ(w->ChNo->currentText(), "Chn. 1");
  EXPECT_EQ(M::Morph_Cnt, 30);
  EXPECT_EQ(w->qSv->value(), 0);
  EXPECT_EQ(w->PerLab->text(), "0 %");
  EXPECT_FALSE(w->Q_A[2]->isVisible());
  EXPECT_TRUE(dumpsSent().empty());
  EXPECT_TRUE(emulator.received().empty());

  // the steps run from the edit buffer to A001, the sequencer held at the base
  ASSERT_NE(M::MRH, D::EVL_EDIT);
  // The base is a separate program from the edit buffer, but it holds the same bytes.
  EXPECT_EQ(M::MRH->GetData(), D::EVL_EDIT->GetData());
  EXPECT_EQ(step(100)[20], slot(0, 0)->byte(20));
  EXPECT_EQ(step(100)[120], D::EVL_EDIT->byte(120));
  // There are only 101 steps, so slot 101 stays empty.
  EXPECT_EQ(M::Morphers[101], nullptr);
}

TEST_F(MorpherTest, StepsFollowTheExamplesWithTheRealLimits) {
  D::EVL_EDIT->setByte(20, 0);
  slot(0, 5)->setByte(20, 100);
  Morpher* w = quietlyOpen();
  w->Command2[Get]->click();
  w->PrGrid->setCurrentIndex(5);
  // With the base at 0 and the target at 100, some steps are not a plain percentage: step 29
  // expects 28 and step 58 expects 57. This pins the module's own arithmetic.
  EXPECT_EQ(step(29)[20], 28);
  EXPECT_EQ(step(57)[20], 56);
  EXPECT_EQ(step(58)[20], 57);
  EXPECT_EQ(step(50)[20], 50);
  // These bytes are held at the base on every step from 0 to 100.
  for (int p : {100, 101, 117, 118, 119})
    for (int s = 0; s <= 100; ++s) ASSERT_EQ(step(s)[static_cast<size_t>(p)], D::EVL_EDIT->byte(static_cast<size_t>(p)));
}

// A new target leaves the slider at 100 with step 100 in the instrument: one
// dump from 0, two (step 0, then 100) from anywhere else.
TEST_F(MorpherTest, ChoosingATargetSendsItsLastStep) {
  Morpher* w = quietlyOpen();
  w->BankX[1]->click();
  EXPECT_EQ(w->MphBn, 1);
  EXPECT_EQ(w->PrGrid->itemText(0), "B001  Parent B001     ");
  EXPECT_EQ(w->qSv->value(), 100);
  EXPECT_EQ(w->PerLab->text(), "100 %");
  EXPECT_EQ(w->SlidTag, 100);
  // The slider started at 0, so only step 100 goes out.
  EXPECT_EQ(dumpsSent(), dumpsOfSteps({100}));
  EXPECT_EQ(emulator.editBuffer, step(100));
  EXPECT_EQ(step(100)[20], slot(1, 0)->byte(20));

  w->PrGrid->setCurrentIndex(7);
  EXPECT_EQ(w->MphPr, 7);
  EXPECT_EQ(w->MorphLabel->text(), "Edit Buffer to -> B008  Parent B008");
  const auto twoSteps = dumpsOfSteps({0, 100});
  // The slider was already at 100, so step 0 goes out first and then step 100.
  EXPECT_EQ(dumpsSent(), twoSteps);
  w->BankX[1]->click();  // the bank shown: listed again, its first program chosen
  EXPECT_EQ(w->MphPr, 0);
  EXPECT_EQ(dumpsSent(), dumpsOfSteps({0, 100}));

  // 40 is neither 0 nor 100, so a new target again sends the two dumps.
  w->qSv->setValue(40);
  forgetSent();
  w->PrGrid->setCurrentIndex(3);
  EXPECT_EQ(dumpsSent(), dumpsOfSteps({0, 100}));
}

TEST_F(MorpherTest, GetTakesANewBaseAndTheSliderSendsIt) {
  Morpher* w = quietlyOpen();
  // The slider sends the step at its new value, here 60.
  w->qSv->setValue(60);
  EXPECT_EQ(dumpsSent(), dumpsOfSteps({60}));
  D::EVL_EDIT->setByte(21, 3);
  // Get rebuilds the base from the edit buffer; it sends nothing and leaves the slider where it
  // was.
  w->Command2[Get]->click();
  EXPECT_TRUE(dumpsSent().empty());
  EXPECT_EQ(w->qSv->value(), 60);
  w->qSv->setValue(61);
  EXPECT_EQ(dumpsSent(), dumpsOfSteps({61}));
  EXPECT_EQ(M::MRH->byte(21), 3);
  // Returning to 60 sends the recomputed step 60, not the dump sent before Get.
  w->qSv->setValue(60);
  EXPECT_EQ(dumpsSent(), dumpsOfSteps({60}));
  EXPECT_EQ(w->PerLab->text(), "60 %");
}

// The dump form leaves the edit buffer alone, so "Add to Lib" adds it as it
// was; the parameter form takes the step into the edit buffer.
TEST_F(MorpherTest, SliderStepsInBothTransmissionForms) {
  int added = 0;
  Bytes addedProgram;
  // Records the edit buffer at the moment the library add runs.
  ToolsLinks::hooks().Libra_AddCurrent = [&] {
    ++added;
    addedProgram = D::EVL_EDIT->GetData();
  };
  Morpher* w = quietlyOpen();
  // Activation enables Add to Lib.
  w->Event_Activate();
  EXPECT_TRUE(w->Command2[AddToLib]->isEnabled());
  const Bytes before = D::EVL_EDIT->GetData();
  w->qSv->setValue(70);
  w->Command2[AddToLib]->click();
  EXPECT_EQ(added, 1);
  EXPECT_EQ(addedProgram, before);

  forgetSent();
  // With `E_FIX` set, a slider move sends NRPNs instead of a dump.
  Program_Module::E_FIX = true;
  w->qSv->setValue(80);
  EXPECT_TRUE(dumpsSent().empty());
  std::map<int, int> sent;
  // If a number is sent more than once, the map keeps the last value.
  for (auto [number, value] : emulator.nrpns()) sent[number] = value;
  for (const auto& row : ProgramLayout::DesktopLayout) {
    if (!row.hasParameter()) continue;
    EXPECT_EQ(sent[row.nrpn], step(80)[static_cast<size_t>(row.index)]) << row.caption;
    EXPECT_EQ(D::EVL_EDIT->byte(static_cast<size_t>(row.index)), step(80)[static_cast<size_t>(row.index)]) << row.caption;
  }
}

TEST_F(MorpherTest, LiveScrollRedrawsTheEditor) {
  int shown = 0;
  // Counts the editor redraws. The handler is static, so it is cleared at the end because it
  // refers to a local.
  Doruz_program::displayHandler() = [&](const Doruz_program&) { ++shown; };
  Morpher* w = quietlyOpen();
  // With `CB1` unchecked, a slider move does not redraw.
  w->qSv->setValue(10);
  EXPECT_EQ(shown, 0);
  w->CB1->setChecked(true);
  w->qSv->setValue(11);
  EXPECT_EQ(shown, 1);
  Doruz_program::displayHandler() = nullptr;
}

// An option's flag follows its box once a click completes; the computation
// follows at once, the instrument at the next slider move.
TEST_F(MorpherTest, OptionsRecomputeWithoutSending) {
  Morpher* w = quietlyOpen();
  // Expands the window so the option boxes are visible and can be clicked.
  w->Command2[More]->click();
  QApplication::processEvents();
  // A recomputation replaces the step programs, so comparing this reference shows whether one ran.
  const ProgramRef before = M::Morphers[50];
  QTest::mouseClick(w->Q_A[3], Qt::LeftButton);  // "Preserve base Oscillators"
  EXPECT_TRUE(w->Q_A[3]->isChecked());
  EXPECT_EQ(M::UseCurMph[3], 1);
  EXPECT_NE(M::Morphers[50], before);
  EXPECT_EQ(step(100)[0], D::EVL_EDIT->byte(0));
  // Checking the box also sets this entry of `ExcFPar`.
  EXPECT_EQ(w->ExcFPar[214], 1);
  EXPECT_TRUE(dumpsSent().empty());
  w->qSv->setValue(50);
  EXPECT_EQ(dumpsSent(), dumpsOfSteps({50}));

  // a press that ends away from the box changes neither the box nor the flag
  QTest::mousePress(w->Q_A[6], Qt::LeftButton);
  // The release lands on the window at (5, 5), not on the box.
  QTest::mouseRelease(w, Qt::LeftButton, {}, {5, 5});
  EXPECT_FALSE(w->Q_A[6]->isChecked());
  EXPECT_EQ(M::UseCurMph[6], 0);

  const ProgramRef kept = M::Morphers[50];
  QTest::mouseClick(w->Q_A[7], Qt::LeftButton);  // "Use Controller"
  EXPECT_EQ(M::UseCurMph[7], 1);
  // "Use Controller" sets its flag but does not rebuild the steps.
  EXPECT_EQ(M::Morphers[50], kept);
  // The list indices go straight into the module: index 7 gives controller 7 and index 3 gives
  // channel 3.
  w->CntNo->setCurrentIndex(7);
  w->ChNo->setCurrentIndex(3);
  EXPECT_EQ(M::Morph_Cnt, 7);
  EXPECT_EQ(M::Morph_CHn, 3);
  EXPECT_TRUE(dumpsSent().empty());

  // showing again puts every box to its flag
  M::UseCurMph[1] = 1;
  w->Event_Activate();
  EXPECT_TRUE(w->Q_A[1]->isChecked());
}

TEST_F(MorpherTest, MoreHideAndCloseSetTheHeight) {
  Morpher* w = quietlyOpen();
  w->Command2[More]->click();
  EXPECT_EQ(w->height(), Morpher::ExpandedHeight);
  w->Command2[More]->click();
  EXPECT_EQ(w->height(), Morpher::CollapsedHeight);
  w->Command2[More]->click();
  // Hide collapses the window but keeps it shown.
  w->Command2[Hide]->click();
  EXPECT_EQ(w->height(), Morpher::CollapsedHeight);
  EXPECT_TRUE(w->isVisible());

  w->Command2[More]->click();
  w->qSv->setValue(33);
  // Closing hides the window and collapses it; reopening returns the same instance with its slider
  // value kept.
  w->close();
  EXPECT_FALSE(w->isVisible());
  EXPECT_EQ(w->height(), Morpher::CollapsedHeight);
  EXPECT_EQ(open(), w);
  EXPECT_TRUE(w->isVisible());
  EXPECT_EQ(w->qSv->value(), 33);
  EXPECT_EQ(M::UseCurMph[0], 1) << "the opening ran once";
  // The Close button hides the window as `close()` does.
  w->Command2[Close]->click();
  EXPECT_FALSE(w->isVisible());
}

TEST_F(MorpherTest, TransparencyButtonOpensThePopupForSlotSeven) {
  Morpher* w = quietlyOpen();
  D::TransPar[7] = 55;
  // The popup takes slot 7 and the Morpher as its owner, and its slider starts at that slot's
  // value.
  QTest::mouseClick(w->ChangeTrans, Qt::LeftButton);
  ASSERT_NE(TransWin::existing(), nullptr);
  EXPECT_EQ(TransWin::existing()->PIndex, 7);
  EXPECT_EQ(TransWin::existing()->FFF, w);
  EXPECT_EQ(TransWin::existing()->Slider1->value(), 55);
}

TEST_F(MorpherTest, TheClosedProgramPopupShowsAWholeSixteenCharacterName) {
  Morpher* w = quietlyOpen();
  const int designSize = w->PrGrid->font().pointSize();
  struct Case {
    const char* name;
    bool designSize;  // fits at the popup's own size
  };
  const Case cases[] = {
      {"Sweeping Strings", true},
      {"BRASS SECTION 01", true},
      {"Parent A001", true},
      {"WWWWWWWWWWWWWWWW", false},
      {"@@@@@@@@@@@@@@@@", false},
  };
  for (const Case& c : cases) {
    slot(0, 0)->SetName(c.name);
    // Clicking the bank relists it, so the new name appears in row 0.
    w->BankX[0]->click();
    ASSERT_EQ(w->PrGrid->currentIndex(), 0);
    // The style gives the rectangle in which the closed combo box draws its text.
    QStyleOptionComboBox face;
    face.initFrom(w->PrGrid);
    const QRect text =
        w->PrGrid->style()->subControlRect(QStyle::CC_ComboBox, &face, QStyle::SC_ComboBoxEditField, w->PrGrid);
    const QString row = w->PrGrid->currentText().trimmed();
    EXPECT_EQ(row, QStringLiteral("A001  ") + c.name);
    // The trimmed row must fit in the edit field with 2 pixels to spare.
    EXPECT_LE(QFontMetrics(w->PrGrid->font()).horizontalAdvance(row), text.width() - 2) << c.name;
    // Names that fit keep the design font size. Wider ones may shrink, but never below 7 points.
    if (c.designSize) {
      EXPECT_EQ(w->PrGrid->font().pointSize(), designSize) << c.name;
    }
    EXPECT_GE(w->PrGrid->font().pointSize(), 7) << c.name;
  }

  // the upper band's controls inside the window and clear of each other
  const std::vector<QWidget*> band{w->MorphLabel, w->Command2[Get], w->qSv,       w->PerLab,       w->CB1,
                                   w->Label1[0],  w->BankX[0],     w->BankX[1],   w->BankX[2],     w->ChangeTrans,
                                   w->Label1[1],  w->PrGrid,       w->Command2[AddToLib], w->Command2[More],
                                   w->Command2[Close]};
  // Every control must lie inside the collapsed window, and no two may overlap; the message gives
  // the indices of a failing pair.
  for (size_t i = 0; i < band.size(); ++i) {
    EXPECT_TRUE(QRect(0, 0, Morpher::Width, Morpher::CollapsedHeight).contains(band[i]->geometry())) << i;
    for (size_t j = i + 1; j < band.size(); ++j)
      EXPECT_FALSE(band[i]->geometry().intersects(band[j]->geometry())) << i << " and " << j;
  }
}

}  // namespace
