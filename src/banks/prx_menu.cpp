/*
 * Connects the program banks window's menu bar to its handlers through one table that pairs each
 * item name with a PRX member and a predicate deciding whether the item is enabled.
 * AddMenuHandlers binds the table to the bar, updateMenuEnabling re-runs the predicates, and
 * runMenuItem finds a handler by name. Most handlers forward to the editor action runner, the
 * pop-up module, the file and bank-transfer hooks or the program module, and every handler returns
 * false. When a file or transfer hook is not installed, its items do nothing.
 */
#include <QAction>
#include <QMenu>
#include <array>
#include <functional>
#include <string_view>

#include "banks/bank_transfer_links.h"
#include "banks/file_links.h"
#include "banks/menu_prog.h"
#include "banks/menu_ready.h"
#include "banks/mod_pop.h"
#include "banks/patch_view.h"
#include "banks/program_grids.h"
#include "banks/prx.h"
#include "banks/writesnd.h"
#include "base/menu_bar/menu_bindings.h"
#include "core/files/data_framing.h"
#include "core/state/declaration_module.h"
#include "core/state/module_new.h"
#include "core/state/program_module.h"
#include "core/sysex/ziz_midi_module.h"
#include "editor/editor_actions.h"
#include "editor/model_change.h"

using EditorActions::Action;
namespace D = Declaration_Module;

namespace {

using namespace MenuReady;

// These are enable predicates for the table. Copy, paste, rename and edit each use the pop-up
// module's check for the matching action. Write depends on whether the write window can open.
bool canCopy() { return ModPop::canAct(ModPop::CopyBankProgram); }
bool canPaste() { return ModPop::canAct(ModPop::PasteIntoBank); }
bool canRename() { return ModPop::canAct(ModPop::RenameBankProgram); }
bool canEdit() { return ModPop::canAct(ModPop::EditCurrentProgram); }
bool canWrite() { return writesnd::canOpen(); }

// Item name -> handler, in the order the window binds them. FileQuit has no
// item: it hides the window when some later bar carries it.
constexpr std::array<MenuBinding<PRX>, 46> Bindings{{
    {"AppleAbout", &PRX::_AppleAbout_Action, action<Action::About>},
    {"FileDoruzOSUpdate", &PRX::_FileDoruzOSUpdate_Action, action<Action::OsUpdate>},
    {"FileLoadAllDoruzData", &PRX::_FileLoadAllDoruzData_Action, canLoadFile},
    {"FileSaveAllDoruzData", &PRX::_FileSaveAllDoruzData_Action, canSaveFile},
    {"FileProgramPhantomBanks", &PRX::_FileProgramPhantomBanks_Action, action<Action::BankManager>},
    {"FilePhantomBanks", &PRX::_FilePhantomBanks_Action, action<Action::PhantomBanks>},
    {"FilePatchView", &PRX::_FilePatchView_Action, always},
    {"ReceiveBankProgramBankA", &PRX::_ReceiveBankProgramBankA_Action, canReceive},
    {"ReceiveBankProgramBankB", &PRX::_ReceiveBankProgramBankB_Action, canReceive},
    {"ReceiveBankAllProgramBanks", &PRX::_ReceiveBankAllProgramBanks_Action, canReceive},
    {"TransmitBankProgramBankA", &PRX::_TransmitBankProgramBankA_Action, canTransmit},
    {"TransmitBankProgramBankB", &PRX::_TransmitBankProgramBankB_Action, canTransmit},
    {"TransmitBankAllProgramBanks", &PRX::_TransmitBankAllProgramBanks_Action, canTransmit},
    {"SaveProgramBankProgramBankA", &PRX::_SaveProgramBankProgramBankA_Action, canSaveFile},
    {"SaveProgramBankProgramBankB", &PRX::_SaveProgramBankProgramBankB_Action, canSaveFile},
    {"OptionsVPiano", &PRX::_OptionsVPiano_Action, action<Action::Piano>},
    {"InitializeProgramBankA", &PRX::_InitializeProgramBankA_Action, always},
    {"InitializeProgramBankB", &PRX::_InitializeProgramBankB_Action, always},
    {"ProgramEditProgram", &PRX::_ProgramEditProgram_Action, canEdit},
    {"mueTransmitALL", &PRX::_mueTransmitALL_Action, canTransmit},
    {"LoadProgramBankToProgramBankA", &PRX::_LoadProgramBankToProgramBankA_Action, canLoadFile},
    {"LoadProgramBankToProgramBankB", &PRX::_LoadProgramBankToProgramBankB_Action, canLoadFile},
    {"meuCopyP", &PRX::_meuCopyP_Action, canCopy},
    {"mueMainSet", &PRX::_mueMainSet_Action, globalReady},
    {"meuPasteP", &PRX::_meuPasteP_Action, canPaste},
    {"OptionsProgramGenetics", &PRX::_OptionsProgramGenetics_Action, action<Action::Genetics>},
    {"ProgramLoadSingleProgram", &PRX::_ProgramLoadSingleProgram_Action, action<Action::LoadProgram>},
    {"ProgramSaveSingleProgram", &PRX::_ProgramSaveSingleProgram_Action, action<Action::SaveProgram>},
    {"SnapShotAddSnapshot", &PRX::_SnapShotAddSnapshot_Action, action<Action::AddSnapshot>},
    {"SnapShotViewSnapShots", &PRX::_SnapShotViewSnapShots_Action, action<Action::Snapshots>},
    {"HelpVadovezMacHelp", &PRX::_HelpVadovezMacHelp_Action, action<Action::HelpOnLine>},
    {"meuMIDISet", &PRX::_meuMIDISet_Action, action<Action::MidiSetup>},
    {"meuReceiveALL", &PRX::_meuReceiveALL_Action, canReceive},
    {"LoadFactoryPresetsVadovez08", &PRX::_LoadFactoryPresetsVadovez08_Action, always},
    {"OptionsMorpher", &PRX::_OptionsMorpher_Action, action<Action::Morpher>},
    {"ProgramWriteProgram", &PRX::_ProgramWriteProgram_Action, canWrite},
    {"meuRenP", &PRX::_meuRenP_Action, canRename},
    {"ReceiveBankProgramBankC", &PRX::_ReceiveBankProgramBankC_Action, canReceive},
    {"InitializeProgramBankC", &PRX::_InitializeProgramBankC_Action, always},
    {"TransmitBankProgramBankC", &PRX::_TransmitBankProgramBankC_Action, canTransmit},
    {"LoadProgramBankToProgramBankC", &PRX::_LoadProgramBankToProgramBankC_Action, canLoadFile},
    {"SaveProgramBankProgramBankC", &PRX::_SaveProgramBankProgramBankC_Action, canSaveFile},
    {"FileClose", &PRX::_FileClose_Action, always},
    {"FileQuit", &PRX::_FileQuit_Action, always},
    {"ModelDoruzDesktop", &PRX::_ModelDoruzDesktop_Action, always},
    {"ModelDoruzKeyboard", &PRX::_ModelDoruzKeyboard_Action, always},
}};

// Starts a bank receive of the given kind through the transfer hooks. With no hook installed the
// call does nothing, so the item fails quietly.
void receive(int kind) {
  if (auto& start = BankTransferLinks::hooks().startBankReceive) start(kind);
}

// Works like receive, but transmits. The handlers pass 1, 2 and 3 for the single banks and 7 for
// the all-banks items.
void transmit(int kind) {
  if (auto& start = BankTransferLinks::hooks().startBankTransmit) start(kind);
}

// Asks the file hook to load with type 8, an empty name and the bank index, from 0 to 2.
void loadBank(int bank) {
  if (auto& load = FileLinks::hooks().F_LOAD) load(8, "", bank);
}

// Saves through the file hook with a name built from the bank index: 0 gives "Bank A" and 2 gives
// "Bank C".
void saveBank(int bank) {
  if (auto& save = FileLinks::hooks().F_SAVE) save(8, std::string("Bank ") + static_cast<char>('A' + bank), bank, {});
}

void runAction(Action a) { EditorActions::run(a); }

}  // namespace

// bar_ is read when this is called, so the bar must already be built.
void PRX::AddMenuHandlers() { MenuBindings::bind(bar_, this, Bindings); }

// Uses the same table to run a handler by name, which is how FileQuit is reached without a bar
// item of its own.
bool PRX::runMenuItem(const QString& name) { return runMenuBinding(Bindings, this, name); }

// Re-evaluates each entry's predicate against the bar. Call it again after the state those
// predicates read has changed.
void PRX::updateMenuEnabling() { MenuBindings::enable(bar_, Bindings); }

// The comma operator runs the action and then yields false; the handlers below return false the
// same way.
bool PRX::_AppleAbout_Action() { return runAction(Action::About), false; }
bool PRX::_FileDoruzOSUpdate_Action() { return runAction(Action::OsUpdate), false; }
bool PRX::_FileLoadAllDoruzData_Action() {
  // Uses file type 6 and bank 0, where the per-bank loads use type 8 and the bank index.
  if (auto& load = FileLinks::hooks().F_LOAD) load(6, "", 0);
  return false;
}
bool PRX::_FileSaveAllDoruzData_Action() {
  if (auto& save = FileLinks::hooks().F_SAVE) save(6, "", 0, {});
  return false;
}
// Opens another window through the pop-up module by number. The genetics, morpher and snapshot
// items use the same call with other numbers.
bool PRX::_FileProgramPhantomBanks_Action() { return ModPop::AccessPRO(501), false; }
bool PRX::_FilePhantomBanks_Action() { return ModPop::AccessPRO(508), false; }
bool PRX::_FilePatchView_Action() { return PatchView::shared()->show(), false; }
bool PRX::_ReceiveBankProgramBankA_Action() { return receive(1), false; }
bool PRX::_ReceiveBankProgramBankB_Action() { return receive(2), false; }
bool PRX::_ReceiveBankProgramBankC_Action() { return receive(3), false; }
// This item and meuReceiveALL start the same receive, of kind 7, as do the two transmit-all items
// with transmit.
bool PRX::_ReceiveBankAllProgramBanks_Action() { return receive(7), false; }
bool PRX::_meuReceiveALL_Action() { return receive(7), false; }
bool PRX::_TransmitBankProgramBankA_Action() { return transmit(1), false; }
bool PRX::_TransmitBankProgramBankB_Action() { return transmit(2), false; }
bool PRX::_TransmitBankProgramBankC_Action() { return transmit(3), false; }
bool PRX::_TransmitBankAllProgramBanks_Action() { return transmit(7), false; }
bool PRX::_mueTransmitALL_Action() { return transmit(7), false; }
bool PRX::_SaveProgramBankProgramBankA_Action() { return saveBank(0), false; }
bool PRX::_SaveProgramBankProgramBankB_Action() { return saveBank(1), false; }
bool PRX::_SaveProgramBankProgramBankC_Action() { return saveBank(2), false; }
bool PRX::_LoadProgramBankToProgramBankA_Action() { return loadBank(0), false; }
bool PRX::_LoadProgramBankToProgramBankB_Action() { return loadBank(1), false; }
bool PRX::_LoadProgramBankToProgramBankC_Action() { return loadBank(2), false; }
// Initialises bank 0 through the program module with its flag set to true; banks B and C pass 1
// and 2.
bool PRX::_InitializeProgramBankA_Action() { return Program_Module::initial_PRG_bank(0, true), false; }
bool PRX::_InitializeProgramBankB_Action() { return Program_Module::initial_PRG_bank(1, true), false; }
bool PRX::_InitializeProgramBankC_Action() { return Program_Module::initial_PRG_bank(2, true), false; }
// Opens the editor named "Piano" from the pop-up module's editor list, as mueMainSet does for
// "Global".
bool PRX::_OptionsVPiano_Action() { return ModPop::EditorsListMenu("Piano"), false; }
bool PRX::_OptionsProgramGenetics_Action() { return ModPop::AccessPRO(503), false; }
bool PRX::_OptionsMorpher_Action() { return ModPop::AccessPRO(505), false; }
bool PRX::_ProgramEditProgram_Action() {
  // Opens the program list menu for the edit action at the current bank and program, Cur_SBn and
  // Cur_SPr. Copy, paste and rename make the same call with their own action.
  ModPop::ProgramListMenu(ModPop::EditCurrentProgram, Program_Module::Cur_SBn, Program_Module::Cur_SPr);
  return false;
}
bool PRX::_ProgramWriteProgram_Action() { return writesnd::shared()->show(), false; }
bool PRX::_ProgramLoadSingleProgram_Action() { return runAction(Action::LoadProgram), false; }
bool PRX::_ProgramSaveSingleProgram_Action() { return runAction(Action::SaveProgram), false; }
bool PRX::_meuCopyP_Action() {
  // The copy count is set back to zero each time the copy menu opens.
  D::COPY_PROG_COUNT = 0;
  ModPop::ProgramListMenu(ModPop::CopyBankProgram, Program_Module::Cur_SBn, Program_Module::Cur_SPr);
  return false;
}
bool PRX::_meuPasteP_Action() {
  ModPop::ProgramListMenu(ModPop::PasteIntoBank, Program_Module::Cur_SBn, Program_Module::Cur_SPr);
  return false;
}
bool PRX::_meuRenP_Action() {
  ModPop::ProgramListMenu(ModPop::RenameBankProgram, Program_Module::Cur_SBn, Program_Module::Cur_SPr);
  return false;
}
bool PRX::_mueMainSet_Action() { return ModPop::EditorsListMenu("Global"), false; }
bool PRX::_meuMIDISet_Action() { return runAction(Action::MidiSetup), false; }
bool PRX::_SnapShotAddSnapshot_Action() { return ModPop::AccessPRO(800), false; }
bool PRX::_SnapShotViewSnapShots_Action() { return ModPop::AccessPRO(506), false; }
bool PRX::_HelpVadovezMacHelp_Action() { return runAction(Action::HelpOnLine), false; }
bool PRX::_LoadFactoryPresetsVadovez08_Action() {
  // Loads with an empty argument. The loop then calls BankList for all 3 × 128 = 384 slots, the
  // same rows refillGrids rebuilds.
  ZIZ_FileL_Module::PreLoad_App({});
  // every row follows, also when no refresh is wired to the loader
  for (int b = 0; b < 3; ++b)
    for (int s = 0; s < 128; ++s) Program_Module::BankList(b, s);
  return false;
}
// close() destroys this window, while FileQuit only hides it, so a later shared() returns the
// hidden window rather than a new one.
bool PRX::_FileClose_Action() { return close(), false; }
bool PRX::_FileQuit_Action() { return hide(), false; }
// Switches the instrument model through ModuleNew; the keyboard item does the same with the other
// model.
bool PRX::_ModelDoruzDesktop_Action() { return ModuleNew::ChangeModel(ModuleNew::DesktopModel), false; }
bool PRX::_ModelDoruzKeyboard_Action() { return ModuleNew::ChangeModel(ModuleNew::KeyboardModel), false; }
