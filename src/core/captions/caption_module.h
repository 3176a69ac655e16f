#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Parameter values as the program shows them: one caption rule per display
// kind. Every function depends on its arguments alone; a value a rule does not
// cover gives a fixed fallback text instead of an error.
namespace CaptionModule {

// Display kinds that carry a rule of their own. Kinds are sparse numbers;
// every kind not listed here shows the plain decimal value.
namespace Kind {
inline constexpr int Note = 0;
inline constexpr int FineTune = 1;
inline constexpr int OscShape = 2;
inline constexpr int GlideMode = 11;
inline constexpr int Bipolar = 20;
inline constexpr int LfoFrequency = 37;
inline constexpr int LfoShape = 38;
inline constexpr int Destination = 40;
inline constexpr int ModSource = 65;
inline constexpr int Bipolar66 = 66;
inline constexpr int Bipolar81 = 81;
inline constexpr int Tempo = 91;
inline constexpr int ClockDivide = 92;
inline constexpr int BendRange = 93;
inline constexpr int SeqTrigger = 94;
inline constexpr int KeyMode = 95;
inline constexpr int VoiceMode = 96;
inline constexpr int ArpMode = 97;
inline constexpr int ParameterName = 105;
inline constexpr int PushNote = 111;
inline constexpr int PushMode = 113;
inline constexpr int VoiceLayout = 119;
inline constexpr int StepRestReset = 120;
inline constexpr int DestinationKB = 400;
inline constexpr int DestinationSeq2KB = 401;
inline constexpr int DestinationSeq4KB = 403;
inline constexpr int DestinationSeq2DK = 441;
inline constexpr int DestinationSeq4DK = 442;
inline constexpr int UnisonMode = 500;
inline constexpr int UnisonAssign = 501;
inline constexpr int ClockMode = 999;
}  // namespace Kind

// The caption of a value outside a closed list; value menus leave such values out.
inline constexpr std::string_view OutOfListMarker = "*/*";

inline constexpr std::array<std::string_view, 12> NoteNames12 = {
    "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};
inline constexpr std::array<std::string_view, 24> NoteNames24 = {
    "C", "C+", "C#", "C#+", "D", "D+", "D#", "D#+", "E", "E+", "F", "F+",
    "F#", "F#+", "G", "G+", "G#", "G#+", "A", "A+", "A#", "A#+", "B", "B+"};

std::string SndValDes(int32_t kind, int32_t value);

std::string KeyListCol(int32_t n);  // MIDI key number: "C5" for 60
std::string KeyListCap(int32_t v);  // sequencer step value, 24 names per octave

std::string MainParDes(int32_t kind, int32_t value);

std::string SndParDes2(int32_t v);    // oscillator shape / pulse width
std::string SndParDes11(int32_t v);   // glide mode
std::string SndParDes37(int32_t v);   // LFO frequency
std::string SndParDes38(int32_t v);   // LFO shape
std::string SndParDes40(int32_t v);   // modulation destination (kinds 40 and 400)
std::string SndParDes65(int32_t v);   // modulation source
std::string SndParDes92(int32_t v);   // clock divide
std::string SndParDes93(int32_t v);   // pitch-bend range
std::string SndParDes94(int32_t v);   // sequencer trigger
std::string SndParDes95(int32_t v);   // Desktop key mode
std::string SndParDes96(int32_t v);   // voice mode
std::string SndParDes97(int32_t v);   // arpeggiator mode
std::string SndParDes105(int32_t i);  // parameter name of a program-data index
std::string SndParDes113(int32_t v);  // push-button mode
std::string SndParDes119(int32_t v);
std::string SndParDes120(int32_t v);  // step rest and reset
std::string SndParDes401(int32_t v);
std::string SndParDes403(int32_t v);
std::string SndParDes441(int32_t v);
std::string SndParDes442(int32_t v);
std::string SndParDes500(int32_t v);  // Keyboard unison mode
std::string SndParDes501(int32_t v);  // Keyboard key assign

std::string SeqParDes(int32_t index);     // sequencer-step name of 120..183, "" elsewhere
std::string SndParDes184(int32_t index);  // "Name Character " and index - 183

// Every display kind with a rule of its own, and the values a control of that
// kind can hold (for walking all captions, as the value menus and benchmarks do).
struct KindRange {
  int32_t kind;
  int32_t min;
  int32_t max;
};
const std::vector<KindRange>& captionedKinds();

}  // namespace CaptionModule
