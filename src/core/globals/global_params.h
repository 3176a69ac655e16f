#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The instrument's global settings: one row per control of the "Global
// Settings" window of each model, the NRPN each change goes out as, the
// received-NRPN map, and the rules that turn a stored value into what a
// control shows and into the program's send channel.
namespace GlobalParams {

inline constexpr int StoreSize = 51;        // GlobalParamIndex 0..50
inline constexpr int ChannelIndex = 2;      // 0 "All Channels", n channel n
inline constexpr int LocalControlIndex = 10;
inline constexpr int NoNrpn = -1;
inline constexpr int NoIndex = -1;
inline constexpr int NoLabel = -1;
inline constexpr int FirstNrpn = 384;

enum class ControlKind { Slider, Popup, Check };

inline constexpr std::array<std::string_view, 17> ChannelItems{
    "All Channels", "Channel 1",  "Channel 2",  "Channel 3",  "Channel 4",  "Channel 5",
    "Channel 6",    "Channel 7",  "Channel 8",  "Channel 9",  "Channel 10", "Channel 11",
    "Channel 12",   "Channel 13", "Channel 14", "Channel 15", "Channel 16"};
inline constexpr std::array<std::string_view, 4> ClockItems{"Internal", "Internal with send", "External",
                                                            "External with send"};
inline constexpr std::array<std::string_view, 3> SendItems{"NRPN", "CC", "Off"};
inline constexpr std::array<std::string_view, 4> ReceiveItems{"All", "NRPN only", "CC only", "Off"};
inline constexpr std::array<std::string_view, 2> AudioOutItems{"Stereo", "Mono"};
inline constexpr std::array<std::string_view, 2> MidiOutItems{"MIDI Out", "MIDI Thru"};
inline constexpr std::array<std::string_view, 2> PedalModeItems{"Normal", "Arp"};
inline constexpr std::array<std::string_view, 7> PolyChainItems{"Off", "Out 1", "Out 4", "Out 5",
                                                                "Out 8", "Out 12", "Out 16"};
inline constexpr std::array<std::string_view, 3> PotModeItems{"Relative", "PassThru", "Jump"};
inline constexpr std::array<std::string_view, 4> DamperItems{"-", "+", "Arp +", "Arp -"};
inline constexpr std::array<std::string_view, 6> PedalItems{"Foot Control", "Breath", "Expression",
                                                            "Volume", "LP Filter", "LP Filter Half"};
inline constexpr std::array<std::string_view, 4> CurveItems{"1", "2", "3", "4"};

struct GlobalRow {
  int index;                  // GlobalParamIndex: store element and control index
  ControlKind control;
  std::string_view label;     // the label's text, or a check box's own caption
  int labelNumber;            // the label's element in SText; NoLabel for a check box
  int max;                    // values 0..max
  int captionOffset;          // a slider's caption shows value - offset
  int nrpn;                   // the number a change goes out as
  bool hidden;                // built but never shown
  std::span<const std::string_view> items;  // a popup's items, item k is value k

  constexpr bool hasNrpn() const { return nrpn != NoNrpn; }
};

// Doruz Desktop (model 37).
inline constexpr std::array<GlobalRow, 13> DesktopGlobals = [] {
  using enum ControlKind;
  return std::array<GlobalRow, 13>{{
    //idx control  label                                   SText max  offs  nrpn  hidden items
    {  0, Slider, "Master Transpose",                          0,  24,  12,  384, false, {}},
    {  1, Slider, "Master Fine Tune",                          1, 100,  50,  385, false, {}},
    {  2, Popup,  "MIDI Channel",                              6,  16,   0,  386, false, ChannelItems},
    {  3, Popup,  "MIDI Clock Select",                         5,   3,   0,  388, false, ClockItems},
    {  4, Popup,  "Parameter Send:",                           9,   2,   0,  390, false, SendItems},
    {  5, Popup,  "Parameter Receive:",                        8,   3,   0,  391, false, ReceiveItems},
    {  6, Check,  "MIDI Controller Send/Receive Off/On", NoLabel,   1,   0,  394, false, {}},
    {  7, Check,  "MIDI Sysex Send/Receive Off/On",      NoLabel,   1,   0,  395, false, {}},
    {  8, Popup,  "Audio Out:",                               12,   1,   0,  405, false, AudioOutItems},
    {  9, Popup,  "MIDI Out Select: ",                         7,   1,   0,  406, false, MidiOutItems},
    { 14, Popup,  "Pedal Mode",                               19,   1,   0,  396, true,  PedalModeItems},
    { 20, Slider, "Balance Tweak",                             2,  28,  14,  403, true,  {}},
    { 21, Check,  "MIDI Program Change Off/On",          NoLabel,   1,   0,  392, true,  {}},
  }};
}();

// Doruz Keyboard (model 39).
inline constexpr std::array<GlobalRow, 19> KeyboardGlobals = [] {
  using enum ControlKind;
  return std::array<GlobalRow, 19>{{
    //idx control  label                                   SText max  offs  nrpn  hidden items
    {  0, Slider, "Master Transpose",                          0,  24,  12,  384, false, {}},
    {  1, Slider, "Master Fine Tune",                          1, 100,  50,  385, false, {}},
    {  2, Popup,  "MIDI Channel",                              6,  16,   0,  386, false, ChannelItems},
    {  3, Popup,  "MIDI Clock Select",                         5,   3,   0,  388, false, ClockItems},
    {  4, Popup,  "Parameter Send:",                           9,   2,   0,  390, false, SendItems},
    {  5, Popup,  "Parameter Receive:",                        8,   3,   0,  391, false, ReceiveItems},
    {  6, Check,  "MIDI Controller Send/Receive Off/On", NoLabel,   1,   0,  394, false, {}},
    {  7, Check,  "MIDI Sysex Send/Receive Off/On",      NoLabel,   1,   0,  395, false, {}},
    {  8, Popup,  "MIDI Out Select: ",                         7,   1,   0,  406, false, MidiOutItems},
    {  9, Popup,  "Poly Chain",                               12,   6,   0,  387, false, PolyChainItems},
    { 10, Check,  "Local Control On/Off",                NoLabel,   1,   0,  389, false, {}},
    { 11, Popup,  "Audio Out",                                13,   1,   0,  400, false, AudioOutItems},
    { 12, Popup,  "Pot Mode",                                 14,   2,   0,  404, false, PotModeItems},
    { 13, Popup,  "Damper Polarity",                          17,   3,   0,  397, false, DamperItems},
    { 14, Popup,  "Pedal",                                    19,   5,   0,  396, false, PedalItems},
    { 15, Check,  "Pressure Enable Off/On",              NoLabel,   1,   0,  393, false, {}},
    { 16, Popup,  "Pressure Curve",                           20,   3,   0,  399, false, CurveItems},
    { 17, Popup,  "Velocity Curve",                           21,   3,   0,  398, false, CurveItems},
    { 20, Slider, "Balance Tweak",                             2,  28,  14,  403, false, {}},
  }};
}();

// Received global NRPN numbers and the index each one sets. The Keyboard
// column is the exact inverse of its send numbers; the Desktop sends Balance
// Tweak as 403 but does not take a received 403.
struct ReceiveRow {
  int nrpn;
  int desktopIndex;
  int keyboardIndex;
};

inline constexpr std::array<ReceiveRow, 21> ReceiveMap = [] {
  constexpr int no = NoIndex;
  return std::array<ReceiveRow, 21>{{
    // nrpn desktop keyboard
    {384,  0,  0}, {385,  1,  1}, {386,  2,  2}, {387, no,  9}, {388,  3,  3}, {389, no, 10},
    {390,  4,  4}, {391,  5,  5}, {392, 21, no}, {393, no, 15}, {394,  6,  6}, {395,  7,  7},
    {396, 14, 14}, {397, no, 13}, {398, no, 17}, {399, no, 16}, {400, no, 11}, {403, no, 20},
    {404, no, 12}, {405,  8, no}, {406,  9,  8},
  }};
}();

// The rows of a model; empty for any other model.
std::span<const GlobalRow> rowsFor(int model);
// The row of a GlobalParamIndex, nullptr when the model has no such control.
const GlobalRow* rowOf(int model, int index);
// The number a change of the index goes out as; NoNrpn when it has none.
int sendNumberOf(int model, int index);
// The index a received NRPN sets; NoIndex when the model ignores the number.
int indexOfReceived(int model, int nrpn);

// The program's send channel (0..15) for a MIDI Channel value: "All
// Channels" (0) sends on the first channel, channel n on n - 1. A value
// outside 0..16 counts as the nearest end.
int sendChannel(int channelValue);
// What a control shows for a stored value: the value kept inside the
// control's range, so a value no item or slider position stands for shows
// at the nearest end instead of as nothing.
int shownValue(const GlobalRow& row, int stored);
// A slider's caption: the decimal text of the shown value minus the offset.
std::string captionOf(const GlobalRow& row, int stored);
// A check box is ticked for 1 only.
inline bool ticked(int stored) { return stored == 1; }

// One three-byte controller message.
using ControllerMessage = std::array<uint8_t, 3>;

// The Keyboard's channel change, in sending order: the NRPN 386 with the new
// value on the old channel, then its data-entry pair on every channel from 0
// up to the new value and again from the new value up to 15.
std::vector<ControllerMessage> channelChangeMessages(int oldChannel, int newValue);

}  // namespace GlobalParams
