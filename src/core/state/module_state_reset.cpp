/*
 * Registers one reset function during static initialisation. It returns the core modules' state to
 * its start values whenever ProgramState::resetAll runs.
 */
#include "core/state/declaration_module.h"
#include "core/state/declarations.h"
#include "core/state/key_piano_module.h"
#include "core/state/module_new.h"
#include "core/state/prog_lib_module.h"
#include "core/state/program_module.h"
#include "core/state/program_state.h"
#include "core/state/seq_module.h"

// Start values of the core modules' state.
namespace {

// Containers are reassigned to their declared sizes rather than emptied, so fixed indexes such as
// drag_prg[10000] or TopKids[20000] stay valid after a reset.
void resetDeclarationModule() {
  namespace D = Declaration_Module;
  D::EVL_EDIT.reset();
  // Bank slots become null, but all four rows of 128 remain.
  for (auto& row : D::EVL_PROG) row.fill(nullptr);
  D::sp_min.fill(0);
  D::sp_max.fill(0);
  D::SndLab.fill("");
  D::SndGroup.fill("");
  D::CCCol.fill("");
  D::MAIN_DESC.assign(21, {});
  D::MIDIOutXBuffer.clear();
  D::COPY_PRG.assign(10001, nullptr);
  D::COPY_PROG_COUNT = 0;
  D::COPY_Layer.clear();
  D::drag_prg.assign(10001, nullptr);
  D::MW_Kid.assign(128, nullptr);
  D::TopKids.assign(20001, nullptr);
  D::TopKidsCount = 0;
  D::TransPar.fill(0);
  D::CubasePatchFileName.clear();
  D::CakePatchFileName.clear();
  D::GrMode = 0;
  D::LRES = false;
  D::LIVEEDIT = false;
  D::MenuBankNo = D::MenuProgNo = 0;
  D::BULL = false;
  D::OKSelect = 0;
  D::TimeIntRP = D::TimeIntTP = 0;
  D::win_PRX = D::Win_Lib = D::Win_split = D::SeqFun_Win = D::Win_Main = 0;
  D::Win_GENE = D::Win_Open_SN = 0;
  D::BaseMenu.reset();
}

void resetDeclarations() {
  namespace D = Declarations;
  D::MACX = false;
  D::NL.clear();
  D::QHEAD.clear();
  D::App_App_Path.clear();
  // GONOT is set to false directly; a GonotGuard still in scope writes back its saved value when
  // it ends.
  D::GONOT = false;
  D::XP_ON = false;
  D::Debugon = false;
  D::KeyListSeq.fill("");
  D::sss.fill("");
}

// The Registration sits at namespace scope, so its constructor adds this function to the list when
// this file's globals are initialised.
ProgramState::Registration coreModules{[] {
  resetDeclarationModule();
  resetDeclarations();
  // Model 0 is neither 37 nor 39, so isDesktop, isKeyboard and rowsFor all report no model until
  // one is chosen.
  ModuleNew::DORUZ_MODEL = 0;
  PROG_Lib_Module::CatLabel.fill("");
  for (auto& category : PROG_Lib_Module::LIB_PRG) category.clear();
  PROG_Lib_Module::Cur_Cat = PROG_Lib_Module::Cur_InBank = PROG_Lib_Module::Cur_InLib = 0;
  PROG_Lib_Module::DragPosition = 0;
  Program_Module::Cur_SBn = Program_Module::Cur_SPr = 0;
  Program_Module::E_FIX = false;
  Program_Module::Receive_ON = false;
  Program_Module::SeqEdit_Win = false;
  Program_Module::drag_prg_count = 0;
  Key_Piano_Module::MIDI_CH = 0;
  Key_Piano_Module::MIDIVolume = 0;
  Key_Piano_Module::octave = 0;
  Key_Piano_Module::VPiano_Win = 0;
  Key_Piano_Module::notes.clear();
  Seq_Module::SeqFunSeq = Seq_Module::SeqFunFrom = Seq_Module::SeqFunTo = 0;
  Seq_Module::SeqFunUndo.reset();
  // SEQ_COL becomes absent, not empty: count gives 0 and the next append creates a new list.
  Seq_Module::SEQ_COL.reset();
}};

}  // namespace
