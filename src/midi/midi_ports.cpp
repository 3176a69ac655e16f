#include "midi/midi_ports.h"

#include <QtGlobal>

#include <algorithm>
#include <vector>

#include "core/files/whole_file.h"
#include "core/state/declarations.h"
#include "core/state/program_state.h"
#include "midi/midi_backend.h"
#include "midi/midi_hooks.h"
#include "midi/midi_module.h"
#include "midi/midi_osx_module.h"
#include "midi/midi_pc_module.h"
#include "midi/midi_settings_file.h"
#include "midi/jack_backend.h"
#include "midi/midi_system.h"
#include "midi/rtmidi_backend.h"

namespace {

MidiBackend* installed = nullptr;         // a test's backend, not owned
std::unique_ptr<MidiBackend> created;     // the backend the layer made
// The settings file could not be read nor moved aside: shut-down must not
// write over the port names it may hold.
bool keepSettingsFile = false;

// A settings file that is there but cannot be read would be replaced by
// defaults at shut-down: move it aside first, and tell the user either way.
void rescueUnreadSettings(const std::string& problem) {
  const std::string path = Declarations::App_App_Path + MidiSettingsFile::FileName;
  const WholeFile::KeptAside kept = WholeFile::keepAside(path);
  keepSettingsFile = !kept;
  callHook(midiHooks().warn, problem + " The MIDI ports have to be chosen again in MIDI Setup. " +
                                 (kept ? "The old file is kept as \"" + kept.path + "\"."
                                       : kept.message + " It is left untouched, and this session's MIDI settings are "
                                                        "not saved over it."));
}

int listInto(const std::vector<MidiPortInfo>& ports, std::array<std::string, MIDI_Module::PortSlots>& names) {
  const int count = std::min(static_cast<int>(ports.size()), MIDI_Module::MaxPorts);
  for (int k = 0; k < count; ++k) names[static_cast<size_t>(k + 1)] = ports[static_cast<size_t>(k)].displayName;
  return count;
}

bool isOutputRole(MidiRole role) { return role == MidiRole::Out || role == MidiRole::VirtualSource; }

// How much received MIDI may wait for the event loop over JACK. The tests of
// the whole program make it small (CORVANTA_JACK_INPUT_QUEUE_BYTES) to see
// what a flood that outruns the program does; 4 KiB to 1 MiB.
size_t jackInputQueueBytes() {
  constexpr size_t Least = 4096;
  const qint64 asked = qEnvironmentVariableIntValue("CORVANTA_JACK_INPUT_QUEUE_BYTES");
  if (asked <= 0) return JackMidiClient::DefaultInputQueueBytes;
  return std::clamp(static_cast<size_t>(asked), Least, JackMidiClient::DefaultInputQueueBytes);
}

}  // namespace

namespace MidiPorts {

void startPortLayer() {
  Declarations::MACX ? MIDI_OSX_Module::Initialize_MIDI_OSX() : MIDI_PC_Module::Initialize_MIDI_PC();
}

void stopPortLayer() {
  writeSettings();
  closePortLayer();
}

void closePortLayer() { Declarations::MACX ? MIDI_OSX_Module::KillMIDI_OSX() : MIDI_PC_Module::KillMIDI_PC(); }

void setPortBackend(MidiBackend* backend) {
  if (created && backend != created.get()) releasePortBackend();
  installed = backend;
}

MidiBackend* portBackend() { return installed ? installed : created.get(); }

MidiBackend& ensurePortBackend(bool polled) {
  if (MidiBackend* b = portBackend()) return *b;
  const MidiDelivery delivery = polled ? MidiDelivery::Polled : MidiDelivery::Posted;
  if (midiApiForThisRun() == MidiApiChoice::Jack) {
    // Its ports are all made at once; the polled layer has no virtual ones.
    created = polled ? std::make_unique<JackBackend>(ClientName, delivery, "", "", jackInputQueueBytes())
                     : std::make_unique<JackBackend>(ClientName, delivery, VirtualSourceName, VirtualDestName,
                                                     jackInputQueueBytes());
  } else {
    created = std::make_unique<RtMidiBackend>(ClientName, delivery);
  }
  created->setProblemHandler([](const std::string& text, bool stopsOutput) {
    // One box for one problem.
    const auto& stopped = midiHooks().outputStopped;
    if (stopsOutput && stopped && stopped(text)) return;
    callHook(midiHooks().warn, text);
  });
  return *created;
}

void releasePortBackend() {
  if (!created) return;
  if (MIDI_Module::backend() == created.get()) MIDI_Module::setBackend(nullptr);
  created.reset();
}

bool readSettings() {
  namespace M = MIDI_Module;
  MidiPortChoice ports{M::MIDI_IN_NUMBER, M::MIDI_OUT_NUMBER, M::MIDI_KBD_NUMBER,
                       M::MIDI_IN_STRING, M::MIDI_KBD_STRING, M::MIDI_OUT_STRING};
  std::string problem;
  if (!M::ReadWriteMIDI("R", ports, &problem)) {
    if (!problem.empty()) rescueUnreadSettings(problem);
    return false;
  }
  M::MIDI_IN_NUMBER = ports.inNumber;
  M::MIDI_OUT_NUMBER = ports.outNumber;
  M::MIDI_KBD_NUMBER = ports.kbdNumber;
  M::MIDI_IN_STRING = ports.inName;
  M::MIDI_KBD_STRING = ports.kbdName;
  M::MIDI_OUT_STRING = ports.outName;
  return true;
}

bool writeSettings() {
  namespace M = MIDI_Module;
  if (keepSettingsFile) return false;
  MidiPortChoice ports{M::MIDI_IN_NUMBER, M::MIDI_OUT_NUMBER, M::MIDI_KBD_NUMBER,
                       M::MIDI_IN_STRING, M::MIDI_KBD_STRING, M::MIDI_OUT_STRING};
  std::string error;
  if (M::ReadWriteMIDI("W", ports, &error)) return true;
  // The old file stays; the user learns that this run's choice is not kept.
  callHook(midiHooks().warn, error + " The MIDI ports chosen in this session will have to be chosen again in MIDI Setup.");
  return false;
}

void listSources() {
  MidiBackend* b = portBackend();
  const std::vector<MidiPortInfo> ports = b && b->available() ? b->sources() : std::vector<MidiPortInfo>{};
  MIDI_Module::MIDIPORT_IN_COUNT = listInto(ports, MIDI_Module::MIDIPORT_IN_NAME);
}

void listDestinations() {
  MidiBackend* b = portBackend();
  const std::vector<MidiPortInfo> ports = b && b->available() ? b->destinations() : std::vector<MidiPortInfo>{};
  MIDI_Module::MIDIPORT_OUT_COUNT = listInto(ports, MIDI_Module::MIDIPORT_OUT_NAME);
}

void matchSavedNames() {
  namespace M = MIDI_Module;
  M::MIDI_IN_NUMBER = M::MIDI_OUT_NUMBER = M::MIDI_KBD_NUMBER = -1;
  // The walk runs to the end: with two equal names the later port wins.
  for (int k = 0; k < M::MIDIPORT_IN_COUNT; ++k) {
    const std::string& name = M::MIDIPORT_IN_NAME[static_cast<size_t>(k + 1)];
    if (!M::MIDI_IN_STRING.empty() && M::MIDI_IN_STRING == name) M::MIDI_IN_NUMBER = k;
    if (!M::MIDI_KBD_STRING.empty() && M::MIDI_KBD_STRING == name) M::MIDI_KBD_NUMBER = k;
  }
  for (int k = 0; k < M::MIDIPORT_OUT_COUNT; ++k) {
    const std::string& name = M::MIDIPORT_OUT_NAME[static_cast<size_t>(k + 1)];
    if (!M::MIDI_OUT_STRING.empty() && M::MIDI_OUT_STRING == name) M::MIDI_OUT_NUMBER = k;
  }
}

bool activate(MidiRole role, int& number, std::string& name) {
  MidiBackend* b = portBackend();
  const bool output = isOutputRole(role);
  const int count = output ? MIDI_Module::MIDIPORT_OUT_COUNT : MIDI_Module::MIDIPORT_IN_COUNT;
  // A position from an older listing than the backend's is refused rather
  // than opening whatever port now sits there.
  if (!b || number < 0 || number >= count) {
    deactivate(role);
    return false;
  }
  if (b->open(role, number)) {
    name = (output ? MIDI_Module::MIDIPORT_OUT_NAME : MIDI_Module::MIDIPORT_IN_NAME)[static_cast<size_t>(number + 1)];
    return true;
  }
  // The port went away since the list was made (or would not open): the
  // lists are made again, and the choice goes back to the port still in use.
  const bool kept = b->isOpen(role);
  listSources();
  listDestinations();
  const auto& names = output ? MIDI_Module::MIDIPORT_OUT_NAME : MIDI_Module::MIDIPORT_IN_NAME;
  const int listed = output ? MIDI_Module::MIDIPORT_OUT_COUNT : MIDI_Module::MIDIPORT_IN_COUNT;
  number = -1;
  for (int k = 0; kept && k < listed; ++k)
    if (names[static_cast<size_t>(k + 1)] == name) number = k;
  const std::string why = b->openFailure().empty() ? "The MIDI port could not be opened." : b->openFailure();
  callHook(midiHooks().warn, why + (kept && !name.empty() ? " Corvanta stays connected to \"" + name + "\"." : "") +
                                 " Choose again in MIDI Setup, from the renewed list.");
  return false;
}

void deactivate(MidiRole role) {
  if (MidiBackend* b = portBackend()) b->close(role);
}

}  // namespace MidiPorts

namespace {
ProgramState::Registration portsReset{[] {
  namespace M = MIDI_Module;
  MidiPorts::releasePortBackend();
  installed = nullptr;
  keepSettingsFile = false;
  M::MIDIPORT_IN_NAME.fill({});
  M::MIDIPORT_OUT_NAME.fill({});
  M::MIDIPORT_IN_COUNT = M::MIDIPORT_OUT_COUNT = 0;
  M::MIDI_IN_NUMBER = M::MIDI_OUT_NUMBER = M::MIDI_KBD_NUMBER = 0;
  M::MIDI_IN_STRING.clear();
  M::MIDI_OUT_STRING.clear();
  M::MIDI_KBD_STRING.clear();
}};
}  // namespace
