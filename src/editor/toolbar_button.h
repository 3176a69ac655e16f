#pragma once

#include "controls/qel_but.h"

// A command button of the editor's toolbar: reports itself as the sender.
class ToolbarButton : public QelBut {
  Q_OBJECT
 public:
  using QelBut::QelBut;

  // Whether the command being handed over now comes from a toolbar button's
  // release; taken once, so whatever the command opens and does is no
  // toolbar click.
  static bool takeRelease();

 protected:
  void mouseReleaseEvent(QMouseEvent* e) override;
};
