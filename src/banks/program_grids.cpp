/*
 * Keeps a registry of open bank grids, each with a callback giving the bank it shows at that
 * moment, and rewrites their rows when bank programs or category names change. BankList queues
 * (bank, slot) pairs and drains them in order, so a refresh started during another one runs after
 * it. SelectPrg records the current program, moves the selection in grids that follow it, then
 * sends bank select, program change, a dump request and a second program change. The registry,
 * queue and re-entry flag are process-wide; a program-state reset empties the queue and clears the
 * flag but keeps the registered grids.
 */
#include "banks/program_grids.h"

#include <QAction>
#include <QMenu>
#include <deque>
#include <utility>
#include <vector>

#include "banks/bank_grid.h"
#include "base/name_text.h"
#include "core/banks/bank_texts.h"
#include "core/library/category_names.h"
#include "core/state/declaration_module.h"
#include "core/state/declarations.h"
#include "core/state/key_piano_module.h"
#include "core/state/program_module.h"
#include "core/state/program_state.h"
#include "core/sysex/ziz_midi_module.h"
#include "midi/midi_hooks.h"
#include "midi/midi_module.h"
#include "midi/ziz_midi_module.h"

namespace {

// One entry per successful add; id is the handle that remove matches.
struct Registered {
  int id;
  BankGrid* grid;
  ProgramGrids::ShownBank shownBank;
  bool selects;
};

struct GridState {
  std::vector<Registered> grids;
  // Ids start at 1, so the 0 that add returns for a null grid never matches a registered entry.
  int nextId = 1;
  bool refreshing = false;
  // Pending (bank, slot) refreshes, taken front first by BankList.
  std::deque<std::pair<int, int>> waiting;
};

GridState& state() {
  static GridState s;
  return s;
}

// A reset drops pending refreshes and the re-entry flag, so a refresh cut off midway cannot block
// later ones.
ProgramState::Registration reg{[] {
  state().waiting.clear();
  state().refreshing = false;
}};

// Returns null for a slot outside the table as well as for an empty slot; callers then show empty
// texts.
const Doruz_program* bankProgram(int bank, int index) {
  if (bank < 0 || bank >= BankTexts::BankCount || index < 0 || index >= BankTexts::SlotCount) return nullptr;
  return Declaration_Module::EVL_PROG[static_cast<size_t>(bank)][static_cast<size_t>(index)].get();
}

void refreshRow(int bank, int index) {
  if (bank < 0 || bank >= BankTexts::BankCount || index < 0 || index >= BankTexts::SlotCount) return;
  const Doruz_program* p = bankProgram(bank, index);
  const QString name = ProgramGrids::rowName(p);
  const QString category = ProgramGrids::rowCategory(p);
  // a copy: a grid may leave while another one is written
  const std::vector<Registered> grids = state().grids;
  for (const Registered& g : grids)
    if (g.shownBank && g.shownBank() == bank) g.grid->rows().setNameAndCategory(index, name, category);
}

// The rows of every open bank list whose program is in the renamed category
// show its new name (a row keeps the text it was given).
void showCategoryName(int category) {
  const std::vector<Registered> grids = state().grids;
  for (const Registered& g : grids) {
    // A grid without a callback counts as showing no bank.
    const int bank = g.shownBank ? g.shownBank() : -1;
    if (bank < 0 || bank >= BankTexts::BankCount) continue;
    for (int n = 0; n < BankTexts::SlotCount; ++n) {
      const Doruz_program* p = bankProgram(bank, n);
      // Every slot of the shown bank is scanned, and only programs whose Cat() equals the renamed
      // category get new texts.
      if (p && p->Cat() == category)
        g.grid->rows().setNameAndCategory(n, ProgramGrids::rowName(p), ProgramGrids::rowCategory(p));
    }
  }
}

// Subscribes at static initialisation; the value is kept only so that the call runs.
[[maybe_unused]] const int categoryListener = CategoryNames::listen(showCategoryName);

}  // namespace

namespace ProgramGrids {

int add(BankGrid* grid, ShownBank shownBank, bool selects) {
  // A null grid is not registered; the 0 returned makes a later remove a no-op.
  if (!grid) return 0;
  const int id = state().nextId++;
  state().grids.push_back({id, grid, std::move(shownBank), selects});
  return id;
}

void remove(int id) {
  auto& grids = state().grids;
  // An unknown id, including 0, removes nothing.
  std::erase_if(grids, [id](const Registered& g) { return g.id == id; });
}

QString rowName(const Doruz_program* program) {
  return program ? NameText::shown(program->Name()) : QString();
}

QString rowCategory(const Doruz_program* program) {
  return program ? NameText::shown(program->Category()) : QString();
}

std::vector<BankGridRow> bankRows(int bank) {
  std::vector<BankGridRow> rows;
  if (bank < 0 || bank >= BankTexts::BankCount) return rows;
  rows.reserve(BankTexts::SlotCount);
  for (int n = 0; n < BankTexts::SlotCount; ++n) {
    const Doruz_program* p = bankProgram(bank, n);
    // Each row also carries its slot number n, so a row maps back to its slot.
    rows.push_back({QString::fromStdString(BankTexts::ProgramSlotLabel(bank, n)), rowName(p), rowCategory(p), n});
  }
  return rows;
}

QString menuText(const std::string& text) {
  QString t = QString::fromLatin1(text);
  // Doubling each '&' makes a name like "R&B" go in as "R&&B", which the menu shows as "R&B".
  t.replace(QLatin1Char('&'), QStringLiteral("&&"));
  return t;
}

}  // namespace ProgramGrids

namespace Program_Module {

void BankList(int bank, int index) {
  GridState& s = state();
  // Every call is queued first, even during a refresh, so no request is lost.
  s.waiting.emplace_back(bank, index);
  // Requests arriving mid-refresh are queued, not run at once, so grid writes are never nested.
  if (s.refreshing) return;  // the running refresh takes it in turn
  s.refreshing = true;
  // The loop checks the queue again after each row, so requests added by refreshRow are drained in
  // the same pass.
  while (!s.waiting.empty()) {
    const auto [b, i] = s.waiting.front();
    s.waiting.pop_front();
    refreshRow(b, i);
  }
  s.refreshing = false;
}

void SelectPrg(int bank, int index) {
  // -1 means no row and returns early; other out-of-range values return on the next line.
  if (index == -1) return;
  if (bank < 0 || bank >= BankTexts::BankCount || index < 0 || index >= BankTexts::SlotCount) return;
  Cur_SBn = bank;
  Cur_SPr = index;
  const std::vector<Registered> grids = state().grids;
  for (const Registered& g : grids)
    if (g.selects && g.shownBank) g.grid->setSelectedRow(g.shownBank() == bank ? index : -1);
  // With GONOT set, the selection and current indices change but nothing is sent to the
  // instrument.
  if (Declarations::GONOT) return;
  // Only the low 4 bits of MIDI_CH are used: e.g. MIDI_CH 3 gives control status 0xB3 and program
  // status 0xC3. Controller 32 is the MIDI bank-select LSB.
  const int channel = Key_Piano_Module::MIDI_CH & 0x0F;
  MIDI_Module::Send_CC(true, 0xB0 + channel, 32, bank);
  MIDI_Module::Send_PR(true, 0xC0 + channel, index, 0);
  callHook(midiHooks().editorStatus, "Trn Prg Chng No. " + std::to_string(index));
  ZIZ_MIDI_Module::Dump_Reqest(ZIZ_MIDI_Module::CmdProgramRequest, bank, index);
  MIDI_Module::Send_PR(true, 0xC0 + channel, index, 0);
}

void initial_PRG_bank(int bank, bool refresh) {
  if (bank < 0 || bank >= BankTexts::BankCount) return;
  Doruz_program initial;
  // The initial program is built once; each slot then gets its own new copy, so the slots never
  // share one object.
  initial.INITIALIZE();
  auto& bankSlots = Declaration_Module::EVL_PROG[static_cast<size_t>(bank)];
  for (ProgramRef& slot : bankSlots) {
    slot = newProgram();
    slot->CopyFrom(initial);
  }
  if (refresh)
    for (int i = 0; i < BankTexts::SlotCount; ++i) BankList(bank, i);
}

bool DragProgram(const ProgramRef& program) {
  auto& buffer = Declaration_Module::drag_prg;
  // drag_prg_count is the next free buffer index. A null program, a negative count or a full
  // buffer adds nothing.
  if (!program || drag_prg_count < 0 || static_cast<size_t>(drag_prg_count) >= buffer.size()) return false;
  auto copy = newProgram();
  copy->CopyFrom(*program);
  buffer[static_cast<size_t>(drag_prg_count)] = std::move(copy);
  ++drag_prg_count;
  return true;
}

int PopMenu(const QStringList& items, QPoint screenPos) {
  QMenu menu;
  for (int i = 0; i < items.size(); ++i) {
    if (items[i] == QLatin1String("-")) {
      menu.addSeparator();
      continue;
    }
    QString text = items[i];
    text.replace(QLatin1Char('&'), QStringLiteral("&&"));  // a name shows its ampersand
    QAction* a = menu.addAction(text);
    // Data is the item index plus 1, so an action without data (0) is never taken for item 0.
    // Separators still use up an index: for {"A","-","B"}, choosing B gives tag 3 and returns 2.
    a->setData(i + 1);
  }
  const QAction* chosen = menu.exec(screenPos);
  if (!chosen) return -1;
  bool ok = false;
  const int tag = chosen->data().toInt(&ok);
  // A missing or non-positive tag means no choice and returns -1.
  return ok && tag > 0 ? tag - 1 : -1;
}

}  // namespace Program_Module
