/*
 * Decides whether this run talks to ALSA's sequencer or to JACK, checks whether that system can be
 * reached, writes the advice shown when it cannot, and splits the port names it reports into
 * client and port. The command-line choice lives in a file-scope optional that a ProgramState
 * registration clears. namedMidiApi reads that choice first and the environment variable second.
 * Both midiApiForThisRun and midiSystemMissing go through namedMidiApi, so the two always agree on
 * whether a system was named.
 */
#include "midi/midi_system.h"

#include <fcntl.h>
#include <unistd.h>

#include <QString>
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <optional>

#include <jack/jack.h>

#include "core/state/program_state.h"

namespace {

// Letter case and surrounding whitespace are ignored, so " JACK " matches; any other value, even
// an empty one, means ALSA.
bool isJackChoice(const QString& text) { return text.trimmed().compare("jack", Qt::CaseInsensitive) == 0; }

bool jackServerRunning() {
  // A missing server is an answer here, not an error worth printing.
  jack_set_error_function([](const char*) {});
  jack_set_info_function([](const char*) {});
  jack_status_t status{};
  // JackNoStartServer makes the probe find only a server that is already running. The status is
  // filled but never read: the client pointer alone is the answer.
  jack_client_t* client = jack_client_open("Corvanta probe", JackNoStartServer, &status);
  if (client) jack_client_close(client);
  const auto toStderr = [](const char* text) { std::fprintf(stderr, "%s\n", text); };
  jack_set_error_function(toStderr);
  jack_set_info_function(toStderr);
  return client != nullptr;
}

bool alsaSequencerPresent() {
  // The device is opened and closed at once; any failure to open, including missing permission,
  // counts as no sequencer.
  int fd = ::open("/dev/snd/seq", O_RDWR | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

// "client:port 20:0" → "client:port": ALSA appends the client and port ids.
std::string withoutAlsaAddress(const std::string& name) {
  // Only the last space-separated word is checked: "Synth:Port 1 20:0" becomes "Synth:Port 1",
  // while "Synth:Port 1" stays whole because "1" has no colon.
  const size_t space = name.find_last_of(' ');
  if (space == std::string::npos) return name;
  const std::string tail = name.substr(space + 1);
  const size_t colon = tail.find(':');
  auto digits = [](const std::string& t) {
    return !t.empty() && std::all_of(t.begin(), t.end(), [](unsigned char c) { return std::isdigit(c); });
  };
  // Both sides of the colon must be non-empty digit runs, so tails such as "a:b" or "20:" leave
  // the name unchanged.
  if (colon == std::string::npos || !digits(tail.substr(0, colon)) || !digits(tail.substr(colon + 1))) return name;
  return name.substr(0, space);
}

std::optional<MidiApiChoice> commandLineChoice;

ProgramState::Registration reset{[] { commandLineChoice.reset(); }};

// The system the command line or else the environment names, if any.
std::optional<MidiApiChoice> namedMidiApi() {
  if (commandLineChoice) return commandLineChoice;
  if (!qEnvironmentVariableIsSet("CORVANTA_MIDI_API")) return std::nullopt;
  return isJackChoice(qEnvironmentVariable("CORVANTA_MIDI_API")) ? MidiApiChoice::Jack : MidiApiChoice::Alsa;
}

}  // namespace

void setCommandLineMidiApi(std::optional<MidiApiChoice> named) { commandLineChoice = named; }

MidiApiChoice midiApiForThisRun() {
  if (const auto named = namedMidiApi()) return *named;
  // Nothing named: a computer with JACK running and no ALSA sequencer can
  // only mean JACK.
  if (!alsaSequencerPresent() && jackServerRunning()) return MidiApiChoice::Jack;
  return MidiApiChoice::Alsa;
}

bool midiSystemPresent(MidiApiChoice api) {
  return api == MidiApiChoice::Jack ? jackServerRunning() : alsaSequencerPresent();
}

std::string midiSystemMissing(MidiApiChoice api, const std::string& detail) {
  // Whether a system was named changes the advice: only then does the JACK text mention starting
  // without --midi-api jack.
  const bool named = namedMidiApi().has_value();
  if (api == MidiApiChoice::Jack) {
    if (!jackServerRunning())
      return "No JACK server is running. Start the JACK server (with QjackCtl, or jackd in a terminal), then start "
             "Corvanta again" +
             std::string(named ? "; or start Corvanta without --midi-api jack to use ALSA's sequencer." : ".");
    // The server runs but refused the client; a non-empty detail from the MIDI system replaces the
    // generic first sentence.
    return (detail.empty() ? std::string("The JACK server refused Corvanta's client.") : detail) +
           " Look at the JACK server's messages, restart the server, then start Corvanta again.";
  }
  if (!alsaSequencerPresent()) {
    if (named)
      return "There is no ALSA sequencer on this computer (/dev/snd/seq). Load the ALSA sequencer module (as root: "
             "modprobe snd-seq), or start a JACK server and start Corvanta with --midi-api jack.";
    return "There is no ALSA sequencer on this computer (/dev/snd/seq) and no JACK server is running. Start a JACK "
           "server, or load the ALSA sequencer module (as root: modprobe snd-seq), then start Corvanta again.";
  }
  return "ALSA's sequencer refused Corvanta's client" + (detail.empty() ? std::string() : " (" + detail + ")") +
         ". Check that your user may use /dev/snd/seq (the audio group), then start Corvanta again.";
}

MidiPortInfo portInfoFromSystemName(const std::string& systemName, MidiApiChoice api) {
  const std::string name = api == MidiApiChoice::Alsa ? withoutAlsaAddress(systemName) : systemName;
  MidiPortInfo info;
  // The split is at the first colon: "a:b:c" gives client "a" and port "b:c". A name with no colon
  // gives an empty client and the display name ":name".
  const size_t colon = name.find(':');
  if (colon == std::string::npos) {
    info.port = name;
  } else {
    info.client = name.substr(0, colon);
    info.port = name.substr(colon + 1);
  }
  // An endpoint's name is its client (the device) and its port, always with
  // the colon, so that it is never empty.
  info.displayName = info.client + ":" + info.port;
  return info;
}
