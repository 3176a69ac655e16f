#pragma once

// Windows are built apart and reach each other through hooks their owners
// leave empty; this fills the ones that join two windows. Call once, after
// every window folder's own wiring.
namespace WindowLinks {

void install();

}  // namespace WindowLinks
