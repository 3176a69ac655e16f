#include "app/window_links.h"

#include "banks/menus.h"
#include "banks/prx.h"
#include "base/trans_win.h"
#include "librarian/library_display.h"
#include "piano/v_piano.h"
#include "sequencer/seq_ae.h"
#include "sequencer/sequencer_links.h"
#include "shell/intr.h"
#include "shell/split_w.h"
#include "tools/tools_links.h"

namespace WindowLinks {

void install() {
  VPiano::transparencyPopup() = &TransWin::open;
  PRX::transparencyOpener() = &TransWin::open;
  ToolsLinks::hooks().Libra_AddCurrent = PROG_Lib_Module::Libra_AddCurrent;
  // The start window makes the hidden category-menu window early.
  Intr::createMenus() = [] { Menus::shared(); };

  // A step's caption opens the note picker, and the picked key comes back as
  // the step's value.
  SequencerLinks::showStepNotePicker = [](int parameter) { SplitW::shared()->ShowMe(parameter); };
  SplitW::hooks().setSequencerStep = [](int step, int value) {
    if (SeqAE* panel = SequencerLinks::mainPanel()) panel->Seq_SetValue(step, value, true);
  };
}

}  // namespace WindowLinks
