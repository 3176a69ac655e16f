/*
 * Declares, per model, what each program byte 0..110 means: its caption, range, panel control,
 * NRPN number and breeding group. There are two constexpr tables, one per Doruz model, and a
 * compile-time check that row i describes position i, so lookups can index them directly.
 * layoutFor picks a table by model id. rowOf, nrpnOf and isKnownProgramByte answer per position,
 * and they handle the sequencer steps 120..183 by rule rather than by rows. publishLabels copies
 * captions and ranges into the shared label tables, and MapModule inverts the NRPN column to route
 * received numbers.
 */
#pragma once

#include <array>
#include <span>
#include <string_view>

// What every byte 0..110 of a program holds, per model: one row per position,
// and the one source of the panel set-up, the label and range tables and the
// received-NRPN map. The rest of the 256 bytes (category, steps, name) lies
// alike in both models.
namespace ProgramLayout {

// How the panel shows a position. Placeholder positions are Hidden.
enum class ControlKind : int {
  // Hidden is also used on a row that has an NRPN (Keyboard row 40, Pan Spread). A hidden control
  // can therefore still be sent and received; only nrpn decides that.
  Hidden = -1,      // neither drawn nor reacting to the mouse
  // The explicit values give each kind a fixed integer when cast to int; 2 is not used by any
  // kind.
  ValueBox = 0,
  // In both tables, every LedSwitch row has the range 0..1, for example Sync, Sequencer and the
  // arpeggiator switch.
  LedSwitch = 1,    // LED switch with its label
  // Knob is used for most continuous values, up to 0..254 for the amounts, but also for small
  // ranges such as Osc Slop at 0..5.
  Knob = 3,
  // In both tables, every CentredLed row is a 0..1 byte: the two keyboard-tracking switches, 4
  // Pole and Repeat Mode.
  CentredLed = 101,
};

// Only Desktop rows 109 and 110 and Keyboard rows 99 and 100 hold it. It has the same value as
// MapModule's NoIndex.
inline constexpr int NoNrpn = -1;   // a placeholder position sends and receives nothing
// In both tables, rows 15, 16, 18 and 19 and the placeholders use it. The Desktop keeps Mix in
// group 0 and leaves Noise out, and the Keyboard does the reverse.
inline constexpr int NoGroup = -1;  // a position outside every breeding group

// Both tables are sized by it, and rowOf rejects any index at or above it, so no position from 111
// up ever has a row.
inline constexpr int RowCount = 111;          // positions 0..110
// Only 0..110 have rows here. The steps 120..183 and the name characters that the labels place at
// 184..199 lie beyond the rows.
inline constexpr int ProgramDataSize = 256;
// Four tracks of 16 steps each: 120 + 4 * 16 - 1 = 183.
inline constexpr int FirstStep = 120;         // sequencer steps: NRPN number = position
// nrpnOf and dataIndexOf both treat 120..183 as identity, so a step's position and its NRPN number
// are always equal.
inline constexpr int LastStep = 183;
// The highest NRPN in either table is 116 (Ext In Vol on the Desktop, FeedBk Vol on the Keyboard).
// dataIndexOf reads PAMP only for 0..116, so 117..119 and any number above 183 give NoIndex.
inline constexpr int LastMappedNrpn = 116;    // sound parameters use NRPN 0..116

// One row per program position; the tables hold the rows in position order.
struct LayoutRow {
  // Must equal the row's place in its table, which rowsInPlace checks at compile time.
  // publishLabels and MapModule's fill both use it as an array index.
  int index;                    // position in the program data (= panel element)
  // Empty on placeholders and also on some real parameters, such as the push-it note and the
  // arpeggiator switch, which then publish an empty label.
  std::string_view caption;     // panel caption, copied into SndLab unchanged
  // Copied into sp_min. Tempo's floor of 30 matches what LoadMinsMaxs sets at sp_min[95], which is
  // Tempo's row on the Desktop; on the Keyboard, Tempo sits at row 101.
  int min;
  // Copied into sp_max. The destinations differ by model: the Desktop uses 0..46 (47 for Sequence
  // 2 and 4), and the Keyboard uses 0..47 (48 for Sequence 2 and 4).
  int max;
  // Often equal to the NRPN, but not always. Rows that share captions share a kind, so all four
  // LFO frequencies use 37, and Desktop Key Mode has kind 95 with NRPN 96.
  int displayKind;              // caption kind handed to the value captions
  // Independent of nrpn, so a row can be drawn as Hidden and still carry a parameter.
  ControlKind control;
  // Most numbers mean the same on both models, but 116 is Ext In Vol on the Desktop and FeedBk Vol
  // on the Keyboard. Key assignment is 96 on both, though it sits at row 16 on the Desktop and row
  // 94 on the Keyboard.
  int nrpn;                     // NoNrpn on placeholders
  // An index into SndGroup. Entries 0..11 get their titles from LoadDescriptions, 12 from
  // publishLabels and 13 ("PUSH BUTTON") from LoadDescriptions.
  int group;                    // SndGroup entry of the byte's breeding group, or NoGroup
  // Free text; neither publishLabels nor MapModule's fill reads it.
  std::string_view parameter;   // what the byte controls on the instrument

  // Decided by nrpn alone, not by control, so Keyboard row 40 (Hidden) is true while every NoNrpn
  // placeholder is false.
  constexpr bool hasParameter() const { return nrpn != NoNrpn; }
};

// Doruz Desktop (model 37).
inline constexpr std::array<LayoutRow, RowCount> DesktopLayout = [] {
  using enum ControlKind;
  // Rows 0..15 and 20..39 match the Keyboard's. From row 40 the Desktop has no Pan Spread, so the
  // envelope, LFO and modulation rows sit one lower. It puts the tempo rows at 95..100, the knob
  // assignments (group 12) at 105..108, and the placeholders last, at 109 and 110.
  return std::array<LayoutRow, RowCount>{{
    //idx caption                 min  max disp  control       nrpn    group  parameter
    {  0, "Osc 1 Freq",             0, 120,   0, Knob,            0,       0, "oscillator 1 frequency"},
    {  1, "Fine",                   0, 100,   1, Knob,            1,       0, "oscillator 1 fine tune"},
    {  2, "Shape/PW",               0, 103,   2, Knob,            2,       0, "oscillator 1 shape / pulse width"},
    {  3, "Glide",                  0, 127,   3, Knob,            3,       0, "oscillator 1 glide"},
    {  4, "Keyboard",               0,   1,   4, CentredLed,      4,       0, "oscillator 1 keyboard tracking on/off"},
    {  5, "Sub Osc 1",              0, 127, 114, Knob,          114,       0, "sub-oscillator 1 level"},
    {  6, "Osc 2 Freq",             0, 120,   0, Knob,            5,       0, "oscillator 2 frequency"},
    {  7, "Fine",                   0, 100,   1, Knob,            6,       0, "oscillator 2 fine tune"},
    {  8, "Shape/PW",               0, 103,   2, Knob,            7,       0, "oscillator 2 shape / pulse width"},
    {  9, "Glide",                  0, 127,   3, Knob,            8,       0, "oscillator 2 glide"},
    { 10, "Keyboard",               0,   1,   9, CentredLed,      9,       0, "oscillator 2 keyboard tracking on/off"},
    { 11, "Sub Osc 2",              0, 127, 115, Knob,          115,       0, "sub-oscillator 2 level"},
    { 12, "Sync Osc 2->1",          0,   1,  10, LedSwitch,      10,       0, "oscillator sync 2 to 1"},
    { 13, "Glide Mode",             0,   3,  11, ValueBox,       11,       0, "glide mode"},
    { 14, "Osc Slop",               0,   5,  12, Knob,           12,       0, "oscillator slop"},
    { 15, "Pitch Bend Range",       0,  12,  93, ValueBox,       93, NoGroup, "pitch-bend range"},
    { 16, "Key Mode",               0,   5,  95, ValueBox,       96, NoGroup, "key assignment"},
    { 17, "Mix",                    0, 127,  13, Knob,           13,       0, "oscillator 1/2 mix"},
    { 18, "Noise",                  0, 127,  14, Knob,           14, NoGroup, "noise level"},
    { 19, "Ext In Vol",             0, 127, 116, Knob,          116, NoGroup, "audio-in volume"},
    { 20, "Frequency",              0, 164,  15, Knob,           15,       1, "filter frequency"},
    { 21, "Resonance",              0, 127,  16, Knob,           16,       1, "filter resonance"},
    { 22, "Key Amt",                0, 127,  17, Knob,           17,       1, "filter keyboard amount"},
    { 23, "Audio Mod",              0, 127,  18, Knob,           18,       1, "filter audio modulation"},
    { 24, "4 Pole",                 0,   1,  19, CentredLed,     19,       1, "filter 4-pole mode"},
    { 25, "Amount",                 0, 254,  20, Knob,           20,       1, "filter envelope amount"},
    { 26, "Velocity",               0, 127,  21, Knob,           21,       1, "filter envelope velocity amount"},
    { 27, "Delay",                  0, 127,  22, Knob,           22,       1, "filter envelope delay"},
    { 28, "Attack",                 0, 127,  23, Knob,           23,       1, "filter envelope attack"},
    { 29, "Decay",                  0, 127,  24, Knob,           24,       1, "filter envelope decay"},
    { 30, "Sustain",                0, 127,  25, Knob,           25,       1, "filter envelope sustain"},
    { 31, "Release",                0, 127,  26, Knob,           26,       1, "filter envelope release"},
    { 32, "VCA Level",              0, 127,  27, Knob,           27,       2, "amplifier level"},
    { 33, "Amount",                 0, 127,  30, Knob,           30,       2, "amplifier envelope amount"},
    { 34, "Velocity",               0, 127,  31, Knob,           31,       2, "amplifier envelope velocity amount"},
    { 35, "Delay",                  0, 127,  32, Knob,           32,       2, "amplifier envelope delay"},
    { 36, "Attack",                 0, 127,  33, Knob,           33,       2, "amplifier envelope attack"},
    { 37, "Decay",                  0, 127,  34, Knob,           34,       2, "amplifier envelope decay"},
    { 38, "Sustain",                0, 127,  35, Knob,           35,       2, "amplifier envelope sustain"},
    { 39, "Release",                0, 127,  36, Knob,           36,       2, "amplifier envelope release"},
    { 40, "Volume",                 0, 127,  29, Knob,           29,       2, "program volume"},
    { 41, "Frequency",              0, 166,  37, Knob,           37,       3, "LFO 1 frequency"},
    { 42, "Shape",                  0,   4,  38, ValueBox,       38,       3, "LFO 1 shape"},
    { 43, "Amount",                 0, 127,  39, Knob,           39,       3, "LFO 1 amount"},
    { 44, "Destination",            0,  46,  40, ValueBox,       40,       3, "LFO 1 destination"},
    { 45, "Sync",                   0,   1,  41, LedSwitch,      41,       3, "LFO 1 key sync"},
    { 46, "Frequency",              0, 166,  37, Knob,           42,       4, "LFO 2 frequency"},
    { 47, "Shape",                  0,   4,  38, ValueBox,       43,       4, "LFO 2 shape"},
    { 48, "Amount",                 0, 127,  39, Knob,           44,       4, "LFO 2 amount"},
    { 49, "Destination",            0,  46,  40, ValueBox,       45,       4, "LFO 2 destination"},
    { 50, "Sync",                   0,   1,  46, LedSwitch,      46,       4, "LFO 2 key sync"},
    { 51, "Frequency",              0, 166,  37, Knob,           47,       5, "LFO 3 frequency"},
    { 52, "Shape",                  0,   4,  38, ValueBox,       48,       5, "LFO 3 shape"},
    { 53, "Amount",                 0, 127,  39, Knob,           49,       5, "LFO 3 amount"},
    { 54, "Destination",            0,  46,  40, ValueBox,       50,       5, "LFO 3 destination"},
    { 55, "Sync",                   0,   1,  51, LedSwitch,      51,       5, "LFO 3 key sync"},
    { 56, "Frequency",              0, 166,  37, Knob,           52,       6, "LFO 4 frequency"},
    { 57, "Shape",                  0,   4,  38, ValueBox,       53,       6, "LFO 4 shape"},
    { 58, "Amount",                 0, 127,  39, Knob,           54,       6, "LFO 4 amount"},
    { 59, "Destination",            0,  46,  40, ValueBox,       55,       6, "LFO 4 destination"},
    { 60, "Sync",                   0,   1,  56, LedSwitch,      56,       6, "LFO 4 key sync"},
    { 61, "Destination",            0,  46,  40, ValueBox,       57,       7, "envelope 3 destination"},
    { 62, "Amount",                 0, 254,  58, Knob,           58,       7, "envelope 3 amount"},
    { 63, "Velocity",               0, 127,  59, Knob,           59,       7, "envelope 3 velocity amount"},
    { 64, "Delay",                  0, 127,  60, Knob,           60,       7, "envelope 3 delay"},
    { 65, "Attack",                 0, 127,  61, Knob,           61,       7, "envelope 3 attack"},
    { 66, "Decay",                  0, 127,  62, Knob,           62,       7, "envelope 3 decay"},
    { 67, "Sustain",                0, 127,  63, Knob,           63,       7, "envelope 3 sustain"},
    { 68, "Release",                0, 127,  64, Knob,           64,       7, "envelope 3 release"},
    { 69, "Repeat Mode ",           0,   1,  98, CentredLed,     98,       7, "envelope 3 repeat"},
    { 70, "Mod Source",             0,  22,  65, ValueBox,       65,       8, "modulation 1 source"},
    { 71, "Amount",                 0, 254,  20, Knob,           66,       8, "modulation 1 amount"},
    { 72, "Mod Dest",               0,  46,  40, ValueBox,       67,       8, "modulation 1 destination"},
    { 73, "Mod Source",             0,  22,  65, ValueBox,       68,       8, "modulation 2 source"},
    { 74, "Amount",                 0, 254,  20, Knob,           69,       8, "modulation 2 amount"},
    { 75, "Mod Dest",               0,  46,  40, ValueBox,       70,       8, "modulation 2 destination"},
    { 76, "Mod Source",             0,  22,  65, ValueBox,       71,       8, "modulation 3 source"},
    { 77, "Amount",                 0, 254,  20, Knob,           72,       8, "modulation 3 amount"},
    { 78, "Mod Dest",               0,  46,  40, ValueBox,       73,       8, "modulation 3 destination"},
    { 79, "Mod Source",             0,  22,  65, ValueBox,       74,       8, "modulation 4 source"},
    { 80, "Amount",                 0, 254,  20, Knob,           75,       8, "modulation 4 amount"},
    { 81, "Mod Dest",               0,  46,  40, ValueBox,       76,       8, "modulation 4 destination"},
    { 82, "Amount",                 0, 254,  20, Knob,           81,       9, "mod wheel amount"},
    { 83, "Mod Wheel Destination",  0,  46,  40, ValueBox,       82,       9, "mod wheel destination"},
    { 84, "Amount",                 0, 254,  20, Knob,           83,       9, "pressure amount"},
    { 85, "Pressure Destination",   0,  46,  40, ValueBox,       84,       9, "pressure destination"},
    { 86, "Amount",                 0, 254,  20, Knob,           85,       9, "breath amount"},
    { 87, "Breath Destination",     0,  46,  40, ValueBox,       86,       9, "breath destination"},
    { 88, "Amount",                 0, 254,  20, Knob,           87,       9, "velocity amount"},
    { 89, "Velocity Destination",   0,  46,  40, ValueBox,       88,       9, "velocity destination"},
    { 90, "Amount",                 0, 254,  20, Knob,           89,       9, "foot controller amount"},
    { 91, "Foot Destination",       0,  46,  40, ValueBox,       90,       9, "foot controller destination"},
    { 92, "",                       0, 127, 111, ValueBox,      111,      13, "push-it note"},
    { 93, "Note Vel",               0, 127, 112, Knob,          112,      13, "push-it velocity"},
    { 94, "Play Sw Mode",           0,   2, 113, ValueBox,      113,      13, "push-it mode"},
    { 95, "Tempo",                 30, 250,  91, Knob,           91,      10, "tempo (BPM)"},
    { 96, "Clock Divide",           0,  12,  92, ValueBox,       92,      10, "clock divide"},
    { 97, "Arpeggiator",            0,  14,  97, ValueBox,       97,      10, "arpeggiator mode"},
    { 98, "",                       0,   1, 101, LedSwitch,     100,      10, "arpeggiator on/off"},
    { 99, "Sequencer Trigger",      0,   5,  94, ValueBox,       94,      10, "sequencer trigger mode"},
    {100, "Sequencer",              0,   1, 102, LedSwitch,     101,      10, "sequencer on/off"},
    {101, "Sequence 1 Dest",        0,  46,  40, ValueBox,       77,      11, "sequence 1 destination"},
    {102, "Sequence 2 Dest",        0,  47,  40, ValueBox,       78,      11, "sequence 2 destination"},
    {103, "Sequence 3 Dest",        0,  46,  40, ValueBox,       79,      11, "sequence 3 destination"},
    {104, "Sequence 4 Dest",        0,  47,  40, ValueBox,       80,      11, "sequence 4 destination"},
    {105, "Knob 1",                 0, 199, 105, ValueBox,      105,      12, "knob 1 assignment"},
    {106, "Knob 2",                 0, 199, 105, ValueBox,      106,      12, "knob 2 assignment"},
    {107, "Knob 3",                 0, 199, 105, ValueBox,      107,      12, "knob 3 assignment"},
    {108, "Knob 4",                 0, 199, 105, ValueBox,      108,      12, "knob 4 assignment"},
    {109, "",                       0,   0,   0, Hidden,     NoNrpn, NoGroup, "no parameter"},
    {110, "",                       0,   0,   0, Hidden,     NoNrpn, NoGroup, "no parameter"},
  }};
}();

// Doruz Keyboard (model 39).
inline constexpr std::array<LayoutRow, RowCount> KeyboardLayout = [] {
  using enum ControlKind;
  // Compared with the Desktop, it puts the feedback controls at 18 and 19, adds a hidden Pan
  // Spread (NRPN 28) at 40 and holds the unison rows (group 12) at 93..95. Its placeholders are at
  // 99 and 100, and it ends with the tempo, sequencer and destination rows at 101..110.
  return std::array<LayoutRow, RowCount>{{
    //idx caption                 min  max disp  control       nrpn    group  parameter
    {  0, "Osc 1 Freq",             0, 120,   0, Knob,            0,       0, "oscillator 1 frequency"},
    {  1, "Fine",                   0, 100,   1, Knob,            1,       0, "oscillator 1 fine tune"},
    {  2, "Shape/PW",               0, 103,   2, Knob,            2,       0, "oscillator 1 shape / pulse width"},
    {  3, "Glide",                  0, 127,   3, Knob,            3,       0, "oscillator 1 glide"},
    {  4, "Keyboard",               0,   1,   4, CentredLed,      4,       0, "oscillator 1 keyboard tracking on/off"},
    {  5, "Sub Osc 1",              0, 127, 114, Knob,          114,       0, "sub-oscillator 1 level"},
    {  6, "Osc 2 Freq",             0, 120,   0, Knob,            5,       0, "oscillator 2 frequency"},
    {  7, "Fine",                   0, 100,   1, Knob,            6,       0, "oscillator 2 fine tune"},
    {  8, "Shape/PW",               0, 103,   2, Knob,            7,       0, "oscillator 2 shape / pulse width"},
    {  9, "Glide",                  0, 127,   3, Knob,            8,       0, "oscillator 2 glide"},
    { 10, "Keyboard",               0,   1,   9, CentredLed,      9,       0, "oscillator 2 keyboard tracking on/off"},
    { 11, "Sub Osc 2",              0, 127, 115, Knob,          115,       0, "sub-oscillator 2 level"},
    { 12, "Sync Osc 2->1",          0,   1,  10, LedSwitch,      10,       0, "oscillator sync 2 to 1"},
    { 13, "Glide Mode",             0,   3,  11, ValueBox,       11,       0, "glide mode"},
    { 14, "Osc Slop",               0,   5,  12, Knob,           12,       0, "oscillator slop"},
    { 15, "Pitch Bend Range",       0,  12,  93, ValueBox,       93, NoGroup, "pitch-bend range"},
    { 16, "Mix",                    0, 127,  13, Knob,           13, NoGroup, "oscillator 1/2 mix"},
    { 17, "Noise",                  0, 127,  14, Knob,           14,       0, "noise level"},
    { 18, "FeedBk Vol",             0, 127, 222, Knob,          116, NoGroup, "feedback volume"},
    { 19, "FeedBk Gain",            0, 127, 222, Knob,          110, NoGroup, "feedback gain"},
    { 20, "Frequency",              0, 164,  15, Knob,           15,       1, "filter frequency"},
    { 21, "Resonance",              0, 127,  16, Knob,           16,       1, "filter resonance"},
    { 22, "Key Amt",                0, 127,  17, Knob,           17,       1, "filter keyboard amount"},
    { 23, "Audio Mod",              0, 127,  18, Knob,           18,       1, "filter audio modulation"},
    { 24, "4 Pole",                 0,   1,  19, CentredLed,     19,       1, "filter 4-pole mode"},
    { 25, "Amount",                 0, 254,  20, Knob,           20,       1, "filter envelope amount"},
    { 26, "Velocity",               0, 127,  21, Knob,           21,       1, "filter envelope velocity amount"},
    { 27, "Delay",                  0, 127,  22, Knob,           22,       1, "filter envelope delay"},
    { 28, "Attack",                 0, 127,  23, Knob,           23,       1, "filter envelope attack"},
    { 29, "Decay",                  0, 127,  24, Knob,           24,       1, "filter envelope decay"},
    { 30, "Sustain",                0, 127,  25, Knob,           25,       1, "filter envelope sustain"},
    { 31, "Release",                0, 127,  26, Knob,           26,       1, "filter envelope release"},
    { 32, "VCA Level",              0, 127,  27, Knob,           27,       2, "amplifier level"},
    { 33, "Amount",                 0, 127,  30, Knob,           30,       2, "amplifier envelope amount"},
    { 34, "Velocity",               0, 127,  31, Knob,           31,       2, "amplifier envelope velocity amount"},
    { 35, "Delay",                  0, 127,  32, Knob,           32,       2, "amplifier envelope delay"},
    { 36, "Attack",                 0, 127,  33, Knob,           33,       2, "amplifier envelope attack"},
    { 37, "Decay",                  0, 127,  34, Knob,           34,       2, "amplifier envelope decay"},
    { 38, "Sustain",                0, 127,  35, Knob,           35,       2, "amplifier envelope sustain"},
    { 39, "Release",                0, 127,  36, Knob,           36,       2, "amplifier envelope release"},
    { 40, "Pan Spread",             0, 127,  29, Hidden,         28,       2, "pan spread"},
    { 41, "Volume",                 0, 127,  29, Knob,           29,       2, "program volume"},
    { 42, "Frequency",              0, 166,  37, Knob,           37,       3, "LFO 1 frequency"},
    { 43, "Shape",                  0,   4,  38, ValueBox,       38,       3, "LFO 1 shape"},
    { 44, "Amount",                 0, 127,  39, Knob,           39,       3, "LFO 1 amount"},
    { 45, "Destination",            0,  47, 400, ValueBox,       40,       3, "LFO 1 destination"},
    { 46, "Sync",                   0,   1,  41, LedSwitch,      41,       3, "LFO 1 key sync"},
    { 47, "Frequency",              0, 166,  37, Knob,           42,       4, "LFO 2 frequency"},
    { 48, "Shape",                  0,   4,  38, ValueBox,       43,       4, "LFO 2 shape"},
    { 49, "Amount",                 0, 127,  39, Knob,           44,       4, "LFO 2 amount"},
    { 50, "Destination",            0,  47, 400, ValueBox,       45,       4, "LFO 2 destination"},
    { 51, "Sync",                   0,   1,  46, LedSwitch,      46,       4, "LFO 2 key sync"},
    { 52, "Frequency",              0, 166,  37, Knob,           47,       5, "LFO 3 frequency"},
    { 53, "Shape",                  0,   4,  38, ValueBox,       48,       5, "LFO 3 shape"},
    { 54, "Amount",                 0, 127,  39, Knob,           49,       5, "LFO 3 amount"},
    { 55, "Destination",            0,  47, 400, ValueBox,       50,       5, "LFO 3 destination"},
    { 56, "Sync",                   0,   1,  51, LedSwitch,      51,       5, "LFO 3 key sync"},
    { 57, "Frequency",              0, 166,  37, Knob,           52,       6, "LFO 4 frequency"},
    { 58, "Shape",                  0,   4,  38, ValueBox,       53,       6, "LFO 4 shape"},
    { 59, "Amount",                 0, 127,  39, Knob,           54,       6, "LFO 4 amount"},
    { 60, "Destination",            0,  47, 400, ValueBox,       55,       6, "LFO 4 destination"},
    { 61, "Sync",                   0,   1,  56, LedSwitch,      56,       6, "LFO 4 key sync"},
    { 62, "Destination",            0,  47, 400, ValueBox,       57,       7, "envelope 3 destination"},
    { 63, "Amount",                 0, 254,  20, Knob,           58,       7, "envelope 3 amount"},
    { 64, "Velocity",               0, 127,  59, Knob,           59,       7, "envelope 3 velocity amount"},
    { 65, "Delay",                  0, 127,  60, Knob,           60,       7, "envelope 3 delay"},
    { 66, "Attack",                 0, 127,  61, Knob,           61,       7, "envelope 3 attack"},
    { 67, "Decay",                  0, 127,  62, Knob,           62,       7, "envelope 3 decay"},
    { 68, "Sustain",                0, 127,  63, Knob,           63,       7, "envelope 3 sustain"},
    { 69, "Release",                0, 127,  64, Knob,           64,       7, "envelope 3 release"},
    { 70, "Repeat Mode ",           0,   1,  98, CentredLed,     98,       7, "envelope 3 repeat"},
    { 71, "Mod Source",             0,  22,  65, ValueBox,       65,       8, "modulation 1 source"},
    { 72, "Amount",                 0, 254,  20, Knob,           66,       8, "modulation 1 amount"},
    { 73, "Mod Dest",               0,  47, 400, ValueBox,       67,       8, "modulation 1 destination"},
    { 74, "Mod Source",             0,  22,  65, ValueBox,       68,       8, "modulation 2 source"},
    { 75, "Amount",                 0, 254,  20, Knob,           69,       8, "modulation 2 amount"},
    { 76, "Mod Dest",               0,  47, 400, ValueBox,       70,       8, "modulation 2 destination"},
    { 77, "Mod Source",             0,  22,  65, ValueBox,       71,       8, "modulation 3 source"},
    { 78, "Amount",                 0, 254,  20, Knob,           72,       8, "modulation 3 amount"},
    { 79, "Mod Dest",               0,  47, 400, ValueBox,       73,       8, "modulation 3 destination"},
    { 80, "Mod Source",             0,  22,  65, ValueBox,       74,       8, "modulation 4 source"},
    { 81, "Amount",                 0, 254,  20, Knob,           75,       8, "modulation 4 amount"},
    { 82, "Mod Dest",               0,  47, 400, ValueBox,       76,       8, "modulation 4 destination"},
    { 83, "Amount",                 0, 254,  20, Knob,           81,       9, "mod wheel amount"},
    { 84, "Mod Wheel Destination",  0,  47, 400, ValueBox,       82,       9, "mod wheel destination"},
    { 85, "Amount",                 0, 254,  20, Knob,           83,       9, "pressure amount"},
    { 86, "Pressure Destination",   0,  47, 400, ValueBox,       84,       9, "pressure destination"},
    { 87, "Amount",                 0, 254,  20, Knob,           85,       9, "breath amount"},
    { 88, "Breath Destination",     0,  47, 400, ValueBox,       86,       9, "breath destination"},
    { 89, "Amount",                 0, 254,  20, Knob,           87,       9, "velocity amount"},
    { 90, "Velocity Destination",   0,  47, 400, ValueBox,       88,       9, "velocity destination"},
    { 91, "Amount",                 0, 254,  20, Knob,           89,       9, "foot controller amount"},
    { 92, "Foot Destination",       0,  47, 400, ValueBox,       90,       9, "foot controller destination"},
    { 93, "Mode",                   0,   4, 500, ValueBox,       95,      12, "unison mode"},
    { 94, "Assign",                 0,   5, 501, ValueBox,       96,      12, "key assignment"},
    { 95, "ON/OFF",                 0,   1, 105, LedSwitch,      99,      12, "unison on/off"},
    { 96, "",                       0, 127, 111, ValueBox,      111,      13, "push-it note"},
    { 97, "Note Vel",               0, 127, 112, Knob,          112,      13, "push-it velocity"},
    { 98, "Play Sw Mode",           0,   2, 113, ValueBox,      113,      13, "push-it mode"},
    { 99, "",                       0,   0,   0, Hidden,     NoNrpn, NoGroup, "no parameter"},
    {100, "",                       0,   0,   0, Hidden,     NoNrpn, NoGroup, "no parameter"},
    {101, "Tempo",                 30, 250,  91, Knob,           91,      10, "tempo (BPM)"},
    {102, "Clock Divide",           0,  12,  92, ValueBox,       92,      10, "clock divide"},
    {103, "Arpeggiator",            0,  14,  97, ValueBox,       97,      10, "arpeggiator mode"},
    {104, "",                       0,   1, 101, LedSwitch,     100,      10, "arpeggiator on/off"},
    {105, "Sequencer Trigger",      0,   5,  94, ValueBox,       94,      10, "sequencer trigger mode"},
    {106, "Sequencer",              0,   1, 102, LedSwitch,     101,      10, "sequencer on/off"},
    {107, "Sequence 1 Dest",        0,  47, 400, ValueBox,       77,      11, "sequence 1 destination"},
    {108, "Sequence 2 Dest",        0,  48, 401, ValueBox,       78,      11, "sequence 2 destination"},
    {109, "Sequence 3 Dest",        0,  47, 400, ValueBox,       79,      11, "sequence 3 destination"},
    {110, "Sequence 4 Dest",        0,  48, 403, ValueBox,       80,      11, "sequence 4 destination"},
  }};
}();

// Being constexpr, it runs inside the static_asserts below, so a row that is moved, dropped or
// misnumbered fails the build instead of mislabelling a position at run time.
constexpr bool rowsInPlace(const std::array<LayoutRow, RowCount>& table) {
  // Compares each row's own index with its place. For example, if rows 3 and 4 were swapped,
  // table[3].index would be 4 and the check would return false.
  for (int i = 0; i < RowCount; ++i)
    if (table[i].index != i) return false;
  return true;
}
// The build stops here if the Desktop table breaks the order.
static_assert(rowsInPlace(DesktopLayout), "row i must describe position i");
// The same guarantee for the Keyboard table, which has placeholders in its middle (rows 99 and
// 100), so a skipped row there would shift every later row.
static_assert(rowsInPlace(KeyboardLayout), "row i must describe position i");

// The rows of a model; empty for a model id that is neither Doruz.
std::span<const LayoutRow> layoutFor(int model);

// The row of a position for a model, or nullptr outside 0..110 or for an
// unknown model. Placeholder rows are returned (hasParameter() is false).
const LayoutRow* rowOf(int model, int dataIndex);
// Reads ModuleNew::DORUZ_MODEL on each call, so the answer follows whatever model it holds at that
// moment and is nullptr for an unknown id.
const LayoutRow* rowOf(int dataIndex);  // active model

// The NRPN number that carries a position: the row's number for a sound
// parameter, the position itself for a sequencer step, NoNrpn otherwise.
int nrpnOf(int model, int dataIndex);
// Reads ModuleNew::DORUZ_MODEL on each call; with an unknown model, even the step positions give
// NoNrpn.
int nrpnOf(int dataIndex);  // active model

// Whether a position is a byte the model exchanges by NRPN: a sound parameter
// of its table or a sequencer step. Received changes may land only there.
bool isKnownProgramByte(int model, int dataIndex);
// Reads ModuleNew::DORUZ_MODEL on each call. For example, on either model, 120 is true, 110 is
// true only on the Keyboard, and 115 is always false.
bool isKnownProgramByte(int dataIndex);  // active model

// The title of breeding group 12, which differs by model ("" for others).
std::string_view groupTwelveName(int model);

// Publish a model's captions and ranges into SndLab, sp_min and sp_max 0..110
// (placeholders get "" and 0..0) and its title of group 12 into SndGroup.
// The program panel does this when it is built; an unknown model changes
// nothing.
void publishLabels(int model);

}  // namespace ProgramLayout
