/*
 * Tests the preferences window against the Pref_Control table. Opening it shows the stored wheel
 * direction, knob mode and sequencer control as rows of the combo boxes ECcom[0], ECcom[1] and
 * ECcom[2], and choosing a row writes its value back to Pref_Control at once. The preferences file
 * is written only when the window closes. The fixture points App_App_Path at a fresh temporary
 * directory, so the file is absent until a close writes it. TearDown closes the shared window and
 * runs deferred deletions, so the next open builds a new window from the current values.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "base/pref_module.h"
#include "controls/control_links.h"
#include "controls/qel_vir_cont.h"
#include "core/state/declarations.h"
#include "shell/pref_win.h"

namespace {

using Pref_Module::Pref_Control;
using Pref_Module::PrefKnobMode;
using Pref_Module::PrefSeqControl;
using Pref_Module::PrefWheelDir;

// Keeps the value argument of the last parameter change routed to it, so a test can read what one
// wheel notch produced; -1 means none has arrived.
struct LastValue : ParamChangeSink {
  int value = -1;
  void SendParamChange(int, int, int, int, int v, bool) override { value = v; }
};

class Preferences : public testing::Test {
 protected:
  void SetUp() override {
    Declarations::App_App_Path = dir.path().toStdString() + "/";
    Pref_Control[PrefWheelDir] = 1;  // as start-up sets it
  }
  void TearDown() override {
    if (window) window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  // Reads the whole preferences file; with no file the stream fails and the result is empty, which
  // is how the tests tell that nothing was written yet.
  std::string file() const {
    std::ifstream in(Declarations::App_App_Path + Pref_Module::FileName, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // Event_Activate is what loads Pref_Control into the combo boxes, so tests open the window
  // through here rather than by shared() alone.
  PrefWin* open() {
    window = PrefWin::shared();
    window->Event_Activate();
    return window;
  }

  QTemporaryDir dir;
  QPointer<PrefWin> window;
};

TEST_F(Preferences, TheWindowShowsTheStoredChoices) {
  struct Case {
    int wheel, knob, seq;
    const char* wheelRow;
    int knobRow;
    int wheelStored;
  };
  // Only a stored wheel value of 1 shows the "Scroll Down" row; any other value shows "Scroll Up"
  // and is rewritten as -1, while a knob mode with no row shows index -1 and stays stored.
  const Case cases[] = {
      {1, 0, 0, "Scroll Down to Increase values", 0, 1},
      {-1, 2, 1, "Scroll Up to Increase values", 2, -1},
      {0, 1, 0, "Scroll Up to Increase values", 1, -1},  // a stopped wheel works again
      {5, 7, 0, "Scroll Up to Increase values", -1, -1},  // a knob mode without a row
  };
  for (const auto& c : cases) {
    Pref_Control[PrefWheelDir] = c.wheel;
    Pref_Control[PrefKnobMode] = c.knob;
    Pref_Control[PrefSeqControl] = c.seq;
    open();
    EXPECT_EQ(window->ECcom[0]->currentText(), c.wheelRow) << c.wheel;
    EXPECT_EQ(window->ECcom[1]->currentIndex(), c.knobRow) << c.knob;
    EXPECT_EQ(window->ECcom[2]->currentIndex(), c.seq);
    EXPECT_EQ(Pref_Control[PrefWheelDir], c.wheelStored) << c.wheel;
    EXPECT_EQ(Pref_Control[PrefKnobMode], c.knob) << "kept until a row is chosen";
    // Closing and deleting each window makes the next case's open() read its own values.
    window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

// A choice reaches the controls at the next wheel turn or drag, with the
// window still open.
TEST_F(Preferences, AChoiceChangesTheControlsAtOnce) {
  LastValue sink;
  ControlLinks::setParamChangeSink(&sink);
  QelVirCont knob;
  knob.InitializeMe(12, "Cutoff", 20, 42, 65, 64, 0, 127, QelVirCont::Knob, 7, 0);
  knob.NRPN = 15;
  knob.setValue(50, false);

  open();
  // With direction 1 one notch raises 50 to 51; after the "Scroll Up" row sets -1, the same notch
  // lowers it to 49.
  knob.MouseWheel(120);
  EXPECT_EQ(sink.value, 51);

  window->ECcom[0]->setCurrentIndex(1);  // "Scroll Up to Increase values"
  EXPECT_EQ(Pref_Control[PrefWheelDir], -1);
  knob.setValue(50, false);
  knob.MouseWheel(120);
  EXPECT_EQ(sink.value, 49);

  window->ECcom[1]->setCurrentIndex(1);  // "Linear - vertical motion"
  EXPECT_EQ(Pref_Control[PrefKnobMode], 1);
  EXPECT_EQ(ControlLinks::knobMotionMode(), 1);
  EXPECT_TRUE(file().empty()) << "the file waits for the close";
  // Detaches the sink before the local one goes out of scope.
  ControlLinks::setParamChangeSink(nullptr);
}

TEST_F(Preferences, TypedTextThatNamesNoRowChangesNothing) {
  open();
  window->ECcom[1]->setCurrentIndex(2);
  window->ECcom[1]->setEditText("Spiral");
  EXPECT_EQ(Pref_Control[PrefKnobMode], 2);
  // Typing text leaves PrefKnobMode at the chosen row's value, even when the text matches a row
  // exactly.
  window->ECcom[1]->setEditText("Circular motion");  // retyping a row's own text
  EXPECT_EQ(Pref_Control[PrefKnobMode], 2) << "only a chosen row counts";
}

TEST_F(Preferences, ClosingWritesTheFileWhicheverWay) {
  open();
  window->ECcom[0]->setCurrentIndex(1);
  window->ECcom[1]->setCurrentIndex(2);
  window->PushButton1->click();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(window);
  EXPECT_EQ(file(), std::string(6, '\n') + "-1\n2\n0\n" + [] {
    std::string zeros;
    for (int i = 0; i < 18; ++i) zeros += "0\n";
    return zeros;
  }());

  // unchanged, by the close box: written all the same
  std::remove((Declarations::App_App_Path + Pref_Module::FileName).c_str());
  open();
  window->close();
  // Skipping the six leading newlines leaves the three values chosen earlier, which Pref_Control
  // still holds.
  EXPECT_EQ(file().substr(6, 6), "-1\n2\n0");
}

}  // namespace
