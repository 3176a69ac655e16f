#include "globals/glb_dk.h"

#include "core/state/module_new.h"
#include "globals/pglobals_module.h"

namespace {

// Master Transpose and Fine Tune across the top; below them two columns;
// the hidden rows at the bottom.
constexpr GlobalSettingsWindow::Placement Layout[] = {
  //idx label x   y  control x  width
  {  0,      20,  16,     150,   330},
  {  1,      20,  46,     150,   330},
  {  2,      20,  92,     140,   140},
  {  3,      20, 124,     140,   140},
  {  7,      20, 160,     140,   140},
  {  6,      20, 188,     140,   140},
  {  4,     300,  92,     425,   120},
  {  5,     300, 124,     425,   120},
  {  8,     300, 156,     425,   120},
  {  9,     300, 188,     425,   120},
  { 21,      20, 222,     140,   140},
  { 20,     300, 222,     425,    80},
  { 14,     300, 250,     425,   120},
};

}  // namespace

GlbDK::GlbDK()
    : GlobalSettingsWindow(ModuleNew::DesktopModel, QSize(562, 290), Layout, QRect(462, 254, 80, 24)) {}

GlbDK* GlbDK::instance() { return sharedInstance<GlbDK>(); }
GlbDK* GlbDK::current() { return qobject_cast<GlbDK*>(openWindow()); }

void GlbDK::localChange(int index, int value) { PGlobals_Module::MAIN_ParameterDK(index, value); }
void GlbDK::displayStore() { PGlobals_Module::Display_MainDK(); }
