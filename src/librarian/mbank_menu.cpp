// The bank manager's menu handlers, bound to the items of its bar by name.

#include <QLineEdit>
#include <array>

#include "banks/bank_grid.h"
#include "banks/bank_transfer_links.h"
#include "banks/file_links.h"
#include "banks/menu_ready.h"
#include "banks/mod_pop.h"
#include "banks/program_grids.h"
#include "base/menu_bar/menu_bindings.h"
#include "base/mesq.h"
#include "base/problem_report.h"
#include "core/banks/bank_texts.h"
#include "core/files/data_framing.h"
#include "core/library/library_store.h"
#include "core/state/declaration_module.h"
#include "core/state/module_new.h"
#include "core/state/program_module.h"
#include "editor/editor_actions.h"
#include "librarian/library_display.h"
#include "librarian/mbank.h"
#include "librarian/menu_bank.h"
#include "midi/program_send.h"

using EditorActions::Action;
namespace D = Declaration_Module;
namespace L = PROG_Lib_Module;

namespace {

using namespace MenuReady;

// Item name -> handler, in the order the window binds them.
constexpr std::array<MenuBinding<MBANK>, 37> Bindings{{
    {"mnuLUD", &MBANK::_mnuLUD_Action, canLoadFile},
    {"mnuSUD", &MBANK::_mnuSUD_Action, canSaveFile},
    {"mnuLFUB", &MBANK::_mnuLFUB_Action, always},
    {"mnuPaste", &MBANK::_mnuPaste_Action, always},
    {"mnuLPaste", &MBANK::_mnuLPaste_Action, always},
    {"mnuLibSave", &MBANK::_mnuLibSave_Action, canSaveFile},
    {"mnuLibLoad", &MBANK::_mnuLibLoad_Action, canLoadFile},
    {"mnuNEWL", &MBANK::_mnuNEWL_Action, always},
    {"mnuRC", &MBANK::_mnuRC_Action, canReceive},
    {"mnuLCopy", &MBANK::_mnuLCopy_Action, always},
    {"mnuLDel", &MBANK::_mnuLDel_Action, always},
    {"mnuLCut", &MBANK::_mnuLCut_Action, always},
    {"mnuTR", &MBANK::_mnuTR_Action, canTransmit},
    {"mnuRenCat", &MBANK::_mnuRenCat_Action, always},
    {"mnuCopy", &MBANK::_mnuCopy_Action, always},
    {"mnuLRen", &MBANK::_mnuLRen_Action, always},
    {"mnuIni", &MBANK::_mnuIni_Action, always},
    {"mnuRen", &MBANK::_mnuRen_Action, always},
    {"mnuAFT", &MBANK::_mnuAFT_Action, always},
    {"FileAbout", &MBANK::_FileAbout_Action, action<Action::About>},
    {"BankNewBank", &MBANK::_BankNewBank_Action, always},
    {"OptionsGenetics", &MBANK::_OptionsGenetics_Action, action<Action::Genetics>},
    {"EditClearCategory", &MBANK::_EditClearCategory_Action, always},
    {"OptionsPiano", &MBANK::_OptionsPiano_Action, action<Action::Piano>},
    {"LoadFactoryPresetsVadovez08", &MBANK::_LoadFactoryPresetsVadovez08_Action, always},
    {"FileLoadAllVadovez08Data", &MBANK::_FileLoadAllVadovez08Data_Action, canLoadFile},
    {"FileSaveAllVadovez08Data", &MBANK::_FileSaveAllVadovez08Data_Action, canSaveFile},
    {"FileProgramBanks", &MBANK::_FileProgramBanks_Action, always},
    {"FilePhantomProgramBanks", &MBANK::_FilePhantomProgramBanks_Action, action<Action::PhantomBanks>},
    {"FileQuit", &MBANK::_FileQuit_Action, always},
    {"MIDIGlobalSettings", &MBANK::_MIDIGlobalSettings_Action, globalReady},
    {"MIDIMIDISetup", &MBANK::_MIDIMIDISetup_Action, action<Action::MidiSetup>},
    {"EditProgramFromLib", &MBANK::_EditProgramFromLib_Action, always},
    {"EditProgramFromBank", &MBANK::_EditProgramFromBank_Action, always},
    {"HelpVadovez08OSUpdate", &MBANK::_HelpVadovez08OSUpdate_Action, action<Action::OsUpdate>},
    {"HelpVadovezHelp", &MBANK::_HelpVadovezHelp_Action, action<Action::HelpOnLine>},
    {"LibrarianLoadSingleProgram", &MBANK::_LibrarianLoadSingleProgram_Action, canLoadFile},
}};

// The editor action runs, and false comes back through the comma operator, as every handler in
// this file returns.
bool runAction(Action a) { return EditorActions::run(a), false; }

}  // namespace

// Every Bindings entry is bound to the bar item of that name; its third field is the readiness
// check used for enabling.
void MBANK::AddMenuHandlers() { MenuBindings::bind(bar_, this, Bindings); }

// Dispatch by name uses the same table the bar was bound with.
bool MBANK::runMenuItem(const QString& name) { return runMenuBinding(Bindings, this, name); }

// Each item's enabling is re-evaluated with its check, for example canLoadFile or canTransmit.
void MBANK::updateMenuEnabling() { MenuBindings::enable(bar_, Bindings); }

// ---- File ----

bool MBANK::_FileLoadAllVadovez08Data_Action() {
  // The file hook is called only when it is set; its arguments are passed on as given.
  if (auto& load = FileLinks::hooks().F_LOAD) load(6, "", 0);
  return false;
}

bool MBANK::_FileSaveAllVadovez08Data_Action() {
  if (auto& save = FileLinks::hooks().F_SAVE) save(6, "", 0, {});
  return false;
}

bool MBANK::_LoadFactoryPresetsVadovez08_Action() {
  ZIZ_FileL_Module::PreLoad_App({});
  // After the presets load, every slot of every bank is redrawn: BankCount times SlotCount calls.
  for (int b = 0; b < BankTexts::BankCount; ++b)
    for (int s = 0; s < BankTexts::SlotCount; ++s) Program_Module::BankList(b, s);
  return false;
}

bool MBANK::_FileProgramBanks_Action() { return Window_Menus::MenuShowBank(), false; }
bool MBANK::_FilePhantomProgramBanks_Action() { return ModPop::AccessPRO(508), false; }
// close() goes through closeEvent, so this behaves like the window's close box.
bool MBANK::_FileQuit_Action() { return close(), false; }

// ---- Bank ----

bool MBANK::_mnuCopy_Action() { return CopyFromBank(), false; }
bool MBANK::_mnuPaste_Action() { return PasteToBank(), false; }

bool MBANK::_mnuRen_Action() {
  // Rename happens only when a bank row is selected.
  if (PrGrid->rowCount() > 0 && PrGrid->selectedRow() >= 0) RenameB();
  return false;
}

bool MBANK::_mnuIni_Action() { return initializeCurrentSlot(), false; }

bool MBANK::_EditProgramFromBank_Action() {
  // Nothing is sent to the editor while the category name field has the focus.
  if (NoGo) return false;
  // Only the shown bank is used, never whichever bank is current elsewhere; an empty slot does
  // nothing.
  if (const ProgramRef p = D::EVL_PROG[static_cast<size_t>(shownBank_)][static_cast<size_t>(currentSlot())])
    ProgramSend::Send_Edit_Program(*p, true);
  return false;
}

bool MBANK::_BankNewBank_Action() {
  QuestionBox::MOKBox(QStringLiteral("Would you like to save changes to the Doruz Bank?"));
  // The bank is reset and redrawn only if Bank_Warning returns true.
  if (!Bank_Warning()) return false;
  Program_Module::initial_PRG_bank(shownBank_, true);
  Bank_DisplayAll();
  return false;
}

bool MBANK::_mnuLUD_Action() {
  // The load goes into the shown bank, which is passed as the third argument.
  if (auto& load = FileLinks::hooks().F_LOAD) load(8, "", shownBank_);
  return false;
}

// This reuses the bank-side save button, PushB index 2.
bool MBANK::_mnuSUD_Action() { return PushB_Action(2), false; }

// ---- Librarian ----

bool MBANK::_mnuLCopy_Action() { return mnuLCopyAction(), false; }
bool MBANK::_mnuLPaste_Action() { return pasteClipboardToLibrary(), false; }

bool MBANK::_mnuLCut_Action() {
  mnuLCopyAction();
  mnuLDelAction();
  return false;
}

bool MBANK::_mnuLDel_Action() { return mnuLDelAction(), false; }

bool MBANK::_EditProgramFromLib_Action() {
  const int row = LbGrid->selectedRow();
  if (LbGrid->rowCount() == 0 || row < 0) return false;
  // The row is mapped to its library index; if no program is there, nothing happens.
  if (const ProgramRef p = L::entry(L::Cur_Cat, libraryIndexOfRow(row))) ProgramSend::Send_Edit_Program(*p, true);
  return false;
}

bool MBANK::_mnuLRen_Action() { return RenameL(), false; }
bool MBANK::_mnuNEWL_Action() { return L::Libra_NewLibrary(), false; }
bool MBANK::_mnuRenCat_Action() { return CatN_DblClick(L::Cur_Cat), false; }

bool MBANK::_EditClearCategory_Action() {
  // With no rows in the list, there is nothing to clear.
  if (LbGrid->rowCount() > 0) L::Libra_ClearCat(L::Cur_Cat);
  return false;
}

// PushB indexes 5 and 6 are the library load and save buttons.
bool MBANK::_mnuLibLoad_Action() { return PushB_Action(5), false; }
bool MBANK::_mnuLibSave_Action() { return PushB_Action(6), false; }

bool MBANK::_LibrarianLoadSingleProgram_Action() {
  if (auto& load = FileLinks::hooks().F_LOAD) load(11, "", 0);
  return false;
}

bool MBANK::_mnuLFUB_Action() {
  QuestionBox::MOKBox(QStringLiteral("Sort bank programs into corresponding library categories?"));
  // An answer of 1 files each program under filedCategory of its own category byte; 2 puts them
  // all into the current category. Any other answer does nothing.
  const int answer = D::OKSelect;
  if (answer != 1 && answer != 2) return false;
  L::AddTally tally;
  // fullCategory starts as the current category and ends as the last category that refused a
  // program, which is the one the report names.
  int fullCategory = L::Cur_Cat;
  for (int s = 0; s < BankTexts::SlotCount; ++s) {
    const ProgramRef p = D::EVL_PROG[static_cast<size_t>(shownBank_)][static_cast<size_t>(s)];
    if (!p) continue;
    // sorted, a program goes where its own category byte says
    const int category = answer == 1 ? L::filedCategory(p->Cat()) : L::Cur_Cat;
    const L::Added result = L::AddPresetToLibLg(*p, category);
    if (result == L::Added::Full) fullCategory = category;
    tally.count(result);
  }
  // Sorting can touch any category, so every count is rewritten; either way the current category
  // is shown again.
  if (answer == 1) writeAllCounts();
  L::showChange(L::Cur_Cat);
  // The refused programs are reported once, after the loop, as a single message.
  if (tally.refused > 0) ProblemReport::show(L::notAddedMessage(tally.refused, fullCategory));
  return false;
}

bool MBANK::_mnuAFT_Action() { return CopyFromTopToLib(), false; }

// ---- MIDI, Options, Help ----

bool MBANK::_mnuRC_Action() { return PushB_Action(3), false; }
bool MBANK::_mnuTR_Action() { return PushB_Action(4), false; }
bool MBANK::_MIDIMIDISetup_Action() { return runAction(Action::MidiSetup); }

bool MBANK::_MIDIGlobalSettings_Action() {
  // Global settings open only when ModuleNew reports desktop or keyboard; otherwise nothing
  // happens.
  if (ModuleNew::isDesktop() || ModuleNew::isKeyboard()) EditorActions::run(Action::Global);
  return false;
}

bool MBANK::_OptionsGenetics_Action() { return ModPop::AccessPRO(503), false; }
bool MBANK::_OptionsPiano_Action() { return ModPop::EditorsListMenu("Piano"), false; }
bool MBANK::_FileAbout_Action() { return runAction(Action::About); }
bool MBANK::_HelpVadovezHelp_Action() { return runAction(Action::HelpOnLine); }
bool MBANK::_HelpVadovez08OSUpdate_Action() { return runAction(Action::OsUpdate); }
