/*
 * Tests the sequencer templates window against three filled banks and a scripted file dialog.
 * fillBanks gives each program a distinct name and step pattern. SetUp replaces the dialog's
 * choose hook so it records every title and returns answer, then opens the window with command 700
 * and clears the wire. The tests cover listing a bank, applying a template as 64 step NRPNs,
 * adding the edit program, clearing, saving and reloading a file, refusing bad files, reopening
 * the same window, resizing, the source menu, and controls disabled while a template is sent.
 */
#include "sequencer_fixture.h"

#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>

#include "core/engine/engine_state.h"
#include "core/files/data_framing.h"
#include "core/files/whole_file.h"
#include "core/sequencer/sequence_templates.h"
#include "core/state/seq_module.h"
#include "files/file_dialogs.h"
#include "sequencer/seqlib_win.h"

namespace {

// A bank whose program p is named "<bank letter> <p>" and whose steps are
// p + bank + k (k the step), so every template can be told apart.
void fillBanks() {
  // Example: bank 1 (B), program 5, step 2 holds (5 + 1 + 2) % 126 = 8. Bytes 91 and 92 are set so
  // tests can see them travel with a template.
  for (int b = 0; b < 3; ++b)
    for (int p = 0; p < 128; ++p) {
      ProgramRef prog = newProgram();
      Bytes data(Doruz_program::ProgramDataSize, 0);
      for (int k = 0; k < 64; ++k) data[static_cast<size_t>(120 + k)] = static_cast<uint8_t>((p + b + k) % 126);
      data[91] = 7;
      data[92] = 3;
      prog->SetData(data);
      std::string name = std::string(1, static_cast<char>('A' + b)) + " " + std::to_string(p);
      // Names are padded to 16 characters, so "A 5" is followed by 13 spaces.
      name.resize(16, ' ');
      prog->SetName(name);
      Declaration_Module::EVL_PROG[static_cast<size_t>(b)][static_cast<size_t>(p)] = prog;
    }
}

class TemplatesWindow : public SequencerTest {
 protected:
  SeqlibWin* w = nullptr;
  QTemporaryDir dir;
  std::vector<std::string> titles;
  std::optional<std::string> answer;

  void SetUp() override {
    start();
    fillBanks();
    // For mode 2 the answer gets the default suffix; an empty answer returns nullopt and acts as a
    // cancelled dialog.
    Files_Module::dialogs().choose = [this](int mode, const std::string& title, const std::string&,
                                            const std::string&) {
      titles.push_back(title);
      if (mode == 2 && answer) return std::optional<std::string>(Files_Module::withDefaultSuffix(*answer));
      return answer;
    };
    // Command 700 opens or shows the templates window.
    ModuleNew::SendCommandMessage(0, 700, 0, 0);
    w = SeqlibWin::existing();
    ASSERT_NE(w, nullptr);
    // Drops what the setup sent, so the wire holds only what the test causes.
    backend.clearSent();
  }
  QString cell(int row, int column) const { return w->LBGrid->item(row, column)->text(); }
  std::string path(const char* name) const { return dir.filePath(name).toStdString(); }
};

TEST_F(TemplatesWindow, FirstOpeningListsBankA) {
  EXPECT_EQ(w->windowTitle(), "Sequencer Templates");
  ASSERT_EQ(w->LBGrid->rowCount(), 128);
  EXPECT_EQ(cell(0, 0), "001");
  EXPECT_EQ(cell(127, 0), "128");
  EXPECT_EQ(cell(5, 1), "A 5             ");
  EXPECT_EQ(cell(5, 2), "->");
  EXPECT_EQ(SequenceTemplates::count(), 128u);
  EXPECT_FALSE(w->LBGrid->isSortingEnabled());
}

TEST_F(TemplatesWindow, ApplyingSendsTheSixtyFourStepsInOrderAndNothingElse) {
  const Bytes before = Declaration_Module::EVL_EDIT->GetData();
  // Column 2, the "->" cell, applies the template.
  EXPECT_FALSE(w->LBGrid_CellClick(4, 2));
  const Pairs sent = nrpns();
  ASSERT_EQ(sent.size(), 64u);
  for (int k = 0; k < 64; ++k) {
    // Step k of bank A program 4 holds (4 + k) % 126, capped at 127 for the first 16 steps and 126
    // after. For example, k 0 gives 4 and k 122 would give 0.
    const int expected = std::min((4 + k) % 126, k < 16 ? 127 : 126);
    EXPECT_EQ(sent[static_cast<size_t>(k)], (std::pair{120 + k, expected}));
    EXPECT_EQ(editByte(120 + k), expected);
  }
  const Bytes after = Declaration_Module::EVL_EDIT->GetData();
  for (size_t i = 0; i < 256; ++i) {
    // Only the step bytes 120 to 183 may change.
    if (i >= 120 && i <= 183) continue;
    EXPECT_EQ(after[i], before[i]) << "byte " << i << " (name, bytes 91 and 92 stay)";
  }
  EXPECT_EQ(w->LBGrid->currentRow(), 4);
  expectPanelShowsEdit();
  backend.clearSent();
  w->LBGrid_CellClick(4, 1);
  w->LBGrid_CellClick(4, 0);
  EXPECT_TRUE(wire().empty()) << "number and name only select";
}

TEST_F(TemplatesWindow, AddAfterABankLoadAppendsTheEditProgram) {
  w->BevelB_Action(1);  // "From Bank B"
  EXPECT_EQ(cell(0, 1).left(3), "B 0");
  Declaration_Module::EVL_EDIT->SetName("Edit Buffer     ");
  Declaration_Module::EVL_EDIT->setByte(130, 99);
  // Adding appends the edit program as row 129. Its template record keeps step 10, byte 130, at
  // index 16 + 10.
  w->BevelButton2->click();
  ASSERT_EQ(w->LBGrid->rowCount(), 129);
  EXPECT_EQ(cell(128, 0), "129");
  EXPECT_EQ(cell(128, 1), "Edit Buffer     ");
  EXPECT_EQ((*Seq_Module::SEQ_COL)[128][16 + 10], 99);
  Declaration_Module::EVL_EDIT->setByte(130, 1);
  EXPECT_EQ((*Seq_Module::SEQ_COL)[128][16 + 10], 99) << "a copy, not a view";
  // Loading bank C resets the list to that bank's 128 programs.
  w->BevelB_Action(2);
  EXPECT_EQ(w->LBGrid->rowCount(), 128) << "a bank load drops the added template";
  EXPECT_EQ(cell(0, 0), "001");
}

TEST_F(TemplatesWindow, ClearHidesTheListAndSaveHasNothing) {
  // Action 4 is "Clear".
  w->BevelB_Action(4);
  EXPECT_EQ(w->LBGrid->rowCount(), 0);
  EXPECT_FALSE(w->LBGrid->isVisible());
  w->BevelButton1_Action();
  EXPECT_EQ(problems, (std::vector<std::string>{"Nothing to save."}));
  EXPECT_TRUE(titles.empty()) << "no save dialog";
  w->BevelButton2_Action();
  EXPECT_TRUE(w->LBGrid->isVisible());
  EXPECT_EQ(cell(0, 0), "001");
}

TEST_F(TemplatesWindow, SavedTemplatesLoadBackWithTheSameNamesAndPatterns) {
  w->BevelB_Action(4);
  // Three templates from bank C, programs 3, 9 and 100.
  for (int p : {3, 9, 100}) w->AddSeqTemp(SequenceTemplates::recordOf(Declaration_Module::EVL_PROG[2][static_cast<size_t>(p)].get()));
  const auto saved = *Seq_Module::SEQ_COL;
  answer = path("three");
  w->BevelButton1_Action();
  EXPECT_EQ(titles.back(), "Save Sequence Templates As");
  const auto file = WholeFile::read(path("three.m_s"));
  ASSERT_TRUE(file.ok) << "the save dialog adds the extension";
  // Three templates saved make a 272-byte file.
  EXPECT_EQ(file.data.size(), 272u);
  // Loads bank A first, so the reload has to replace it.
  w->BevelB_Action(0);
  answer = path("three.m_s");
  w->BevelB_Action(3);  // "From File..."
  EXPECT_EQ(titles.back(), "Load Sequence Templates");
  ASSERT_EQ(w->LBGrid->rowCount(), 3);
  EXPECT_EQ(*Seq_Module::SEQ_COL, saved);
  EXPECT_EQ(cell(2, 1).left(5), "C 100");
  // Record index 80 holds the 7 written to byte 91 in fillBanks.
  EXPECT_EQ((*Seq_Module::SEQ_COL)[1][80], 7) << "bytes 91 and 92 travel with the file";
}

TEST_F(TemplatesWindow, AFileThatIsNotWholeTemplatesIsRefusedAndTheListStays) {
  const Bytes start(ZIZ_FileL_Module::DataStart.begin(), ZIZ_FileL_Module::DataStart.end());
  const Bytes end(ZIZ_FileL_Module::DataEnd.begin(), ZIZ_FileL_Module::DataEnd.end());
  // A proper frame start and end around 83 bytes, which are not a whole number of templates.
  Bytes damaged = start;
  damaged.insert(damaged.end(), 83, 1);
  damaged.insert(damaged.end(), end.begin(), end.end());
  ASSERT_TRUE(WholeFile::write(path("damaged.m_s"), damaged));
  ASSERT_TRUE(WholeFile::write(path("other.m_s"), Bytes(300, 'x')));
  ASSERT_TRUE(WholeFile::write(path("tiny.m_s"), Bytes(9, 'x')));
  for (const char* name : {"damaged.m_s", "other.m_s", "tiny.m_s", "missing.m_s"}) {
    answer = path(name);
    w->Load_From(3);
    EXPECT_EQ(w->LBGrid->rowCount(), 128) << name;
    EXPECT_EQ(SequenceTemplates::count(), 128u) << name;
  }
  // Each of the four bad files adds exactly one problem; the cancelled load below adds none.
  EXPECT_EQ(problems.size(), 4u) << "damaged, not a template file, too short and missing are all told";
  answer.reset();
  w->Load_From(3);
  EXPECT_EQ(w->LBGrid->rowCount(), 128) << "a cancelled dialog changes nothing";
}

TEST_F(TemplatesWindow, ClosingHidesAndCommand700ShowsTheSameList) {
  // Bank B is loaded first, so reopening shows whether the list was kept.
  w->BevelB_Action(1);
  w->close();
  EXPECT_FALSE(w->isVisible());
  ModuleNew::SendCommandMessage(0, 700, 0, 0);
  EXPECT_EQ(SeqlibWin::existing(), w);
  EXPECT_TRUE(w->isVisible());
  EXPECT_EQ(cell(0, 1).left(3), "B 0") << "not bank A afresh";
}

TEST_F(TemplatesWindow, ResizingChangesTheListsHeightOnly) {
  w->resize(400, 500);
  // The width stays at 240 whatever is asked, and the list takes the height left below the
  // controls: 500 gives 463.
  EXPECT_EQ(w->width(), 240);
  EXPECT_EQ(w->LBGrid->height(), 463);
  EXPECT_EQ(w->LBGrid->width(), 226);
}

TEST_F(TemplatesWindow, MenuOffersTheFiveSources) {
  QStringList items;
  for (QAction* a : w->BevelBMenu->actions()) items << a->text();
  EXPECT_EQ(items, (QStringList{"From Bank A", "From Bank B", "From Bank C", "From File...", "Clear"}));
}

}  // namespace

namespace {

// Notes, at every NRPN the engine hands on, whether the window's controls were enabled.
class WatchingOutput : public Engine::ParamOutput {
 public:
  // Asked at each NRPN whether any of the window's three controls is enabled.
  std::function<bool()> enabled;
  std::vector<bool> seen;
  // Records the answer for every NRPN handed on and sends nothing.
  void Send_NRPN(int, int) override { seen.push_back(enabled()); }
};

TEST_F(TemplatesWindow, ControlsAreDisabledWhileATemplateIsApplied) {
  WatchingOutput out;
  // True when any one of the three controls is enabled.
  out.enabled = [this] { return w->BevelButton2->isEnabled() || w->BevelB->isEnabled() || w->LBGrid->isEnabled(); };
  Engine::setOutput(&out);
  w->LBGrid_CellClick(7, 2);
  ASSERT_EQ(out.seen.size(), 64u);
  // All 64 step NRPNs must have been sent with every control disabled.
  for (bool e : out.seen) EXPECT_FALSE(e);
  EXPECT_TRUE(w->BevelButton2->isEnabled()) << "and enabled again after";
  EXPECT_TRUE(w->LBGrid->isEnabled());
}

}  // namespace
