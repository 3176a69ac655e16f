/*
 * Tests the global settings window on the Desktop and Keyboard models against a GlobalsTest
 * fixture that records what goes out and feeds in what the instrument sends. Parameterised tests
 * run on both models and cover opening, requests for the globals, dumps and received NRPNs filling
 * the store that `stored()` reads and the open window, and user changes going out as NRPNs on the
 * send channel `Key_Piano_Module::MIDI_CH`. DesktopTest and KeyboardTest cover what only one model
 * does: hidden Desktop controls, the Keyboard's multi-message channel series, and the Local
 * Control question. The tables below tie each control index to the number it sends and to a test
 * value.
 */
#include <QKeyEvent>
#include <QPushButton>
#include <QTest>

#include <map>

#include "editor/editor_actions.h"
#include "editor/section/flash_ea.h"
#include "globals/pglobals_module.h"
#include "globals_fixture.h"
#include "midi/midi_io_window.h"

namespace {

// What a control of the window shows for its index: slider position, popup
// item or tick.
int shown(const GlobalSettingsWindow& w, int index) {
  // The first accessor that returns a control for the index decides: slider, then popup, then
  // checkbox. An index with none records a failure and returns -1, so the caller's comparison
  // fails as well.
  if (QSlider* s = w.VS(index)) return s->value();
  if (QComboBox* c = w.qSc(index)) return c->currentIndex();
  if (QCheckBox* b = w.qSk(index)) return b->isChecked() ? 1 : 0;
  ADD_FAILURE() << "no control for index " << index;
  return -1;
}

// Each model's visible controls and the number each change goes out as.
const std::map<int, int> DesktopSends = {{0, 384}, {1, 385}, {2, 386}, {3, 388}, {4, 390},
                                         {5, 391}, {6, 394}, {7, 395}, {8, 405}, {9, 406}};
// Index 2, the channel, is left out for the Keyboard because its channel change sends a longer
// series, which KeyboardTest checks. Indices 0, 1 and 3 to 7 send the same numbers on both models,
// but 8 differs: 405 on the Desktop, 406 on the Keyboard.
const std::map<int, int> KeyboardSends = {{0, 384},  {1, 385},  {3, 388},  {4, 390},  {5, 391},  {6, 394},
                                          {7, 395},  {8, 406},  {9, 387},  {10, 389}, {11, 400}, {12, 404},
                                          {13, 397}, {14, 396}, {15, 393}, {16, 399}, {17, 398}, {20, 403}};

// A value inside each index's range on both models, not the start value.
const std::map<int, int> ValueFor = {{0, 19},  {1, 73}, {2, 11}, {3, 2},  {4, 1},  {5, 3},  {6, 1},
                                     {7, 1},   {8, 1},  {9, 1},  {10, 1}, {11, 1}, {12, 2}, {13, 3},
                                     {14, 1},  {15, 1}, {16, 2}, {17, 3}, {20, 27}, {21, 1}};

// Changes a control as the user would.
void userSets(GlobalSettingsWindow& w, int index, int value) {
  // Setting a widget from code emits its change signal only when the value differs, which is why
  // ValueFor avoids start values. A checkbox is ticked only for 1.
  if (QSlider* s = w.VS(index)) s->setValue(value);
  if (QComboBox* c = w.qSc(index)) c->setCurrentIndex(value);
  if (QCheckBox* b = w.qSk(index)) b->setChecked(value == 1);
}

class ModelsTest : public GlobalsTest, public ::testing::WithParamInterface<int> {
 protected:
  // The model is chosen before each test body runs, so every window the test opens is built for
  // that model.
  void SetUp() override { useModel(GetParam()); }
  const std::map<int, int>& sends() const { return GetParam() == Desktop ? DesktopSends : KeyboardSends; }
};

TEST_P(ModelsTest, TheCommandOpensTheModelsWindowShowingTheStartValues) {
  // Set to a non-zero channel first, so that opening the window visibly moves it to 0 from the
  // stored channel value.
  Key_Piano_Module::MIDI_CH = 6;
  ASSERT_TRUE(EditorActions::available(EditorActions::Action::Global));
  ASSERT_TRUE(EditorActions::run(EditorActions::Action::Global));
  GlobalSettingsWindow* w = GlobalSettingsWindow::openWindow();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->model(), GetParam());
  // GlbDK::current() is non-null only when the Desktop window is the one in use.
  EXPECT_EQ(GetParam() == Desktop, GlbDK::current() != nullptr);
  EXPECT_EQ(w->windowTitle(), "Global Settings");
  EXPECT_EQ(Declaration_Module::Win_Main, 1);
  EXPECT_FALSE(Declarations::GONOT);
  // Captions are offsets from slider positions. Slider 0 shows position minus 12 (0 gives "-12",
  // 19 gives "7", 24 gives "12"), slider 1 shows position minus 50 (73 gives "23"), and slider 20
  // shows position minus 14 (27 gives "13").
  EXPECT_EQ(w->Qsp(0)->text(), "-12");
  EXPECT_EQ(w->Qsp(1)->text(), "-50");
  EXPECT_EQ(w->qSc(2)->currentText(), "All Channels");
  EXPECT_EQ(w->qSc(3)->currentText(), "Internal");
  EXPECT_EQ(w->qSc(9)->currentIndex(), 0);
  EXPECT_FALSE(w->qSk(6)->isChecked());
  EXPECT_FALSE(w->qSk(7)->isChecked());
  if (GetParam() == Keyboard) {
    EXPECT_EQ(w->Qsp(20)->text(), "-14");
  }
  EXPECT_EQ(Key_Piano_Module::MIDI_CH, 0) << "the shown channel value 0 sends on the first channel";
  // Every recorded message must be this model's globals request; an empty list also passes.
  for (const Bytes& m : sent()) EXPECT_EQ(m, requestFor(GetParam())) << "showing the store sends nothing";
}

TEST_P(ModelsTest, EachActivationAndGetAskForTheGlobals) {
  GlobalSettingsWindow* w = open();
  w->Event_Activate();
  EXPECT_EQ(sent(), Messages{requestFor(GetParam())});
  // Only the Keyboard window exists here; each click of its second button sends one more request.
  if (auto* kb = GlbKB::current()) {
    backend.clearSent();
    kb->PushButton2->click();
    kb->PushButton2->click();
    EXPECT_EQ(sent(), (Messages{requestFor(Keyboard), requestFor(Keyboard)}));
    EXPECT_EQ(kb->PushButton2->toolTip(), "Request Global Settings");
  }
}

TEST_P(ModelsTest, ADumpFillsEveryValueAndTheOpenWindow) {
  GlobalSettingsWindow* w = open();
  std::vector<int> values(17);
  for (int k = 0; k < 17; ++k) values[static_cast<size_t>(k)] = ValueFor.at(k);
  // Set before the dump, so that this value surviving shows the dump writes indices 0 to 16 only.
  PGlobals_Module::MAIN_PAR[20] = 5;
  // the device id of the other model does not matter: the active model's window shows it
  fromInstrument(dumpOf(GetParam() == Desktop ? 0x27 : 0x25, values));
  for (int k = 0; k < 17; ++k) EXPECT_EQ(stored(k), values[static_cast<size_t>(k)]) << k;
  EXPECT_EQ(stored(20), 5) << "the dump carries 0..16 only";
  for (const auto& [index, number] : sends()) {
    if (index > 16) continue;  // Velocity Curve and Balance Tweak are not in the dump
    EXPECT_EQ(shown(*w, index), ValueFor.at(index)) << "index " << index;
  }
  // Channel value 11 shows as popup item 11, and the zero-based send channel becomes 10.
  EXPECT_EQ(shown(*w, 2), 11);
  EXPECT_EQ(w->Qsp(0)->text(), "7");
  EXPECT_EQ(w->Qsp(1)->text(), "23");
  EXPECT_EQ(Key_Piano_Module::MIDI_CH, 10) << "channel 11 is the send channel";
  if (auto* dk = GlbDK::current()) {
    EXPECT_EQ(dk->qSc(14)->currentIndex(), 0) << "the hidden Pedal Mode is not shown";
  }
  EXPECT_FALSE(Declarations::GONOT);
  EXPECT_EQ(sent(), Messages{}) << "nothing goes back";
}

TEST_P(ModelsTest, ADumpWithNoWindowOpenOnlyFillsTheStore) {
  Key_Piano_Module::MIDI_CH = 3;
  // Every value is 1, so the stored channel becomes 1, yet the send channel stays 3 because no
  // window is open to pass it on.
  fromInstrument(dumpOf(GetParam(), std::vector<int>(17, 1)));
  EXPECT_EQ(stored(2), 1);
  EXPECT_EQ(stored(16), 1);
  EXPECT_EQ(Key_Piano_Module::MIDI_CH, 3);
  EXPECT_EQ(GlobalSettingsWindow::openWindow(), nullptr);
  EXPECT_EQ(Declaration_Module::Win_Main, 0);
}

TEST_P(ModelsTest, ValuesOutsideTheRangeShowClampedAndEveryControlIsStillSet) {
  GlobalSettingsWindow* w = open();
  // All 255 except index 7: slider 0 clamps to 24 ("12"), slider 1 to 100 ("50"), the channel
  // popup to item 16 (send channel 15), and popup 9 to its last item. Checkbox 6 stays off because
  // only 1 ticks it.
  std::vector<int> values(17, 255);
  values[7] = 1;
  fromInstrument(dumpOf(GetParam(), values));
  EXPECT_EQ(stored(0), 255) << "the store keeps what came";
  EXPECT_EQ(w->VS(0)->value(), 24);
  EXPECT_EQ(w->Qsp(0)->text(), "12");
  EXPECT_EQ(w->Qsp(1)->text(), "50");
  EXPECT_EQ(w->qSc(2)->currentIndex(), 16);
  EXPECT_EQ(w->qSc(3)->currentIndex(), 3);
  EXPECT_EQ(w->qSc(9)->currentIndex(), w->qSc(9)->count() - 1);
  EXPECT_FALSE(w->qSk(6)->isChecked()) << "on for 1 only";
  EXPECT_TRUE(w->qSk(7)->isChecked()) << "the controls after the odd ones are still set";
  EXPECT_EQ(Key_Piano_Module::MIDI_CH, 15);
  EXPECT_FALSE(Declarations::GONOT);
  EXPECT_EQ(sent(), Messages{});
}

TEST_P(ModelsTest, AMalformedDumpChangesNothingAndSaysSo) {
  GlobalSettingsWindow* w = open();
  Bytes dump = dumpOf(GetParam(), std::vector<int>(17, 1));
  // Cutting the dump and re-closing it with F7 keeps the framing valid, so it is the value count
  // alone that makes the dump refused.
  Bytes shortened(dump.begin(), dump.begin() + 37);  // an odd count of value bytes
  shortened.push_back(0xF7);
  fromInstrument(shortened);
  for (int k = 0; k < 17; ++k) EXPECT_EQ(stored(k), 0) << k;
  EXPECT_EQ(w->qSc(3)->currentIndex(), 0);
  ASSERT_FALSE(status.empty());
  EXPECT_NE(status.back().find("Global settings dump ignored"), std::string::npos) << status.back();
  EXPECT_FALSE(Declarations::GONOT);
}

TEST_P(ModelsTest, EveryChangeGoesOutAsItsNrpnAndIsStored) {
  GlobalSettingsWindow* w = open();
  // Confirmations are answered yes, so no change in the loop is held back by a question.
  GlbKB::question() = [](const QString&) { return true; };
  for (const auto& [index, number] : sends()) {
    SCOPED_TRACE(index);
    backend.clearSent();
    const int value = ValueFor.at(index);
    // Read before the change, because a channel change is sent on the channel in use before it.
    const int channel = Key_Piano_Module::MIDI_CH;  // a channel change itself still goes out on the old one
    userSets(*w, index, value);
    EXPECT_EQ(sent(), nrpn(number, value, channel));
    EXPECT_EQ(stored(index), value);
  }
  // a slider sends every position it reports, and its caption follows
  backend.clearSent();
  const int channel = Key_Piano_Module::MIDI_CH;
  // After the loop the slider sits at 19, so both positions differ from it and each sends its own
  // 384 message; 24 then shows "12".
  w->VS(0)->setValue(0);
  w->VS(0)->setValue(24);
  Messages both = nrpn(384, 0, channel);
  for (const auto& b : nrpn(384, 24, channel)) both.push_back(b);
  EXPECT_EQ(sent(), both);
  EXPECT_EQ(w->Qsp(0)->text(), "12");
}

TEST_P(ModelsTest, ReceivedNrpnsShowInTheOpenWindowAndGoNowhere) {
  GlobalSettingsWindow* w = open();
  for (const auto& [index, number] : sends()) {
    // The channel is left to its own test, where a received channel also moves the send channel
    // and the setup window's popup.
    if (number == 386) continue;
    SCOPED_TRACE(number);
    instrumentSends(number, ValueFor.at(index));
    EXPECT_EQ(stored(index), ValueFor.at(index));
    EXPECT_EQ(shown(*w, index), ValueFor.at(index));
  }
  if (GetParam() == Keyboard) {
    EXPECT_EQ(w->Qsp(20)->text(), "13");
  }
  EXPECT_EQ(w->Qsp(0)->text(), "7");
  EXPECT_EQ(sent(), Messages{});
  EXPECT_FALSE(Declarations::GONOT);
}

TEST_P(ModelsTest, ReceivedNrpnValuesOutsideTheRangeAreStoredAsTheyCame) {
  GlobalSettingsWindow* w = open();
  const struct {
    int number, index, value, shown;
    const char* caption;
  } cases[] = {{384, 0, 300, 24, "12"}, {385, 1, 16383, 100, "50"}, {388, 3, 256, 3, nullptr}, {386, 2, 4000, 16, nullptr}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.number);
    instrumentSends(c.number, c.value);
    EXPECT_EQ(stored(c.index), c.value);
    EXPECT_EQ(shown(*w, c.index), c.shown);
    if (c.caption) {
      EXPECT_EQ(w->Qsp(c.index)->text(), c.caption);
    }
  }
  EXPECT_EQ(Key_Piano_Module::MIDI_CH, 15) << "the send channel stays a channel";
  EXPECT_EQ(sent(), Messages{});
}

TEST_P(ModelsTest, AReceivedChannelMovesTheSendChannelAndBothPopups) {
  MIDI_IO* setup = MIDI_IO::instance();
  GlobalSettingsWindow* w = open();
  instrumentSends(386, 16);
  EXPECT_EQ(Key_Piano_Module::MIDI_CH, 15);
  EXPECT_EQ(w->qSc(2)->currentText(), "Channel 16");
  EXPECT_EQ(setup->qSc->currentIndex(), 16);
  instrumentSends(386, 0, 15);
  EXPECT_EQ(Key_Piano_Module::MIDI_CH, 0);
  EXPECT_EQ(w->qSc(2)->currentText(), "All Channels");
  EXPECT_EQ(setup->qSc->currentIndex(), 0);
  EXPECT_EQ(sent(), Messages{});
  // The setup window from `instance()` is deleted by the test itself.
  delete setup;
}

TEST_P(ModelsTest, OkClosesAndTheNextUseBuildsANewWindowFromTheStore) {
  GlobalSettingsWindow* first = open();
  // The first button is OK; after it no window counts as open.
  first->PushButton1->click();
  EXPECT_EQ(Declaration_Module::Win_Main, 0);
  EXPECT_EQ(GlobalSettingsWindow::openWindow(), nullptr);
  // Changed between the two openings, so the second window showing item 2 proves it was built from
  // the store.
  PGlobals_Module::MAIN_PAR[3] = 2;
  GlobalSettingsWindow* second = open();
  EXPECT_NE(second, first);
  EXPECT_EQ(second->qSc(3)->currentIndex(), 2);
  EXPECT_EQ(Declaration_Module::Win_Main, 1);
  EXPECT_EQ(sent(), Messages{}) << "OK sends nothing";
}

TEST_P(ModelsTest, TypedKeysGoToTheComputerKeyboardPiano) {
  GlobalSettingsWindow* w = open();
  std::vector<QString> keys;
  FlashEA::notePlayer() = [&](const QString& key) { keys.push_back(key); };
  QTest::keyClick(w, Qt::Key_Z);
  QTest::keyClick(w, Qt::Key_M);
  // The hook is cleared before the checks, so no later test calls into the captured `keys` after
  // it is gone.
  FlashEA::notePlayer() = nullptr;
  EXPECT_EQ(keys, (std::vector<QString>{"z", "m"}));
  EXPECT_NE(GlobalSettingsWindow::openWindow(), nullptr);
}

// The name generator gives each instance the suffix "Desktop" or "Keyboard".
INSTANTIATE_TEST_SUITE_P(BothModels, ModelsTest, ::testing::Values(Desktop, Keyboard),
                         [](const auto& info) { return info.param == Desktop ? "Desktop" : "Keyboard"; });

// ---- what only one model does -------------------------------------------

class DesktopTest : public GlobalsTest {
 protected:
  void SetUp() override { useModel(Desktop); }
};

TEST_F(DesktopTest, HiddenControlsStayHiddenAndTheirChangesStillHaveNumbers) {
  GlbDK* w = GlbDK::instance();
  w->show();
  for (int index : {14, 20, 21}) {
    // Index 14 is a popup, 20 a slider and 21 a checkbox; each must exist and be hidden.
    QWidget* control = index == 14 ? static_cast<QWidget*>(w->qSc(index))
                       : index == 20 ? static_cast<QWidget*>(w->VS(index))
                                     : static_cast<QWidget*>(w->qSk(index));
    ASSERT_NE(control, nullptr) << index;
    EXPECT_FALSE(control->isVisible()) << index;
  }
  EXPECT_FALSE(w->SText(19)->isVisible());
  EXPECT_TRUE(w->SText(12)->isVisible());
  EXPECT_EQ(w->SText(12)->text(), "Audio Out:");
  // Pending output is drained before clearing, so only the three calls below are recorded.
  drain();
  backend.clearSent();
  PGlobals_Module::MAIN_ParameterDK(20, 14);  // Balance Tweak: sent as 403, never taken back
  PGlobals_Module::MAIN_ParameterDK(14, 1);
  PGlobals_Module::MAIN_ParameterDK(21, 1);
  // The expected order follows the calls: 20 goes out as 403, 14 as 396, and 21 as 392.
  Messages expected = nrpn(403, 14);
  for (const auto& m : nrpn(396, 1)) expected.push_back(m);
  for (const auto& m : nrpn(392, 1)) expected.push_back(m);
  EXPECT_EQ(sent(), expected);
  // received: 403 ignored, 405 Audio Out, 392 and 396 shown on the hidden controls
  instrumentSends(403, 3);
  EXPECT_EQ(stored(20), 14);
  // 392 with 0 unticks hidden checkbox 21, and 396 with 1 moves hidden popup 14 to item 1.
  instrumentSends(392, 0);
  instrumentSends(396, 1);
  EXPECT_FALSE(w->qSk(21)->isChecked());
  EXPECT_EQ(w->qSc(14)->currentIndex(), 1);
}

TEST_F(DesktopTest, AChannelChangeGoesOutOnTheOldChannelAndThenSendsOnTheNewOne) {
  // Stored channel 3 makes the send channel 2 when the window opens.
  PGlobals_Module::MAIN_PAR[2] = 3;
  GlobalSettingsWindow* w = open();
  ASSERT_EQ(Key_Piano_Module::MIDI_CH, 2);
  w->qSc(2)->setCurrentIndex(5);
  EXPECT_EQ(sent(), nrpn(386, 5, 2)) << "the instrument still listens on channel 3";
  EXPECT_EQ(Key_Piano_Module::MIDI_CH, 4) << "then the program follows it to channel 5";
  EXPECT_EQ(stored(2), 5);
  backend.clearSent();
  w->qSc(3)->setCurrentIndex(1);
  // Index 3 goes out as 388, already on the new zero-based channel 4.
  EXPECT_EQ(sent(), nrpn(388, 1, 4));
}

TEST_F(DesktopTest, TheSetupWindowsChannelPopupIsALocalChange) {
  MIDI_IO* setup = MIDI_IO::instance();
  // Item 7 goes out as 386 on channel 0, then the send channel becomes 6 and the store holds 7.
  setup->qSc->setCurrentIndex(7);
  EXPECT_EQ(sent(), nrpn(386, 7, 0));
  EXPECT_EQ(Key_Piano_Module::MIDI_CH, 6);
  EXPECT_EQ(stored(2), 7);
  delete setup;
}

class KeyboardTest : public GlobalsTest {
 protected:
  void SetUp() override { useModel(Keyboard); }
  Messages both() {
    drain();
    // Messages are drained first, so everything sent so far is counted on the virtual output.
    return backend.sentTo(MidiRole::VirtualSource);
  }
};

// 99 = 3, 98 = 2, 6 = 0, 38 = value on the old channel, then the data pair
// on B0 up to the new channel and from it on to BF.
Messages channelSeries(int oldChannel, int value) {
  // The first four messages select NRPN 3*128+2 = 386 (the channel number) on the old channel. The
  // data pair then repeats on channels 0 up to the value (at most 15) and again from the value to
  // 15. For (0, 5) that is 4 + 6*2 + 11*2 = 38 messages, and channel 5 gets the pair twice. For
  // (4, 16) the second loop is empty: 4 + 16*2 = 36.
  const auto s = static_cast<uint8_t>(0xB0 + oldChannel);
  const auto v = static_cast<uint8_t>(value);
  Messages m{{s, 99, 3}, {s, 98, 2}, {s, 6, 0}, {s, 38, v}};
  auto pair = [&](int c) {
    m.push_back({static_cast<uint8_t>(0xB0 + c), 6, 0});
    m.push_back({static_cast<uint8_t>(0xB0 + c), 38, v});
  };
  for (int c = 0; c <= std::min(value, 15); ++c) pair(c);
  for (int c = value; c <= 15; ++c) pair(c);
  return m;
}

TEST_F(KeyboardTest, AChannelChangeSendsItsExactSeriesAndThenUsesTheNewChannel) {
  GlobalSettingsWindow* w = open();
  ASSERT_EQ(Key_Piano_Module::MIDI_CH, 0);
  w->qSc(2)->setCurrentIndex(5);
  const Messages expected = channelSeries(0, 5);
  ASSERT_EQ(expected.size(), 38u);
  EXPECT_EQ(sent(), expected);
  EXPECT_EQ(both(), expected) << "every message is also published on the virtual output";
  EXPECT_EQ(Key_Piano_Module::MIDI_CH, 4);
  EXPECT_EQ(stored(2), 5) << "the store holds the new channel";
  EXPECT_TRUE(status.empty()) << "no status-line text";

  backend.clearSent();
  // Index 12 goes out as 404, now on zero-based channel 4.
  w->qSc(12)->setCurrentIndex(1);
  EXPECT_EQ(sent(), nrpn(404, 1, 4)) << "the next change goes out on channel 5";

  // reopening shows the new channel, not the old one, and keeps sending on it
  w->close();
  GlobalSettingsWindow* again = open();
  EXPECT_EQ(again->qSc(2)->currentIndex(), 5);
  EXPECT_EQ(Key_Piano_Module::MIDI_CH, 4);

  backend.clearSent();
  again->qSc(2)->setCurrentIndex(16);
  const Messages toSixteen = channelSeries(4, 16);
  EXPECT_EQ(toSixteen.size(), 36u);
  EXPECT_EQ(sent(), toSixteen);
  EXPECT_EQ(Key_Piano_Module::MIDI_CH, 15);
  backend.clearSent();
  again->qSc(2)->setCurrentIndex(0);
  // For (15, 0) the first loop sends only channel 0 and the second sends all 16 channels: 4 + 2 +
  // 32 = 38 messages.
  EXPECT_EQ(sent(), channelSeries(15, 0));
  EXPECT_EQ(Key_Piano_Module::MIDI_CH, 0);
}

TEST_F(KeyboardTest, TheSetupWindowsChannelPopupChangesTheChannelTheSameWay) {
  MIDI_IO* setup = MIDI_IO::instance();
  Key_Piano_Module::MIDI_CH = 2;
  // Item 9 sends the series from the current channel 2, and the send channel then becomes 8.
  setup->qSc->setCurrentIndex(9);
  EXPECT_EQ(sent(), channelSeries(2, 9));
  EXPECT_EQ(Key_Piano_Module::MIDI_CH, 8);
  EXPECT_EQ(stored(2), 9);
  delete setup;
}

TEST_F(KeyboardTest, LocalControlOffAsksAndOkCarriesItOut) {
  PGlobals_Module::MAIN_PAR[10] = 1;
  GlobalSettingsWindow* w = open();
  ASSERT_TRUE(w->qSk(10)->isChecked());
  std::vector<QString> asked;
  GlbKB::question() = [&](const QString& text) {
    asked.push_back(text);
    return true;
  };
  // Turning Local Control off asks once, and the yes answer lets the tick clear, 389 go out with
  // 0, and the store take 0.
  w->qSk(10)->click();
  EXPECT_EQ(asked, (std::vector<QString>{
                       "If Local Control On/Off is set to OFF - the editor will not communicate with the Doruz!"}));
  EXPECT_FALSE(w->qSk(10)->isChecked());
  EXPECT_EQ(sent(), nrpn(389, 0));
  EXPECT_EQ(stored(10), 0);
  EXPECT_FALSE(Declarations::GONOT);

  // switching it on asks nothing
  backend.clearSent();
  // Turning it back on asks nothing, so the question list still holds one entry.
  w->qSk(10)->click();
  EXPECT_EQ(asked.size(), 1u);
  EXPECT_EQ(sent(), nrpn(389, 1));
}

TEST_F(KeyboardTest, LocalControlOffCancelledLeavesItOn) {
  PGlobals_Module::MAIN_PAR[10] = 1;
  GlobalSettingsWindow* w = open();
  GlbKB::question() = [](const QString&) { return false; };
  // The no answer leaves the tick, the store and the output unchanged.
  w->qSk(10)->click();
  EXPECT_TRUE(w->qSk(10)->isChecked());
  EXPECT_EQ(sent(), Messages{});
  EXPECT_EQ(stored(10), 1);
  EXPECT_FALSE(Declarations::GONOT);
}

TEST_F(KeyboardTest, LocalControlOffFromTheInstrumentAsksNothing) {
  PGlobals_Module::MAIN_PAR[10] = 1;
  GlobalSettingsWindow* w = open();
  int asked = 0;
  GlbKB::question() = [&](const QString&) { return ++asked, true; };
  // Off from the instrument unticks the box without asking and sends nothing back.
  instrumentSends(389, 0);
  EXPECT_FALSE(w->qSk(10)->isChecked());
  EXPECT_EQ(asked, 0);
  EXPECT_EQ(sent(), Messages{});
}

TEST_F(KeyboardTest, AReceivedNumberTheKeyboardDoesNotTakeIsIgnored) {
  GlobalSettingsWindow* w = open();
  // Both numbers belong to the Desktop's controls, so indices 0 to 50 of the store stay zero on
  // the Keyboard.
  instrumentSends(405, 1);
  instrumentSends(392, 1);
  for (int k = 0; k < 51; ++k) EXPECT_EQ(stored(k), 0) << k;
  EXPECT_EQ(w->qSc(8)->currentIndex(), 0);
}

TEST_F(KeyboardTest, AChangeMadeWhileTheFlagIsHeldIsStoredAndShownButNotSent) {
  GlobalSettingsWindow* w = open();
  {
    // The guard lives only in this block, so the flag is held for this one call alone, and the
    // checks below see its result.
    Declarations::GonotGuard quiet;
    PGlobals_Module::MAIN_ParameterKB(17, 2);
  }
  EXPECT_EQ(stored(17), 2);
  EXPECT_EQ(w->qSc(17)->currentIndex(), 2);
  EXPECT_EQ(sent(), Messages{});
}

}  // namespace
