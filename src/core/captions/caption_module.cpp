/*
 * Turns a parameter value into the text the program shows for it, chosen by display kind.
 * SndValDes is the entry point: it switches on the kind and hands the value to one SndParDes rule,
 * to a note namer, or to the plain decimal. The rules share helpers that index a name list and
 * give a fallback for values past either end. Closed lists fall back to OutOfListMarker, and open
 * ones fall back to an empty string. captionedKinds pairs each kind that has a rule with the range
 * its controls hold, so callers can walk every caption.
 */
#include "core/captions/caption_module.h"

#include <cstddef>
#include <initializer_list>
#include <span>

namespace CaptionModule {
namespace {

// Takes 64 bits so callers can pass offsets such as value - 127 or index - 183 without int32
// overflow.
std::string dec(int64_t v) { return std::to_string(v); }

// A list indexed by value; values past either end get the fallback.
std::string fromList(std::span<const std::string_view> list, int32_t v, std::string_view fallback) {
  if (v < 0 || static_cast<size_t>(v) >= list.size()) return std::string(fallback);
  return std::string(list[static_cast<size_t>(v)]);
}

// Lets each rule pass a braced list of literals. The list's backing array lives until the end of
// the full call, which covers the copy made in fromList.
std::string fromList(std::initializer_list<std::string_view> list, int32_t v, std::string_view fallback) {
  return fromList(std::span<const std::string_view>(list.begin(), list.size()), v, fallback);
}

// For lists that cover every legal value: a value outside the list shows OutOfListMarker rather
// than an empty caption.
std::string closedList(std::initializer_list<std::string_view> list, int32_t v) {
  return fromList(list, v, OutOfListMarker);
}

// Octave and index rounding down, so a negative number still names a note
// inside the table instead of reading before it.
template <size_t N>
std::string noteName(const std::array<std::string_view, N>& names, int32_t n) {
  const int64_t size = static_cast<int64_t>(N);
  // Integer division truncates toward zero. For n = -1 with 12 names, octave is 0 and index is -1,
  // and the correction below turns that into index 11 and octave -1, giving B-1. For n = 60 it
  // gives index 0 and octave 5, so C5.
  int64_t octave = n / size;
  int64_t index = n - size * octave;
  if (index < 0) {
    index += size;
    octave -= 1;
  }
  return std::string(names[static_cast<size_t>(index)]) + dec(octave);
}

constexpr std::string_view kDestinations[] = {
    "Off",          "Osc 1 Freq",      "Osc 2 Freq",       "Osc All Freq",  "Osc Mix",
    "Noise Level",  "Osc 1 Pulse Width", "Osc 2 Pulse Width", "Osc All PW",  "Low Pass",
    "Resonance",    "Audio Mod",       "VCA Level",        "Output Pan",    "LFO 1 Freq",
    "LFO 2 Freq",   "LFO 3 Freq",      "LFO 4 Freq",       "LFO All Freq",  "LFO 1 Amt",
    "LFO 2 Amt",    "LFO 3 Amt",       "LFO 4 Amt",        "LFO All Amt",   "Env 1 Amt",
    "Env 2 Amt",    "Env 3 Amt",       "Env All Amounts",  "Env 1 Attack",  "Env 2 Attack",
    "Env 3 Attack", "Env All Attacks", "Env 1 Decay",      "Env 2 Decay",   "Env 3 Decay",
    "Env All Decays", "Env 1 Release", "Env 2 Release",    "Env 3 Release", "Env All Releases",
    "Mod 1 Amt",    "Mod 2 Amt",       "Mod 3 Amt",        "Mod 4 Amt",     "Audio In Vol",
    "Sub Osc 1",    "Sub Osc 2"};  // 0..46; 47 and 48 differ by list

// The destination lists share 0..46 and differ in their last two entries.
std::string destination(int32_t v, std::string_view at47, std::string_view at48) {
  // 47 and 48 are checked before the shared table, whose last entry is 46. Any other value past
  // the table, or any negative value, gives an empty caption.
  if (v == 47) return std::string(at47);
  if (v == 48) return std::string(at48);
  return fromList(kDestinations, v, "");
}

constexpr std::string_view kParameterNames[] = {
    "OSC1 FREQ", "OSC1 Fine Tune", "OSC1 Shape", "OSC1 Glide", "OSC1 Kbd On/Off", "Sub OSC 1",
    "OSC2 FREQ", "OSC2 Fine Tune", "OSC2 Shape", "OSC2 Glide", "OSC2 Kbd On/Off", "Sub OSC 2",
    "Sync Osc 2->1", "Glide Mode", "OSC Slop", "P-Bend Range", "Key Assign", "OSC 1->2 Mix",
    "Noise Level", "Audio In Volume", "Filter Frequency", "Resonance", "Filter Kbd Amount",
    "Filter Audio Mod", "Filter Poles", "Filter Env Amount", "Filter Vel Amount", "Filter Env Delay",
    "Filter Env Attack", "Filter Env Decay", "Filter Env Sustain", "Filter Env Release", "VCA Level",
    "VCA Env Amount", "VCA Vel Amount", "VCA Env Delay", "VCA Env Attack", "VCA Env Decay",
    "VCA Env Sustain", "VCA Env Release", "Preset Volume", "LFO 1 Freq", "LFO 1 Shape",
    "LFO 1 Amount", "LFO 1 Mod  Destin", "LFO 1 Key Sync", "LFO 2 Freq", "LFO 2 Shape",
    "LFO 2 Amount", "LFO 2 Mod  Destin", "LFO 2 Key Sync", "LFO 3 Freq", "LFO 3 Shape",
    "LFO 3 Amount", "LFO 3 Mod  Destin", "LFO 3 Key Sync", "LFO 4 Freq", "LFO 4 Shape",
    "LFO 4 Amount", "LFO 4 Mod  Destin", "LFO 4 Key Sync", "Env 3 Mod Destin", "Env 3 Amount",
    "Env 3 Vel Amount", "Env 3 Delay", "Env 3 Attack", "Env 3 Decay", "Env 3 Sustain",
    "Env 3 Release", "Repeat Mode", "Mod 1 Source", "Mod 1 Amount", "Mod 1 Destination",
    "Mod 2 Source", "Mod 2 Amount", "Mod 2 Destination", "Mod 3 Source", "Mod 3 Amount",
    "Mod 3 Destination", "Mod 4 Source", "Mod 4 Amount", "Mod 4 Destination", "Mod Wheel Amt",
    "Mod Wheel  Dest", "Pressure Amount", "Pressure  Dest", "Breath Amount", "Breath  Destin",
    "Velocity Amount", "Velocity Dest", "Foot Cntr Amount", "Foot Cntr Dest", "Play Note",
    "Play Velocity", "Play Mode", "BMP Tempo", "Clock Divide", "Arp Mode", "Arp On/Off",
    "Sequencer Trigger", "Sequencer On/Off", "Sequence 1 Dest", "Sequence 2 Dest",
    "Sequence 3 Dest", "Sequence 4 Dest", "Knob 1", "Knob 2", "Knob 3", "Knob 4"};  // 0..108

}  // namespace

// Uses 12 names per octave with the octave number appended: 61 gives C#5, and 0 gives C0.
std::string KeyListCol(int32_t n) { return noteName(NoteNames12, n); }

// Uses 24 names per octave, so two step values fall on each semitone: 25 gives C+1, and 48 gives
// C2.
std::string KeyListCap(int32_t v) { return noteName(NoteNames24, v); }

std::string MainParDes(int32_t kind, int32_t value) {
  if (kind != Kind::ClockMode) return dec(value);
  return fromList({"Internal", "Internal-Sent", "External", "External-Sent"}, value, "");
}

std::string SndParDes2(int32_t v) {
  // 0..3 are the wave names. From 4 on, the value is a pulse width w = v - 4, padded to two
  // digits: 4 gives PW 00, 13 gives PW 09, and 15 gives PW 11.
  if (v >= 0 && v <= 3) return fromList({"OFF", "SAW", "TRI", "SAW/TRI"}, v, "");
  const int64_t w = static_cast<int64_t>(v) - 4;
  return (w < 10 ? "PW 0" : "PW ") + dec(w);
}

std::string SndParDes11(int32_t v) {
  return closedList({"Fixed Rate", "Fixed Rate Auto", "Fixed Time", "Fixed Time Auto"}, v);
}

std::string SndParDes37(int32_t v) {
  // Only 151..166 have names, indexed from 151: 151 gives 32 st, and 166 gives 1/16 st. Every
  // other value shows as a number.
  if (v < 151 || v > 166) return dec(v);
  return fromList({"32 st", "16 st", "8 st", "6 st", "4 st", "3 st", "2 st", "1.5 st", "1 st", "2/3 st",
                   "1/2 st", "1/3 st", "1/4 st", "1/6 st", "1/8 st", "1/16 st"},
                  v - 151, "");
}

std::string SndParDes38(int32_t v) {
  return closedList({"Triangle", "Reverse Sawtooth", "Sawtooth", "Pulse (square)", "Random"}, v);
}

// The five destination rules differ only in the names they show for 47 and 48.
std::string SndParDes40(int32_t v) { return destination(v, "Feedback Gain", "Seq Slew"); }
std::string SndParDes401(int32_t v) { return destination(v, "Feedback Gain", "Seq 1 Slew"); }
std::string SndParDes403(int32_t v) { return destination(v, "Feedback Gain", "Seq 3 Slew"); }
std::string SndParDes441(int32_t v) { return destination(v, "Sequencer 1 Slew", "Sequencer 1 Slew"); }
std::string SndParDes442(int32_t v) { return destination(v, "Sequencer 3 Slew", "Sequencer 3 Slew"); }

std::string SndParDes65(int32_t v) {
  return closedList({"Off", "Sequence Track 1", "Sequence Track 2", "Sequence Track 3", "Sequence Track 4",
                     "LFO 1", "LFO 2", "LFO 3", "LFO 4", "Filter Envelope", "Amp Envelope", "Envelope 3",
                     "Pitch Bend", "Mod Wheel", "Pressure", "MIDI Breath", "MIDI Foot", "MIDI Expression",
                     "Velocity", "Note Number", "Noise", "Env Follow", "Peak Hold"},
                    v);
}

std::string SndParDes92(int32_t v) {
  return closedList({"Half Note", "Quarter Note", "8th Note", "8th N 1/2S", "8th N FS", "8th N T", "16th N",
                     "16th N 1/2S", "16th N S", "16th N T", "32nd N", "32nd N T", "64th N T"},
                    v);
}

// Open-ended: any value, negative included, shows as Range followed by three blanks and the
// number.
std::string SndParDes93(int32_t v) { return "Range   " + dec(v); }

std::string SndParDes94(int32_t v) {
  return closedList({"Normal", "No Reset", "No Gate", "No G/R", "Key Step", "Audio In"}, v);
}

std::string SndParDes95(int32_t v) {
  return closedList({"Low Note ", "Low Note RT", "High Note ", "High Note RT", "Last Note Hit", "Last Note Hit RT"},
                    v);
}

std::string SndParDes96(int32_t v) {
  return closedList({"1 voice", "8 voice", "8 voice detune1", "8 voice detune2", "8 voice detune3"}, v);
}

std::string SndParDes97(int32_t v) {
  return closedList({"Up", "Down", "Up/Down", "Assign", "Random", "2 Oct Up", "2 Oct Down", "2 Oct Up/Down",
                     "2 Oct Assign", "2 Oct Random", "3 Oct Up", "3 Oct Down", "3 Oct Up/Down", "3 Oct Assign",
                     "3 Oct Random"},
                    v);
}

std::string SndParDes105(int32_t i) {
  // Covers four bands of program-data indices: 0..108 are panel parameter names, 109..119 are a
  // reserved marker with two leading blanks, 120..183 are sequencer steps, and 184..199 are name
  // characters. Anything outside these bands gives an empty caption.
  if (i >= 0 && i <= 108) return fromList(kParameterNames, i, "");
  if (i >= 109 && i <= 119) return "  Reserved";
  if (i >= 120 && i <= 183) return SeqParDes(i);
  if (i >= 184 && i <= 199) return SndParDes184(i);
  return "";
}

std::string SndParDes113(int32_t v) { return closedList({"NORMAL", "TOGGLE", "AUDIO 1"}, v); }

std::string SndParDes119(int32_t v) { return closedList({"8 Voice", "Stack", "Split"}, v); }

// Only the top two values have names. Every lower step value, 0..125, shows OutOfListMarker.
std::string SndParDes120(int32_t v) {
  if (v == 126) return "REST";
  if (v == 127) return "RESET";
  return std::string(OutOfListMarker);
}

std::string SndParDes500(int32_t v) {
  return closedList({"1 Voice", "All Voices", "All Detune  1", "All Detune 2", "All Detune  3"}, v);
}

std::string SndParDes501(int32_t v) {
  return closedList({"Low Note", "Low Retrig", "High Note", "High Retrig", "Last Note", "Last Retrig"}, v);
}

std::string SeqParDes(int32_t index) {
  // Each of the four tracks has 16 steps counted from 120: 120 gives Seq 1 Step 1, 136 gives Seq 2
  // Step 1, and 183 gives Seq 4 Step 16.
  if (index < 120 || index > 183) return "";
  const int32_t track = (index - 120) / 16;
  const int32_t step = (index - 120) % 16 + 1;
  return "Seq " + dec(track + 1) + " Step " + dec(step);
}

// Counts 184 as character 1, so 199 gives Name Character 16. The index is widened before the
// subtraction, and SndParDes105 passes only 184..199.
std::string SndParDes184(int32_t index) { return "Name Character " + dec(static_cast<int64_t>(index) - 183); }

std::string SndValDes(int32_t kind, int32_t value) {
  // Widened once so the offsets below, such as v - 50 and v - 127, are computed in 64 bits.
  const int64_t v = value;
  switch (kind) {
    case Kind::Note:
    case Kind::PushNote: return KeyListCol(value);
    // Stored as 0..100 around a centre of 50: 0 shows -50, and 50 shows 0.
    case Kind::FineTune: return dec(v - 50);
    case Kind::OscShape: return SndParDes2(value);
    case Kind::GlideMode: return SndParDes11(value);
    case Kind::Bipolar:
    case Kind::Bipolar66:
    // Stored as 0..254 around 127: 0 shows -127, and 254 shows 127.
    case Kind::Bipolar81: return dec(v - 127);
    case Kind::LfoFrequency: return SndParDes37(value);
    case Kind::LfoShape: return SndParDes38(value);
    case Kind::Destination:
    case Kind::DestinationKB: return SndParDes40(value);
    case Kind::ModSource: return SndParDes65(value);
    case Kind::Tempo: return dec(v) + " bpm";
    case Kind::ClockDivide: return SndParDes92(value);
    case Kind::BendRange: return SndParDes93(value);
    case Kind::SeqTrigger: return SndParDes94(value);
    case Kind::KeyMode: return SndParDes95(value);
    case Kind::VoiceMode: return SndParDes96(value);
    case Kind::ArpMode: return SndParDes97(value);
    case Kind::ParameterName: return SndParDes105(value);
    case Kind::PushMode: return SndParDes113(value);
    case Kind::VoiceLayout: return SndParDes119(value);
    case Kind::StepRestReset: return SndParDes120(value);
    case Kind::DestinationSeq2KB: return SndParDes401(value);
    case Kind::DestinationSeq4KB: return SndParDes403(value);
    case Kind::DestinationSeq2DK: return SndParDes441(value);
    case Kind::DestinationSeq4DK: return SndParDes442(value);
    case Kind::UnisonMode: return SndParDes500(value);
    case Kind::UnisonAssign: return SndParDes501(value);
    // MainParDes receives the kind itself, so it always takes its clock-mode branch here.
    case Kind::ClockMode: return MainParDes(kind, value);
    // No control carries kind 184; it shows the plain value rather than one
    // fixed name-character caption whatever the value.
    default: return dec(v);
  }
}

const std::vector<KindRange>& captionedKinds() {
  // Built on the first call and returned by reference for the rest of the run. Ranges are
  // inclusive: Destination's 0..48 reaches both list-specific entries, and StepRestReset's 0..127
  // includes every value below 126 that shows OutOfListMarker.
  static const std::vector<KindRange> kinds = {
      {Kind::Note, 0, 120},           {Kind::FineTune, 0, 100},        {Kind::OscShape, 0, 103},
      {Kind::GlideMode, 0, 3},        {Kind::Bipolar, 0, 254},         {Kind::LfoFrequency, 0, 166},
      {Kind::LfoShape, 0, 4},         {Kind::Destination, 0, 48},      {Kind::ModSource, 0, 22},
      {Kind::Bipolar66, 0, 254},      {Kind::Bipolar81, 0, 254},       {Kind::Tempo, 30, 250},
      {Kind::ClockDivide, 0, 12},     {Kind::BendRange, 0, 12},        {Kind::SeqTrigger, 0, 5},
      {Kind::KeyMode, 0, 5},          {Kind::VoiceMode, 0, 4},         {Kind::ArpMode, 0, 14},
      {Kind::ParameterName, 0, 199},  {Kind::PushNote, 0, 127},        {Kind::PushMode, 0, 2},
      {Kind::VoiceLayout, 0, 2},      {Kind::StepRestReset, 0, 127},   {Kind::DestinationKB, 0, 48},
      {Kind::DestinationSeq2KB, 0, 48}, {Kind::DestinationSeq4KB, 0, 48}, {Kind::DestinationSeq2DK, 0, 48},
      {Kind::DestinationSeq4DK, 0, 48}, {Kind::UnisonMode, 0, 4},      {Kind::UnisonAssign, 0, 5},
      {Kind::ClockMode, 0, 3}};
  return kinds;
}

}  // namespace CaptionModule
