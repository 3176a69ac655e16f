#include "editor/sequencer_page.h"

#include <QPainter>

#include "controls/canvas.h"

void SequencerPage::setBounds(int left, int top, int width, int height) { setGeometry(left, top, width, height); }

void SequencerPage::ScaleMe(float factor) {
  if (factor == ScaleWN) return;
  ScaleWN = factor;
  update();
}

void SequencerPage::paintEvent(QPaintEvent*) {
  // the plain page: the panel colour, so the thumbnail stands on a quiet ground
  QPainter p(this);
  p.fillRect(rect(), rgb(0x363A3F));
}

SequencerPageFactory& sequencerPageFactory() {
  static SequencerPageFactory factory;
  return factory;
}
