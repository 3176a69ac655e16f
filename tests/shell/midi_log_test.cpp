/*
 * Tests the MIDI log window the shell wiring installs. With Debugon set, the first logged line
 * creates and shows the window. Blocks from the instrument and each edit-buffer dump built here
 * become lines of the form "TRN (count) hex bytes \r\n"; sysex only passed on or polled does not.
 * The copy button copies the log, the clear button clears it, closing drops it, and the other
 * print calls write only the text field.
 */
#include <gtest/gtest.h>

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <algorithm>
#include <QPointer>
#include <QPushButton>

#include "core/midi/midi_log.h"
#include "core/program/doruz_program.h"
#include "core/state/declaration_module.h"
#include "core/state/declarations.h"
#include "core/state/module_new.h"
#include "core/state/program_module.h"
#include "core/sysex/ziz_midi_module.h"
#include "banks/file_links.h"
#include "banks/mod_pop.h"
#include "editor/editor_actions.h"
#include "midi/loopback_backend.h"
#include "midi/midi_module.h"
#include "midi/output_queue.h"
#include "shell/debug_window.h"
#include "shell/shell_wiring.h"

namespace {

using ByteList = std::vector<uint8_t>;

// The MIDI layer over a loopback backend with the shell's log installed, as
// the program runs with its MIDI log switched on.
class MidiLogWindow : public testing::Test {
 protected:
  void SetUp() override {
    backend.openAll();
    MIDI_Module::setBackend(&backend);
    ShellWiring::install();
    Declarations::NL = "\n";
    Declarations::Debugon = true;
  }
  void TearDown() override {
    // Closes any window a test made and flushes its deletion, so the next test starts with
    // existing() null.
    if (Debug* w = Debug::existing()) w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    MIDI_Module::setBackend(nullptr);
  }
  // Injects the block as if it had arrived on the instrument's input.
  void fromInstrument(const ByteList& block) { backend.inject(MidiRole::InstrumentIn, block); }
  static QString field() { return Debug::existing()->Text1->toPlainText(); }
  static QString clipboard() { return QGuiApplication::clipboard()->text(); }

  LoopbackBackend backend;
};

// Each block from the instrument, before it is handled, and each edit-buffer
// dump sent: one line each, in order.
TEST_F(MidiLogWindow, IncomingBlocksAndSentEditBufferDumpsAreLogged) {
  EXPECT_EQ(Debug::existing(), nullptr) << "nothing before the first line";
  fromInstrument({0xB0, 0x63, 0x05});
  ASSERT_NE(Debug::existing(), nullptr);
  EXPECT_TRUE(Debug::existing()->isVisible());
  // Bytes are written in hex without leading zeros: 0x05 shows as "5".
  EXPECT_EQ(Debug::existing()->log(), "TRN (3) B0 63 5 \r\n");

  ModuleNew::DORUZ_MODEL = ModuleNew::DesktopModel;
  // This header becomes the dump's first three bytes, seen below as "F0 1 25".
  Declarations::QHEAD = {0xF0, 0x01, 0x25};
  Declaration_Module::EVL_EDIT = newProgram();
  Bytes data(Doruz_program::ProgramDataSize, 0);
  data[0] = 0x7F;
  Declaration_Module::EVL_EDIT->SetData(data);
  ASSERT_TRUE(EditorActions::run(EditorActions::Action::Send));
  ASSERT_EQ(backend.sentTo(MidiRole::Out).size(), 1u);
  const ByteList dump = backend.sentTo(MidiRole::Out).front();
  ASSERT_EQ(dump.size(), 298u);

  const std::string log = Debug::existing()->log();
  const std::string second = log.substr(std::string("TRN (3) B0 63 5 \r\n").size());
  // rfind from position 0 returning 0 checks the line starts with this prefix.
  EXPECT_EQ(second.rfind("TRN (298) F0 1 25 3 ", 0), 0u) << second.substr(0, 40);
  EXPECT_EQ(second.substr(second.size() - 5), "F7 \r\n");
  // "TRN " and "(298) " give two blanks, plus one after each of the 298 bytes: 300.
  EXPECT_EQ(std::count(second.begin(), second.end(), ' '), 2 + 298) << "every byte followed by a blank";

  // other sysex sent is not logged
  MIDI_Module::Poll();
  EXPECT_EQ(Debug::existing()->log(), log);
  // The field ends each line with a single "\n" where the log has "\r\n", so the log's last two
  // characters are swapped for one.
  EXPECT_EQ(field().toStdString(), "TRN (3) B0 63 5 \n" + second.substr(0, second.size() - 2) + "\n")
      << "the field shows each line break as one";
}

// The edit program goes out as one dump, or with the NRPN setting as one
// NRPN per parameter; the dump is built either way, and logged once.
TEST_F(MidiLogWindow, EachEditBufferDumpBuiltIsLoggedOnceInEitherForm) {
  ModuleNew::DORUZ_MODEL = ModuleNew::DesktopModel;
  Declarations::QHEAD = {0xF0, 0x01, 0x25};
  Declaration_Module::EVL_EDIT = newProgram();
  Declaration_Module::EVL_EDIT->INITIALIZE();
  const ByteList dump = ZIZ_MIDI_Module::Format_Doruz_Program_Edit(*Declaration_Module::EVL_EDIT);
  ASSERT_EQ(dump.size(), 298u);
  int64_t clock = 1000;
  // A clock the test moves, so the output queue's pacing between passes is under test control.
  MIDI_Module::outputQueue().setClock([&] { return clock; });
  for (const bool asNrpns : {false, true}) {
    SCOPED_TRACE(asNrpns);
    Program_Module::E_FIX = asNrpns;
    if (Debug* w = Debug::existing()) w->ClearD();
    clock += 1000;  // the rest after the last dump has passed
    MIDI_Module::outputQueue().pump();
    // Clearing after the pump leaves only this pass's output to inspect.
    backend.clearSent();
    ASSERT_TRUE(EditorActions::run(EditorActions::Action::Send));
    ASSERT_NE(Debug::existing(), nullptr);
    // Exactly one line in both forms: the dump is built and logged even when NRPNs go out instead.
    EXPECT_EQ(Debug::existing()->log(), MidiLog::countedLine(MidiLog::SentLabel, dump, dump.size()));
    const auto sent = backend.sentTo(MidiRole::Out);
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.front().front() == 0xF0, !asNrpns) << "the form the setting asks for";
  }
  // Restores the queue's own clock for later tests.
  MIDI_Module::outputQueue().setClock({});
}

// A dump built for a single-program file is logged as one sent is; a dump
// only passed on (from the virtual input) was not built here and is not.
TEST_F(MidiLogWindow, ADumpBuiltForAFileIsLoggedAndOnePassedOnIsNot) {
  ModuleNew::DORUZ_MODEL = ModuleNew::DesktopModel;
  Declarations::QHEAD = {0xF0, 0x01, 0x25};
  Declaration_Module::EVL_EDIT = newProgram();
  Declaration_Module::EVL_EDIT->INITIALIZE();
  const ByteList dump = ZIZ_MIDI_Module::Format_Doruz_Program_Edit(*Declaration_Module::EVL_EDIT);
  ByteList saved;
  // Captures the saved bytes instead of writing a file, reporting success.
  FileLinks::hooks().F_SAVE = [&](int, const std::string&, int, const std::vector<uint8_t>& data) {
    saved = data;
    return true;
  };
  ModPop::ProgramListMenu(ModPop::SaveEditProgram, 0, 0);
  FileLinks::hooks().F_SAVE = {};
  ASSERT_EQ(saved, dump);
  ASSERT_NE(Debug::existing(), nullptr);
  EXPECT_EQ(Debug::existing()->log(), MidiLog::countedLine(MidiLog::SentLabel, dump, dump.size()));

  Debug::existing()->ClearD();
  // The same bytes sent on unchanged are not logged, because they were not built here.
  MIDI_Module::Send_sysex(true, dump);
  EXPECT_EQ(Debug::existing()->log(), "");
}

TEST_F(MidiLogWindow, NothingWhileTheLogIsOff) {
  // With the switch off, neither incoming nor sent data makes a window.
  Declarations::Debugon = false;
  fromInstrument({0x90, 0x3C, 0x64});
  MIDI_Module::Send_sysex(true, ByteList(298, 0x00));
  EXPECT_EQ(Debug::existing(), nullptr);
}

TEST_F(MidiLogWindow, CopyTakesTheLogAndClearEmptiesIt) {
  Debug* log = Debug::shared();
  log->PrintXS(ByteList{0xB0, 0x63, 0x05});
  // An empty block still gives a line: "TRN (0) \r\n".
  log->PrintXS(ByteList{});
  log->BevelButton1->click();
  EXPECT_EQ(clipboard(), "TRN (3) B0 63 5 \r\nTRN (0) \r\n") << "with CR LF line ends";

  // Print sets the window title and appends to the field, but the log is untouched.
  log->Print("hello");
  EXPECT_EQ(log->windowTitle(), "hello");
  EXPECT_TRUE(field().endsWith("hello\n"));
  // The next logged line rewrites the field from the log, dropping "hello"; the title stays.
  log->PrintXS(ByteList{0xF7});
  EXPECT_FALSE(field().contains("hello")) << "the field shows the log again";
  EXPECT_EQ(log->windowTitle(), "hello");
  log->BevelButton1->click();
  EXPECT_EQ(clipboard(), "TRN (3) B0 63 5 \r\nTRN (0) \r\nTRN (1) F7 \r\n");

  // The clear button empties both the field and the log, so a copy afterwards is empty.
  log->BevelButton2->click();
  EXPECT_EQ(field(), "");
  EXPECT_EQ(log->log(), "");
  log->BevelButton1->click();
  EXPECT_EQ(clipboard(), "");
}

TEST_F(MidiLogWindow, ClosingDropsTheLog) {
  fromInstrument({0xF8});
  QPointer<Debug> first = Debug::existing();
  ASSERT_TRUE(first);
  first->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(first);
  // A new window is built for this block, its log starting empty.
  fromInstrument({0xFE});
  EXPECT_EQ(Debug::existing()->log(), "TRN (1) FE \r\n");
}

TEST_F(MidiLogWindow, TheOtherPrintsWriteTheFieldOnly) {
  Debug* log = Debug::shared();
  log->PrintI(42);
  log->PrintIL(7);
  log->PrintS("");
  log->PrintC(0xB0, 0x07, 100);
  log->PrintX(ByteList{0xF0, 0x01});
  log->PrintXL(ByteList{0xF0, 0x01, 0x25, 0xF7}, 2);
  // Traced: 42 gives "42", PrintIL(7) " 7", the empty string adds nothing, 100 is "64" in hex, and
  // PrintXL shows the full count (4) but only the first two bytes.
  EXPECT_EQ(field(), "42\n 7\nB0 7 64\n(2) F0 1 \n(4) F0 1 \n");
  EXPECT_EQ(log->windowTitle(), "42");
  // None of these prints reaches the log.
  EXPECT_EQ(log->log(), "");
}

}  // namespace
