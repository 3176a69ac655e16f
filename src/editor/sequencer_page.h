#pragma once

#include <functional>

#include "controls/painted_panel.h"

// The editor window's Sequencer page (EditX.SQ): what the page switch and the
// display scaling need of the sequencer panel. Until the sequencer panel is
// installed through sequencerPageFactory() the page is empty: the window then
// shows the program panel's thumbnail on a plain page.
class SequencerPage : public PaintedPanel {
  Q_OBJECT
 public:
  using PaintedPanel::PaintedPanel;

  // The scale of the page's contents; 1.0 when the page opens.
  float ScaleWN = 1.0f;

  // Left, top, width and height, each set unconditionally.
  virtual void setBounds(int left, int top, int width, int height);
  // Rescales the contents; returns at once for the scale it already has.
  virtual void ScaleMe(float factor);
  // Clears the step selection and hides the sequencer functions window.
  virtual void CloseMe() {}
  // Whether the page has step draw modes to choose from.
  virtual bool hasDrawModes() const { return false; }
  // Pops up the "Sliders"/"Pen" menu at a screen point.
  virtual void SelectPenMode(int x, int y) {
    (void)x;
    (void)y;
  }

  // The plain page: the panel colour, so the thumbnail stands on a quiet ground.
  void Event_Paint(Canvas& g) override;
};

// Builds the Sequencer page for a new editor window; the sequencer installs
// its panel here. Empty: the plain page.
using SequencerPageFactory = std::function<SequencerPage*(QWidget* parent)>;
SequencerPageFactory& sequencerPageFactory();
