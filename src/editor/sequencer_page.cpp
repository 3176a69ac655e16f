/*
 * The plain Sequencer page stores its scale, paints a flat ground, and holds the factory that a
 * sequencer fills in.
 */
#include "editor/sequencer_page.h"

#include "controls/canvas.h"

void SequencerPage::setBounds(int left, int top, int width, int height) { setGeometry(left, top, width, height); }

void SequencerPage::ScaleMe(float factor) {
  // An unchanged factor skips invalidating the panel and repainting.
  if (factor == ScaleWN) return;
  ScaleWN = factor;
  invalidatePanel();
  update();
}

void SequencerPage::Event_Paint(Canvas& g) { g.fillRect(rect(), rgb(0x363A3F)); }

SequencerPageFactory& sequencerPageFactory() {
  static SequencerPageFactory factory;
  return factory;
}
