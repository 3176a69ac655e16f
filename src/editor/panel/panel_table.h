#pragma once

#include <array>
#include <span>

// Where each control of the program panel sits, per model. Only geometry
// lives here: caption, range, kinds and NRPN of a position come from the
// model's layout table (ProgramLayout), so the panel and the rest of the
// program can never disagree about a parameter. A position without a row
// (a placeholder of the layout) stays unconfigured on the panel.
namespace PanelTable {

struct PanelPlace {
  int index;     // program data position = ParV element
  int left;      // design coordinates of the 1150 x 670 panel at scale 1
  int top;       // as given to QelVirCont::InitializeMe (it draws 16 higher)
  int width;
  int height;
  int labWidth;  // kept by the control, read by nothing
};

// The places of the Doruz Desktop's and the Doruz Keyboard's controls, in the
// order they are applied; empty for any other model.
std::span<const PanelPlace> placesFor(int model);

// The program bytes (attack, decay, sustain, release) drawn by the three
// envelope graphs Env0 (filter), Env1 (amplifier) and Env2 (envelope 3).
using EnvelopeBytes = std::array<std::array<int, 4>, 3>;
EnvelopeBytes envelopeBytesFor(int model);

// The panel's design size.
inline constexpr int DesignWidth = 1150;
inline constexpr int DesignHeight = 670;

}  // namespace PanelTable
