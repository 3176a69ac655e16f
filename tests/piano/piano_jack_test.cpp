/*
 * Checks the pianos against an emulated instrument over a real JACK server. The emulator joins
 * JACK, the port layer is started with its source and destination named, and the piano is opened
 * through the editor action. The test then waits on the emulator's received messages for a
 * mouse-played note and a typed note. Finally it sends notes from the emulator and waits for the
 * piano's key state to follow.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <string>
#include <vector>

#include "controls/control_geometry.h"
#include "controls/grand_piano_class.h"
#include "core/state/declarations.h"
#include "core/state/key_piano_module.h"
#include "core/state/module_new.h"
#include "editor/editor_actions.h"
#include "midi/midi_module.h"
#include "midi/midi_ports.h"
#include "piano/piano_wiring.h"
#include "piano/v_piano.h"
#include "support/doruz_emulator.h"
#include "support/doruz_emulator_jack.h"
#include "support/jack_test_support.h"

namespace {

// Registers the shared server as a test environment for this test binary.
[[maybe_unused]] auto* const jackEnvironment = ::testing::AddGlobalTestEnvironment(new SharedJackServer);

using Bytes = std::vector<uint8_t>;

// The V-Piano and the computer keyboard against the emulated instrument over
// real JACK MIDI: the mouse on the keys and a typed key reach the instrument,
// released by the real held-key poll, and the instrument's own notes are
// drawn on the keys.
TEST(PianoOverJack, PlayedNotesReachTheInstrumentAndItsNotesAreDrawn) {
  std::string error;
  ASSERT_TRUE(SharedJackServer::server(&error))
      << "JACK could not be started, so the pianos were not tested on real ports: " << error;
  DoruzEmulator emulator;
  DoruzEmulatorJackClient jackClient{emulator};
  ASSERT_TRUE(jackClient.start(&error)) << "the emulated instrument could not join JACK: " << error;

  // Points the app path at a temporary directory, so whatever the app writes goes there.
  QTemporaryDir folder;
  Declarations::App_App_Path = folder.path().toStdString() + "/";
  ModuleNew::DORUZ_MODEL = ModuleNew::DesktopModel;
  Declarations::QHEAD = {0xF0, 0x01, 0x25};
  Key_Piano_Module::MIDIVolume = 100;
  Key_Piano_Module::octave = 36;
  MIDI_Module::MIDI_IN_STRING = DoruzEmulatorJackClient::SourceName;
  MIDI_Module::MIDI_OUT_STRING = DoruzEmulatorJackClient::DestinationName;
  qputenv("CORVANTA_MIDI_API", "jack");
  Declarations::MACX = true;
  MidiPorts::startPortLayer();
  // The out number is found only if the emulator's destination appeared when the port layer
  // started.
  ASSERT_GE(MIDI_Module::MIDI_OUT_NUMBER, 0) << "the emulator's destination was not found";
  PianoWiring::install();
  ASSERT_TRUE(EditorActions::run(EditorActions::Action::Piano));
  VPiano* piano = VPiano::current();
  ASSERT_NE(piano, nullptr);

  // Waits until the emulator has received exactly these bytes, since JACK delivers them
  // asynchronously.
  const auto heard = [&](const Bytes& m) {
    return eventually([&] { return std::count(emulator.received().begin(), emulator.received().end(), m) > 0; });
  };
  // 9 pixels right of the first key's left edge and 80 down should fall on key 0, note 36 (0x24).
  const QPoint key0(pianoKeyLeft(0) + 9, 80);
  QTest::mousePress(piano->GrandP, Qt::LeftButton, {}, key0);
  EXPECT_TRUE(heard({0x90, 0x24, 0x64})) << "the pressed key never reached the instrument";
  QTest::mouseRelease(piano->GrandP, Qt::LeftButton, {}, key0);
  // A mouse release sends note-off velocity 0, while the typed key's release sends 64 once the
  // poll runs.
  EXPECT_TRUE(heard({0x80, 0x24, 0x00}));

  QTest::keyPress(piano, Qt::Key_X);
  EXPECT_TRUE(heard({0x90, 0x26, 0x64})) << "the typed key never reached the instrument";
  QTest::keyRelease(piano, Qt::Key_X);
  EXPECT_TRUE(heard({0x80, 0x26, 0x64})) << "the poll never ended the typed note";

  emulator.send({0x90, 0x28, 0x40});
  // Note 0x28 = 40 is key 4 on a keyboard starting at 36.
  EXPECT_TRUE(eventually([&] { return piano->GrandP->KON[4]; })) << "the instrument's note was never drawn";
  emulator.send({0x80, 0x28, 0x00});
  EXPECT_TRUE(eventually([&] { return !piano->GrandP->KON[4]; }));

  MidiPorts::stopPortLayer();
  qunsetenv("CORVANTA_MIDI_API");
}

}  // namespace
