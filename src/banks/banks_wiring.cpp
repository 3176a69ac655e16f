/*
 * Fills hooks of other modules at start-up so the editor, the MIDI receive path, the file loader
 * and the bank windows reach the bank code. This covers the bank list refreshes, rename and
 * category dialogs, editor menu actions with their enabled tests, and the BankTransferLinks
 * transfer and send links. Only functions are stored; nothing runs until a hook is called.
 */
#include "banks/banks_wiring.h"

#include <QString>

#include "banks/bank_transfer_links.h"
#include "banks/bank_transfers.h"
#include "banks/menus.h"
#include "banks/mod_pop.h"
#include "banks/program_grids.h"
#include "banks/renwin.h"
#include "banks/writesnd.h"
#include "core/files/data_framing.h"
#include "core/state/declaration_module.h"
#include "editor/editor_actions.h"
#include "editor/panel/panel_views.h"
#include "midi/midi_hooks.h"
#include "midi/program_send.h"

namespace BanksWiring {

void install() {
  using EditorActions::Action;
  // The MIDI side and the bank-file loader redraw the bank lists through one function.
  midiHooks().BankList = Program_Module::BankList;
  ZIZ_FileL_Module::bankListRefresh() = Program_Module::BankList;

  PanelDialogs::rename() = [](const ProgramRef& program, int bank, int index, const std::string& tag) {
    renwin::Set_Rename(program, bank, index, QString::fromStdString(tag));
  };
  PanelDialogs::categoryMenu() = [](const std::string& tag) {
    const QString t = QString::fromStdString(tag);
    if (Menus::canTarget(t)) Menus::shared()->PopCatMenu(t);
  };

  EditorActions::install(Action::Banks, [](int) { Window_Menus::MenuShowBank(); });
  EditorActions::install(Action::Write, [](int) { writesnd::shared()->show(); }, writesnd::canOpen);
  // Besides the action and what it does, most entries take an enabled test; Banks has none. Copy
  // also needs an edit program (EVL_EDIT).
  EditorActions::install(
      Action::CopyProgram, [](int) { ModPop::ProgramListMenu(ModPop::CopyEditProgram, 0, 0); },
      [] { return ModPop::canAct(ModPop::CopyEditProgram) && Declaration_Module::EVL_EDIT != nullptr; });
  EditorActions::install(
      Action::PasteProgram, [](int) { ModPop::ProgramListMenu(ModPop::PasteSingle, 0, 0); },
      [] { return ModPop::canAct(ModPop::PasteSingle); });
  EditorActions::install(
      Action::InitProgram, [](int) { ModPop::ProgramListMenu(ModPop::InitializeEditBuffer, 0, 0); },
      [] { return ModPop::canAct(ModPop::InitializeEditBuffer); });
  EditorActions::install(
      Action::RenameProgram,
      [](int) {
        // Renames the edit program under the tag "ED", with bank and index 0; the test asks
        // whether renwin can finish that same tag.
        if (Declaration_Module::EVL_EDIT) renwin::Set_Rename(Declaration_Module::EVL_EDIT, 0, 0, QStringLiteral("ED"));
      },
      [] { return renwin::canFinish(QStringLiteral("ED")) && Declaration_Module::EVL_EDIT != nullptr; });

  // The windows reach the instrument through the transfers and the sends.
  BankTransferLinks& links = BankTransferLinks::hooks();
  links.startBankReceive = BankTransfers::showReceive;
  links.startBankTransmit = BankTransfers::transmitBanks;
  links.writeProgram = ProgramSend::Send_Write_Program;
  // Fits Send_Edit_Program's two arguments to the one-argument hook, always passing true.
  links.sendEditProgram = [](const Doruz_program& program) { ProgramSend::Send_Edit_Program(program, true); };
}

}  // namespace BanksWiring
