#pragma once

// Start-up loaders of the label, group, range, controller-name and
// global-value tables of Declaration_Module. They write only the entries that
// are the same for both models; the program panel completes positions 0..110
// and group 12 from the model's layout (ProgramLayout::publishLabels).
// Running them again gives the same tables.
namespace Declarations {

// LoadCCLabels, LoadAssign, then LoadDescriptions (which runs LoadMinsMaxs,
// which runs LoadMainDescriptions).
void LoadLabels();
void LoadCCLabels();
void LoadAssign();
void LoadDescriptions();
void LoadMinsMaxs();
void LoadMainDescriptions();

}  // namespace Declarations
