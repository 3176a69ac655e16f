/*
 * The Keyboard model's settings window. It holds the layout table, a "Get" button that requests
 * the globals for the current bank and program, and the routing of parameter and channel changes.
 * It also asks for confirmation before Local Control is unticked. A question function installed by
 * tests answers that confirmation, and without one a modal Ok/Cancel box asks. The ProgramState
 * registration clears the question function again.
 */
#include "globals/glb_kb.h"

#include <QCheckBox>
#include <QMessageBox>
#include <QPushButton>

#include "core/state/module_new.h"
#include "core/state/program_module.h"
#include "core/state/program_state.h"
#include "globals/pglobals_module.h"
#include "midi/ziz_midi_module.h"

namespace {

// Two columns of rows; "Get" and "OK" side by side at the bottom right.
constexpr GlobalSettingsWindow::Placement Layout[] = {
  //idx label x   y  control x  width
  {  0,      15,  16,     140,   110},
  {  1,      15,  46,     140,   110},
  {  2,      15,  80,     140,   145},
  {  3,      15, 110,     140,   145},
  {  4,      15, 140,     140,   145},
  {  5,      15, 170,     140,   145},
  {  6,      15, 202,     140,   145},
  {  7,      15, 228,     140,   145},
  {  8,      15, 258,     140,   145},
  {  9,      15, 288,     140,   145},
  { 10,      15, 320,     140,   145},
  { 11,      15, 350,     140,   145},
  { 12,     305,  16,     425,   140},
  { 13,     305,  46,     425,   140},
  { 14,     305,  80,     425,   140},
  { 15,     305, 112,     425,   140},
  { 16,     305, 140,     425,   140},
  { 17,     305, 170,     425,   140},
  { 20,     305, 202,     425,   100},
};

// The box runs modally; allowUntick takes any answer but OK as a refusal.
QMessageBox::StandardButton askInBox(const QString& text, QWidget* parent) {
  QMessageBox box(QMessageBox::NoIcon, QString(), text, QMessageBox::Ok | QMessageBox::Cancel, parent);
  return static_cast<QMessageBox::StandardButton>(box.exec());
}

ProgramState::Registration questionReset{[] { GlbKB::question() = nullptr; }};

}  // namespace

// "Get" sits left of OK at the same height and takes OK's font.
GlbKB::GlbKB() : GlobalSettingsWindow(ModuleNew::KeyboardModel, QSize(583, 396), Layout, QRect(485, 356, 80, 24)) {
  PushButton2 = new QPushButton("Get", this);
  PushButton2->setGeometry(395, 356, 80, 24);
  PushButton2->setFont(PushButton1->font());
  PushButton2->setToolTip("Request Global Settings");
  connect(PushButton2, &QPushButton::clicked, this, [this] { PushButton2_Action(); });
}

GlbKB* GlbKB::instance() { return sharedInstance<GlbKB>(); }
GlbKB* GlbKB::current() { return qobject_cast<GlbKB*>(openWindow()); }

std::function<bool(const QString&)>& GlbKB::question() {
  static std::function<bool(const QString&)> ask;
  return ask;
}

void GlbKB::PushButton2_Action() {
  // The same global dump request the window sends on every activation.
  ZIZ_MIDI_Module::Dump_Reqest(ZIZ_MIDI_Module::CmdGlobalRequest, Program_Module::Cur_SBn, Program_Module::Cur_SPr);
}

void GlbKB::localChange(int index, int value) { PGlobals_Module::MAIN_ParameterKB(index, value); }
void GlbKB::channelChange(int value) { PGlobals_Module::SetMidiChan(value); }
void GlbKB::displayStore() { PGlobals_Module::Display_MainKB(); }

bool GlbKB::allowUntick(int index) {
  // Only Local Control asks first; every other untick goes straight through.
  if (index != GlobalParams::LocalControlIndex) return true;
  const QString text =
      "If " + qSk(index)->text() + " is set to OFF - the editor will not communicate with the Doruz!";
  // The warning quotes the check box's own caption.
  if (question()) return question()(text);
  return askInBox(text, this) == QMessageBox::Ok;
}
