/*
 * Fills Declaration_Module's shared label tables at start-up with the text and ranges common to
 * both models. LoadLabels runs the whole chain. LoadDescriptions ends in LoadMinsMaxs, which ends
 * in LoadMainDescriptions, so calling LoadDescriptions alone still fills the ranges and the value
 * captions. Each step writes constants to fixed positions.
 */
#include "core/params/labels.h"

#include <array>
#include <string>

#include "core/state/declaration_module.h"

namespace Declarations {
namespace {

namespace D = Declaration_Module;

// Titles for SndGroup entries 14..17, one per sequencer track.
constexpr std::array<const char*, 4> TrackGroups = {"SEQUENCER 1", "SEQUENCER 2", "SEQUENCER 3",
                                                    "SEQUENCER 4"};
// Prefixes of the step labels; LoadDescriptions appends the step number 1..16.
constexpr std::array<const char*, 4> TrackSteps = {"Seq 1 Step ", "Seq 2 Step ", "Seq 3 Step ",
                                                   "Seq 4 Step "};

struct NamedController {
  int number;
  const char* name;
};
// Controllers with their own names, written over the generic "CC# nn" labels; numbers not listed
// keep the generic label.
constexpr std::array<NamedController, 23> NamedControllers = {{
    {0, "Bank Change"},     {1, "Modulation Wh"},  {2, "Breath Control"}, {3, "Early DX7 Aft"},
    {4, "Foot Control"},    {5, "PORTAMENTO Tm"},  {6, "Data Slider"},    {7, "Main Volume"},
    {8, "BALANCE"},         {10, "Panpot"},        {11, "Expression"},    {32, "BankSelLSB"},
    {64, "Sustain Ped"},    {65, "PORTAMENTO"},    {66, "Sustenuto P"},   {67, "Soft Pedal"},
    {69, "Hold 2"},         {92, "Tremolo Depth"}, {93, "Chorus Depth"},  {94, "Celeste Depth"},
    {95, "Phase Depth"},    {96, "Data Incr"},     {97, "Data Decr"},
}};

// At least `digits` digits, zero-padded.
std::string padded(int value, int digits) {
  std::string text = std::to_string(value);
  // For example, padded(7, 3) gives "007", while padded(128, 2) returns "128" unchanged, since it
  // only pads and never cuts.
  if (static_cast<int>(text.size()) < digits) text.insert(0, static_cast<size_t>(digits) - text.size(), '0');
  return text;
}

void setTrackGroups() {
  // Track t goes to group 14 + t, so tracks 1..4 fill entries 14..17; entry 18 is the program
  // name's group.
  for (int t = 0; t < 4; ++t) D::SndGroup[static_cast<size_t>(14 + t)] = TrackGroups[static_cast<size_t>(t)];
  D::SndGroup[18] = "PROGRAM NAME";
}

}  // namespace

void LoadLabels() {
  LoadCCLabels();
  LoadAssign();
  LoadDescriptions();
}

void LoadCCLabels() {
  // Each controller first gets a generic label; 5 becomes "CC# 05" and 100 becomes "CC# 100". The
  // next loop then renames the listed numbers.
  for (int n = 0; n < 128; ++n) D::CCCol[static_cast<size_t>(n)] = "CC# " + padded(n, 2);
  for (const auto& c : NamedControllers) D::CCCol[static_cast<size_t>(c.number)] = c.name;
}

void LoadAssign() { setTrackGroups(); }

void LoadDescriptions() {
  constexpr std::array<const char*, 12> groups = {
      "OSC 1-2", "FILTER ENVELOPE", "VCA ENVELOPE", "LFO 1",        "LFO 2",      "LFO 3",
      "LFO 4",   "ENVELOPE 3",      "MODULATION",   "MOD CONTROLS", "CLOCK/TEMPO", "SEQUENCE MOD"};
  for (size_t g = 0; g < groups.size(); ++g) D::SndGroup[g] = groups[g];
  D::SndGroup[13] = "PUSH BUTTON";
  for (size_t i = 109; i <= 119; ++i) D::SndLab[i] = "  Reserved";
  // Track t, step s lands at 120 + 16t + s - 1. Track 1 step 1 is 120 and track 4 step 16 is 183,
  // which is exactly the sequencer step range.
  for (int t = 0; t < 4; ++t)
    for (int s = 1; s <= 16; ++s)
      D::SndLab[static_cast<size_t>(120 + 16 * t + s - 1)] = TrackSteps[static_cast<size_t>(t)] + std::to_string(s);
  setTrackGroups();
  for (int k = 1; k <= 16; ++k) D::SndLab[static_cast<size_t>(183 + k)] = "Name Character " + std::to_string(k);
  LoadMinsMaxs();
}

void LoadMinsMaxs() {
  D::sp_max[118] = 127;
  D::sp_max[119] = 2;
  // The steps of track 1 (120..135) reach 127, while tracks 2..4 (136..183) stop at 126.
  for (size_t i = 120; i <= 135; ++i) D::sp_max[i] = 127;
  for (size_t i = 136; i <= 183; ++i) D::sp_max[i] = 126;
  // name characters take the printable codes 32..127
  for (size_t i = 184; i <= 299; ++i) {
    D::sp_max[i] = 127;
    D::sp_min[i] = 32;
  }
  // the Desktop tempo's floor until the panel publishes the model's own ranges
  D::sp_min[95] = 30;
  LoadMainDescriptions();
}

void LoadMainDescriptions() {
  auto& rows = D::MAIN_DESC;
  rows.assign(21, {});
  // Rows 0 and 16 show the values 0..127 as "001".."128".
  for (int c = 0; c <= 127; ++c) rows[0][static_cast<size_t>(c)] = rows[16][static_cast<size_t>(c)] = padded(c + 1, 3);
  for (int c = 0; c <= 100; ++c) rows[2][static_cast<size_t>(c)] = std::to_string(c);
  // Row 3 centres on 36: value 0 shows "-36" and value 72 shows "36".
  for (int c = 0; c <= 72; ++c) rows[3][static_cast<size_t>(c)] = std::to_string(c - 36);
  for (int c = 20; c <= 250; ++c) rows[4][static_cast<size_t>(c)] = std::to_string(c) + " BPM";
  // Row 10 goes in 3 dB steps: value 8 shows "24 dB".
  for (int c = 0; c <= 8; ++c) rows[10][static_cast<size_t>(c)] = std::to_string(3 * c) + " dB";
  for (int c = 0; c <= 100; ++c) rows[11][static_cast<size_t>(c)] = std::to_string(c - 50);
  rows[14][0] = "ALL CHN";
  for (int c = 1; c <= 16; ++c) rows[14][static_cast<size_t>(c)] = std::to_string(c) + " Chn.";
}

}  // namespace Declarations
