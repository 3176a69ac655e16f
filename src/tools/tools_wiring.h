#pragma once

// Makes the editor's "Genetics" and "Morpher" commands (toolbar, menus,
// feature codes 503 and 505) open the sound-design windows. Start-up calls
// it once; tests after a reset.
namespace ToolsWiring {

void install();

// Bring the shared window to the front, creating it on first use.
void showGenetics();
void showMorpher();

}  // namespace ToolsWiring
