#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/captions/caption_module.h"

namespace {

struct Row {
  int kind;
  int value;
  const char* text;
};

// Documented captions, blanks included. Kinds 0/111, 20/66/81 and 40/400 are
// the same rule and appear side by side so a mix-up between them shows.
const std::vector<Row> kCaptions = {
    // notes
    {0, 0, "C0"}, {0, 11, "B0"}, {0, 60, "C5"}, {0, 120, "C10"}, {111, 60, "C5"}, {111, 127, "G10"},
    // fine tune, bipolar amounts
    {1, 0, "-50"}, {1, 50, "0"}, {1, 100, "50"},
    {20, 0, "-127"}, {20, 127, "0"}, {20, 254, "127"},
    {66, 0, "-127"}, {66, 254, "127"}, {81, 127, "0"}, {81, 254, "127"},
    // oscillator shape, no end marker
    {2, 0, "OFF"}, {2, 1, "SAW"}, {2, 2, "TRI"}, {2, 3, "SAW/TRI"}, {2, 4, "PW 00"}, {2, 13, "PW 09"},
    {2, 14, "PW 10"}, {2, 103, "PW 99"}, {2, 104, "PW 100"},
    // glide mode (closed)
    {11, 0, "Fixed Rate"}, {11, 1, "Fixed Rate Auto"}, {11, 3, "Fixed Time Auto"}, {11, 4, "*/*"}, {11, -1, "*/*"},
    // LFO frequency
    {37, 0, "0"}, {37, 150, "150"}, {37, 151, "32 st"}, {37, 158, "1.5 st"}, {37, 160, "2/3 st"},
    {37, 166, "1/16 st"}, {37, 167, "167"},
    // LFO shape, modulation source
    {38, 0, "Triangle"}, {38, 3, "Pulse (square)"}, {38, 4, "Random"}, {38, 5, "*/*"},
    {65, 0, "Off"}, {65, 4, "Sequence Track 4"}, {65, 17, "MIDI Expression"}, {65, 22, "Peak Hold"}, {65, 23, "*/*"},
    // destinations: shared 0..46, list-specific 47 and 48, open lists
    {40, 0, "Off"}, {40, 6, "Osc 1 Pulse Width"}, {40, 27, "Env All Amounts"}, {40, 39, "Env All Releases"},
    {40, 44, "Audio In Vol"}, {40, 46, "Sub Osc 2"}, {40, 47, "Feedback Gain"}, {40, 48, "Seq Slew"},
    {40, 49, ""}, {40, -1, ""},
    {400, 47, "Feedback Gain"}, {400, 48, "Seq Slew"}, {400, 49, ""},
    {401, 45, "Sub Osc 1"}, {401, 47, "Feedback Gain"}, {401, 48, "Seq 1 Slew"},
    {403, 48, "Seq 3 Slew"}, {403, 49, ""},
    {441, 47, "Sequencer 1 Slew"}, {441, 48, "Sequencer 1 Slew"}, {441, 12, "VCA Level"},
    {442, 47, "Sequencer 3 Slew"}, {442, 48, "Sequencer 3 Slew"}, {442, 49, ""},
    // tempo, clock divide, bend range
    {91, 30, "30 bpm"}, {91, 250, "250 bpm"},
    {92, 0, "Half Note"}, {92, 3, "8th N 1/2S"}, {92, 12, "64th N T"}, {92, 13, "*/*"},
    {93, 0, "Range   0"}, {93, 12, "Range   12"},
    // trigger, key modes, voice modes, arpeggiator
    {94, 0, "Normal"}, {94, 3, "No G/R"}, {94, 5, "Audio In"}, {94, 6, "*/*"},
    {95, 0, "Low Note "}, {95, 1, "Low Note RT"}, {95, 2, "High Note "}, {95, 5, "Last Note Hit RT"}, {95, 6, "*/*"},
    {96, 0, "1 voice"}, {96, 4, "8 voice detune3"}, {96, 5, "*/*"},
    {97, 0, "Up"}, {97, 7, "2 Oct Up/Down"}, {97, 14, "3 Oct Random"}, {97, 15, "*/*"},
    // parameter names
    {105, 0, "OSC1 FREQ"}, {105, 44, "LFO 1 Mod  Destin"}, {105, 59, "LFO 4 Mod  Destin"},
    {105, 83, "Mod Wheel  Dest"}, {105, 85, "Pressure  Dest"}, {105, 87, "Breath  Destin"},
    {105, 95, "BMP Tempo"}, {105, 108, "Knob 4"}, {105, 109, "  Reserved"}, {105, 119, "  Reserved"},
    {105, 120, "Seq 1 Step 1"}, {105, 135, "Seq 1 Step 16"}, {105, 136, "Seq 2 Step 1"},
    {105, 167, "Seq 3 Step 16"}, {105, 183, "Seq 4 Step 16"}, {105, 184, "Name Character 1"},
    {105, 199, "Name Character 16"}, {105, 200, ""}, {105, -1, ""},
    // push-button mode, voice layout, step rest/reset
    {113, 0, "NORMAL"}, {113, 2, "AUDIO 1"}, {113, 3, "*/*"},
    {119, 0, "8 Voice"}, {119, 2, "Split"}, {119, 3, "*/*"},
    {120, 0, "*/*"}, {120, 125, "*/*"}, {120, 126, "REST"}, {120, 127, "RESET"}, {120, 128, "*/*"},
    // Keyboard unison
    {500, 0, "1 Voice"}, {500, 2, "All Detune  1"}, {500, 3, "All Detune 2"}, {500, 4, "All Detune  3"},
    {500, 5, "*/*"},
    {501, 0, "Low Note"}, {501, 3, "High Retrig"}, {501, 5, "Last Retrig"}, {501, 6, "*/*"},
    // clock mode
    {999, 0, "Internal"}, {999, 1, "Internal-Sent"}, {999, 2, "External"}, {999, 3, "External-Sent"}, {999, 4, ""},
    // kinds without a rule: the plain number
    {3, 64, "64"}, {222, 127, "127"}, {58, 254, "254"}, {184, 5, "5"}, {3, -7, "-7"},
};

TEST(Captions, DocumentedCaptionsOfEveryKind) {
  for (const Row& row : kCaptions)
    EXPECT_EQ(CaptionModule::SndValDes(row.kind, row.value), row.text) << "kind " << row.kind << " value " << row.value;
}

// A list that lost or gained an entry shifts every caption after it; the
// named values of each list must be exactly 0..count-1.
TEST(Captions, EveryListHasItsDocumentedLength) {
  struct ListRow {
    int kind;
    int count;
    const char* outside;  // caption past the end
  };
  const std::vector<ListRow> lists = {
      {11, 4, "*/*"},  {38, 5, "*/*"},  {65, 23, "*/*"}, {92, 13, "*/*"}, {94, 6, "*/*"},
      {95, 6, "*/*"},  {96, 5, "*/*"},  {97, 15, "*/*"}, {113, 3, "*/*"}, {119, 3, "*/*"},
      {500, 5, "*/*"}, {501, 6, "*/*"}, {40, 49, ""},    {400, 49, ""},   {401, 49, ""},
      {403, 49, ""},   {441, 49, ""},   {442, 49, ""},   {105, 200, ""},  {999, 4, ""},
  };
  for (const ListRow& l : lists) {
    for (int v = 0; v < l.count; ++v) {
      const std::string text = CaptionModule::SndValDes(l.kind, v);
      EXPECT_FALSE(text.empty() || text == "*/*") << "kind " << l.kind << " value " << v;
    }
    EXPECT_EQ(CaptionModule::SndValDes(l.kind, l.count), l.outside) << "kind " << l.kind;
  }
}

TEST(Captions, NoteNamesOfKeysAndSteps) {
  struct NoteRow {
    int n;
    const char* key;   // 12 per octave
    const char* step;  // 24 per octave
  };
  const std::vector<NoteRow> rows = {
      {0, "C0", "C0"},   {1, "C#0", "C+0"},   {2, "D0", "C#0"},   {11, "B0", "F+0"},  {23, "B1", "B+0"},
      {24, "C2", "C1"},  {36, "C3", "F#1"},   {60, "C5", "F#2"},  {125, "F10", "D+5"}, {127, "G10", "D#+5"},
      // below the callers' range: still a name from the table, one octave down
      {-1, "B-1", "B+-1"}, {-12, "C-1", "F#-1"},
  };
  for (const NoteRow& r : rows) {
    EXPECT_EQ(CaptionModule::KeyListCol(r.n), r.key) << r.n;
    EXPECT_EQ(CaptionModule::KeyListCap(r.n), r.step) << r.n;
  }
}

TEST(Captions, SequencerAndNameCharacterNamesOutsideTheCaptionKinds) {
  EXPECT_EQ(CaptionModule::SeqParDes(120), "Seq 1 Step 1");
  EXPECT_EQ(CaptionModule::SeqParDes(183), "Seq 4 Step 16");
  EXPECT_EQ(CaptionModule::SeqParDes(119), "");
  EXPECT_EQ(CaptionModule::SeqParDes(184), "");
  EXPECT_EQ(CaptionModule::SndParDes184(184), "Name Character 1");
  EXPECT_EQ(CaptionModule::SndParDes184(300), "Name Character 117");  // no range test by design
  EXPECT_EQ(CaptionModule::MainParDes(5, 42), "42");
}

}  // namespace
