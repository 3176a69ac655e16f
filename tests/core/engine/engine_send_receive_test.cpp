/*
 * Drives the parameter engine through EngineRecorder and checks three things: what it shows, what
 * it stores in the edit block, and what it sends. Each parameterised case starts a model, sets the
 * detached-window flags, and then calls SendParamChange or GetParamChange. It then compares the
 * recorded calls, the stored byte and the sent NRPNs against a table row. Sends must keep the NRPN
 * last and change exactly one byte. Receives must clamp, send nothing and leave GONOT false.
 * Refused indexes must leave both the block and the recorder untouched. The standalone tests cover
 * no model, a held GONOT, a non-pop-up source and a missing edit buffer.
 */
#include <gtest/gtest.h>

#include "core/state/declarations.h"
#include "engine_recorder.h"

namespace {

using Events = std::vector<std::string>;
// Every case row names one of these two models, and startModel switches the engine to it.
constexpr int DK = ModuleNew::DesktopModel;
constexpr int KB = ModuleNew::KeyboardModel;

struct SendCase {
  const char* what;
  // Param and nrpn can differ: the Keyboard unison LED passes Param 105, yet the expected event is
  // "nrpn 99=1", so the sent number comes from nrpn. Envelope-handle rows pass Param -1.
  int model, dataIndex, Param, nrpn, value;
  // A nonzero flag adds the mirrored FEA or FSQ lines to the expected events, e.g. flashEA 1 on
  // Keyboard index 41 adds "FEA.ctl 41=64".
  int flashEA, flashSQ;
  Events events;  // in order, the NRPN last
  // This differs from value only where the engine clamps: Desktop index 13 sent 9 stores 3.
  int stored;
};
// Lets gtest name a failing case by its description rather than dumping its fields.
void PrintTo(const SendCase& c, std::ostream* os) { *os << c.what; }

class EngineSend : public testing::TestWithParam<SendCase> {};

TEST_P(EngineSend, ShowsStoresAndSendsOneNrpn) {
  const SendCase& c = GetParam();
  EngineRecorder rec;
  startModel(c.model, rec);
  // The flags are set after startModel, so the case's values are the ones in force during the
  // call.
  ModuleNew::Win_FlashEA = c.flashEA;
  ModuleNew::Win_FlashSQ = c.flashSQ;
  // A full snapshot of the block, so that the comparison below can catch stray writes beyond
  // dataIndex.
  const Bytes before = editBlock();

  ModuleNew::SendParamChange(1, c.dataIndex, c.Param, c.nrpn, c.value, true);

  EXPECT_EQ(rec.events, c.events) << c.what;
  EXPECT_EQ(editByte(c.dataIndex), c.stored) << c.what;
  // The expected block is the snapshot with only dataIndex replaced; any other changed byte fails
  // the comparison.
  Bytes expected = before;
  expected[static_cast<size_t>(c.dataIndex)] = static_cast<uint8_t>(c.stored);
  EXPECT_EQ(editBlock(), expected) << c.what << ": exactly one byte changes";
}

// Rows of note: index 13 value 9 clamps to 3 in both the display and the NRPN. Desktop 65 is an
// envelope graph point (env 2/0) but Keyboard 65 has no graph. A sequencer step shows as dataIndex
// minus 120 (157 gives step 37, 183 gives step 63) and has no EA.ctl event. Tempo is SQ.par 4 on
// both models.
INSTANTIATE_TEST_SUITE_P(
    BothModels, EngineSend,
    testing::Values(
        SendCase{"Desktop knob", DK, 40, 29, 29, 100, 0, 0, {"EA.ctl 40=100", "nrpn 29=100"}, 100},
        SendCase{"Keyboard knob, section window in use", KB, 41, 29, 29, 64, 1, 0,
                 {"EA.ctl 41=64", "FEA.ctl 41=64", "nrpn 29=64"}, 64},
        SendCase{"Desktop LED", DK, 12, 10, 10, 1, 0, 0, {"EA.ctl 12=1", "nrpn 10=1"}, 1},
        SendCase{"Keyboard unison LED", KB, 95, 105, 99, 1, 0, 0, {"EA.ctl 95=1", "nrpn 99=1"}, 1},
        SendCase{"Desktop value box with its value", DK, 13, 11, 11, 2, 0, 0, {"EA.ctl 13=2", "nrpn 11=2"}, 2},
        SendCase{"value above the range is clamped everywhere", DK, 13, 11, 11, 9, 0, 0,
                 {"EA.ctl 13=3", "nrpn 11=3"}, 3},
        SendCase{"Desktop amplifier release handle, mirrored", DK, 39, -1, 36, 90, 1, 0,
                 {"EA.env 1/3=90", "FEA.env 1/3=90", "EA.ctl 39=90", "FEA.ctl 39=90", "nrpn 36=90"}, 90},
        SendCase{"Desktop envelope 3 attack", DK, 65, 61, 61, 40, 0, 0, {"EA.env 2/0=40", "EA.ctl 65=40", "nrpn 61=40"}, 40},
        SendCase{"Keyboard 65 is envelope 3 delay: no graph", KB, 65, 60, 60, 40, 0, 0, {"EA.ctl 65=40", "nrpn 60=40"}, 40},
        SendCase{"Keyboard envelope 3 release handle", KB, 69, -1, 64, 12, 0, 0,
                 {"EA.env 2/3=12", "EA.ctl 69=12", "nrpn 64=12"}, 12},
        SendCase{"Desktop 69 is repeat mode: no graph", DK, 69, 98, 98, 1, 0, 0, {"EA.ctl 69=1", "nrpn 98=1"}, 1},
        SendCase{"Desktop sequencer step, detached sequencer in use", DK, 157, 0, 157, 60, 0, 1,
                 {"SQ.step 37=60", "FSQ.step 37=60", "nrpn 157=60"}, 60},
        SendCase{"Keyboard step editor, last step", KB, 183, 0, 183, 126, 1, 0, {"SQ.step 63=126", "nrpn 183=126"}, 126},
        SendCase{"Desktop tempo from the sequencer panel", DK, 95, 91, 91, 120, 0, 1,
                 {"SQ.par 4=120", "FSQ.par 4=120", "EA.ctl 95=120", "nrpn 91=120"}, 120},
        SendCase{"Keyboard clock divide", KB, 102, 92, 92, 5, 0, 0, {"SQ.par 5=5", "EA.ctl 102=5", "nrpn 92=5"}, 5},
        SendCase{"Keyboard trigger", KB, 105, 94, 94, 3, 0, 0, {"SQ.par 6=3", "EA.ctl 105=3", "nrpn 94=3"}, 3}));

// No Param or nrpn field, because a received change must send nothing.
struct ReceiveCase {
  const char* what;
  int model, dataIndex, value;
  int flashEA, flashSQ;
  Events events;
  int stored;
};
void PrintTo(const ReceiveCase& c, std::ostream* os) { *os << c.what; }

class EngineReceive : public testing::TestWithParam<ReceiveCase> {};

TEST_P(EngineReceive, ShowsAndStoresTheClampedValueAndSendsNothing) {
  const ReceiveCase& c = GetParam();
  EngineRecorder rec;
  startModel(c.model, rec);
  ModuleNew::Win_FlashEA = c.flashEA;
  ModuleNew::Win_FlashSQ = c.flashSQ;
  // Both links are on, so the linked-member rows prove a received change moves only its own byte:
  // Keyboard index 0 expects the single event "EA.ctl 0=64".
  ModuleNew::SYNCosc = ModuleNew::SYNCenv = true;  // a received change is never linked

  ModuleNew::GetParamChange(c.dataIndex, c.value);

  EXPECT_EQ(rec.events, c.events) << c.what;
  EXPECT_EQ(editByte(c.dataIndex), c.stored) << c.what;
  // The recorder's NRPN list stays empty: a received value is never echoed back.
  EXPECT_TRUE(rec.nrpns.empty()) << c.what;
  // GONOT is false both before and after, so whatever GetParamChange sets inside, it must restore.
  EXPECT_FALSE(Declarations::GONOT) << c.what << ": the flag is back as it was";
}

// Clamp rows: tempo 20 stores 30, step 127 stores 126, and sustain 200 shows 127 on the graph and
// stores 127. The linked envelope member at Desktop 25 stores 200 unclamped. Keyboard tempo with
// both flags set mirrors FEA but not FSQ.
INSTANTIATE_TEST_SUITE_P(
    BothModels, EngineReceive,
    testing::Values(
        ReceiveCase{"Desktop tempo below its range", DK, 95, 20, 0, 0, {"SQ.par 4=30", "EA.ctl 95=30"}, 30},
        ReceiveCase{"Keyboard tempo: section mirrored, sequencer copy not", KB, 101, 120, 1, 1,
                    {"SQ.par 4=120", "EA.ctl 101=120", "FEA.ctl 101=120"}, 120},
        ReceiveCase{"step of track 2 above 126", DK, 136, 127, 0, 0, {"SQ.step 16=126"}, 126},
        ReceiveCase{"Keyboard step, detached sequencer in use", KB, 150, 60, 0, 1, {"SQ.step 30=60", "FSQ.step 30=60"}, 60},
        ReceiveCase{"Desktop filter attack", DK, 28, 10, 0, 0, {"EA.env 0/0=10", "EA.ctl 28=10"}, 10},
        ReceiveCase{"Keyboard envelope 3 release", KB, 69, 50, 0, 0, {"EA.env 2/3=50", "EA.ctl 69=50"}, 50},
        ReceiveCase{"sustain above the graph's range", DK, 30, 200, 0, 0, {"EA.env 0/2=127", "EA.ctl 30=127"}, 127},
        ReceiveCase{"linked oscillator member changes alone", KB, 0, 64, 0, 0, {"EA.ctl 0=64"}, 64},
        ReceiveCase{"linked envelope member changes alone", DK, 25, 200, 0, 0, {"EA.ctl 25=200"}, 200},
        ReceiveCase{"Keyboard destination of track 1 to a pitch", KB, 107, 1, 0, 1,
                    {"SQ.par 0=1", "SQ.key 0=1", "SQ.values 0", "SQ.refresh 0", "EA.ctl 107=1"}, 1}));

// Indexes that are no known program byte of the model: placeholders, the
// category and name bytes, unmapped or out-of-range numbers.
struct RefusedCase {
  // Model under test, one of DK or KB.
  int model;
  // An edit index the model has no program byte for; it also serves as the NRPN number in the
  // sends.
  int dataIndex;
};

class EngineRefuses : public testing::TestWithParam<RefusedCase> {};

TEST_P(EngineRefuses, NeitherSendNorReceiveTouchesAnything) {
  const RefusedCase& c = GetParam();
  EngineRecorder rec;
  startModel(c.model, rec);
  // Both windows are on, so a stray mirrored write would show up as an event.
  ModuleNew::Win_FlashEA = ModuleNew::Win_FlashSQ = 1;
  const Bytes before = editBlock();

  // Two sends with different sources (1 and 99) and Params (0 and 40), then one receive; none of
  // them may touch anything.
  ModuleNew::SendParamChange(1, c.dataIndex, 0, c.dataIndex, 1, true);
  ModuleNew::SendParamChange(99, c.dataIndex, 40, c.dataIndex, 1, true);
  ModuleNew::GetParamChange(c.dataIndex, 1);

  EXPECT_EQ(editBlock(), before);
  // The streamed front() is evaluated only when the expectation fails, i.e. when events is
  // non-empty.
  EXPECT_TRUE(rec.events.empty()) << rec.events.front();
  EXPECT_TRUE(rec.pickerCalls.empty());
}

// Placeholder bytes: 109 and 110 on the Desktop, 99 and 100 on the Keyboard.
INSTANTIATE_TEST_SUITE_P(Placeholders, EngineRefuses,
                         testing::Values(RefusedCase{DK, 109}, RefusedCase{DK, 110}, RefusedCase{KB, 99},
                                         RefusedCase{KB, 100}));
// Includes -1, the byte bound 256 and the 14-bit maximum 16383, so both negative and oversized
// indexes are refused.
INSTANTIATE_TEST_SUITE_P(OutsideTheParameters, EngineRefuses,
                         testing::Values(RefusedCase{DK, 117}, RefusedCase{KB, 117}, RefusedCase{DK, 119},
                                         RefusedCase{DK, 184}, RefusedCase{KB, 199}, RefusedCase{DK, 255},
                                         RefusedCase{DK, -1}, RefusedCase{KB, 256}, RefusedCase{DK, 300},
                                         RefusedCase{DK, 999}, RefusedCase{KB, 999}, RefusedCase{DK, 16383}));

// Received NRPN numbers the Desktop's map does not list, numbers past every
// byte, and what a lone data-entry LSB completes to (number parts still 255).
TEST(EngineReceiveNumbers, UnmappedDesktopNumbersChangeNothing) {
  EngineRecorder rec;
  startModel(DK, rec);
  const Bytes before = editBlock();
  // Each number goes through MapModule::dataIndexOf before the receive. The last is 255*128+255 =
  // 32895, the number left by a lone data-entry LSB.
  for (int number : {28, 95, 99, 102, 103, 104, 109, 110, 300, 999, 16383, 255 * 128 + 255})
    ModuleNew::GetParamChangeDK(MapModule::dataIndexOf(number), 64);
  EXPECT_EQ(editBlock(), before);
  EXPECT_TRUE(rec.events.empty());
}

TEST(EngineModel, NoModelNoChange) {
  EngineRecorder rec;
  startModel(DK, rec);
  // The model is cleared after startModel, so both send and receive must do nothing.
  ModuleNew::DORUZ_MODEL = 0;
  const Bytes before = editBlock();
  ModuleNew::SendParamChange(1, 40, 29, 29, 100, true);
  ModuleNew::GetParamChange(40, 100);
  EXPECT_EQ(editBlock(), before);
  EXPECT_TRUE(rec.events.empty());
}

TEST(EngineSendFlag, GonotShowsAndStoresButSendsNothing) {
  EngineRecorder rec;
  startModel(KB, rec);
  {
    // The guard holds GONOT only for this block; the send inside still shows and stores but emits
    // no NRPN.
    Declarations::GonotGuard quiet;
    ModuleNew::SendParamChange(1, 41, 29, 29, 77, false);
  }
  EXPECT_EQ(rec.events, (Events{"EA.ctl 41=77"}));
  EXPECT_EQ(editByte(41), 77);
  EXPECT_FALSE(Declarations::GONOT);
}

TEST(EngineSendFlag, AnySourceButPopUpIsAGivenValue) {
  EngineRecorder rec;
  startModel(DK, rec);
  // Source 2 with value 1: no picker is opened and the value goes out as given, as NRPN 11=1.
  ModuleNew::SendParamChange(2, 13, 11, 11, 1, false);
  EXPECT_TRUE(rec.pickerCalls.empty());
  EXPECT_EQ(rec.nrpns, (std::vector<std::pair<int, int>>{{11, 1}}));
}

TEST(EngineEditBuffer, NoEditBufferNoChange) {
  EngineRecorder rec;
  startModel(DK, rec);
  // The edit record is replaced after startModel, so both calls meet a record with no data to
  // write.
  Declaration_Module::EVL_EDIT = newProgram();  // a record without a data block
  ModuleNew::SendParamChange(1, 40, 29, 29, 100, true);
  ModuleNew::GetParamChange(40, 100);
  EXPECT_TRUE(rec.events.empty());
}

}  // namespace
