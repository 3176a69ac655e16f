/*
 * Checks the shared program state. The global arrays of the declaration, label, map, piano and
 * sequencer modules must have fixed sizes, and ProgramState::resetAll must return every one of
 * those globals to zero, empty, null or unset. The reset test first writes a non-default value
 * into each global it checks, often at the last index of the larger arrays. It then calls resetAll
 * once and reads each global back, so any global the reset misses shows up as a failed
 * expectation.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/params/labels.h"
#include "core/params/map_module.h"
#include "core/params/program_layout.h"
#include "core/state/declaration_module.h"
#include "core/state/declarations.h"
#include "core/state/key_piano_module.h"
#include "core/state/module_new.h"
#include "core/state/prog_lib_module.h"
#include "core/state/program_module.h"
#include "core/state/program_state.h"
#include "core/state/seq_module.h"

namespace {

namespace D = Declaration_Module;
namespace S = Declarations;

// Every array holds its documented bounds (inclusive), so code written
// against those bounds never indexes past an array.
TEST(ProgramState, ArraysHaveTheirDocumentedBounds) {
  // Pairs an array's name with its actual and expected size, so a failure names the array.
  struct Case {
    const char* name;
    size_t size;
    size_t expected;
  };
  // An expected size of N + 1 means the array covers indices 0..N; for example, sp_min's 401
  // covers 0..400 and the 20001 of TopKids covers 0..20000.
  const Case cases[] = {
      {"EVL_PROG rows", D::EVL_PROG.size(), 4},      {"EVL_PROG columns", D::EVL_PROG[0].size(), 128},
      {"sp_min", D::sp_min.size(), 401},             {"sp_max", D::sp_max.size(), 401},
      {"SndLab", D::SndLab.size(), 201},             {"SndGroup", D::SndGroup.size(), 21},
      {"CCCol", D::CCCol.size(), 128},               {"MAIN_DESC rows", D::MAIN_DESC.size(), 21},
      {"MAIN_DESC columns", D::MAIN_DESC[0].size(), 257},
      {"COPY_PRG", D::COPY_PRG.size(), 10001},       {"drag_prg", D::drag_prg.size(), 10001},
      {"MW_Kid", D::MW_Kid.size(), 128},             {"TopKids", D::TopKids.size(), 20001},
      {"TransPar", D::TransPar.size(), 51},          {"KeyListSeq", S::KeyListSeq.size(), 128},
      {"sss", S::sss.size(), 101},
  };
  for (const Case& c : cases) EXPECT_EQ(c.size, c.expected) << c.name;
  // PAMP only has to be at least 301 long, not exactly that size.
  EXPECT_GE(MapModule::PAMP.size(), 301u) << "the map covers NRPN numbers 0..300";
}

// One call puts every module back to its start values, whatever a test or a
// run left behind.
TEST(ProgramState, ResetAllRestoresEveryStartValue) {
  // Each assignment below gives a checked global a value other than its start value, so an entry
  // that resetAll leaves alone is caught.
  ModuleNew::DORUZ_MODEL = ModuleNew::KeyboardModel;
  D::EVL_EDIT = newProgram();
  D::EVL_PROG[1][5] = newProgram();
  D::EVL_PROG[3][127] = newProgram();
  // These calls run before the reset, so the checks below cover the label and map tables as they
  // stand after label loading and keyboard map building.
  Declarations::LoadLabels();
  ProgramLayout::publishLabels(ModuleNew::KeyboardModel);
  MapModule::MphPamKB();
  D::MIDIOutXBuffer = {0xF0, 0xF7};
  D::COPY_PRG[3] = newProgram();
  D::COPY_PROG_COUNT = 4;
  D::COPY_Layer = std::string(200, 'x');
  D::drag_prg[0] = newProgram();
  D::MW_Kid[127] = newProgram();
  D::TopKids[20000] = newProgram();
  D::TopKidsCount = 1;
  D::TransPar[50] = 90;
  D::CubasePatchFileName = "a";
  D::CakePatchFileName = "b";
  D::GrMode = 1;
  D::LRES = D::LIVEEDIT = D::BULL = true;
  D::MenuBankNo = 2;
  D::MenuProgNo = 9;
  D::OKSelect = 2;
  D::TimeIntRP = D::TimeIntTP = 7;
  D::win_PRX = D::Win_Lib = D::Win_split = D::SeqFun_Win = D::Win_Main = D::Win_GENE = D::Win_Open_SN = 1;
  S::MACX = S::GONOT = S::XP_ON = S::Debugon = true;
  S::NL = "\n";
  S::QHEAD = {0xF0, 0x01, 0x27};
  S::App_App_Path = "/tmp/";
  S::KeyListSeq[127] = "x";
  S::sss[100] = "y";
  PROG_Lib_Module::CatLabel[23] = "Bass";
  Program_Module::Cur_SBn = 2;
  Program_Module::Cur_SPr = 127;
  Program_Module::E_FIX = Program_Module::SeqEdit_Win = true;
  Program_Module::drag_prg_count = 3;
  Key_Piano_Module::MIDI_CH = 15;
  Key_Piano_Module::MIDIVolume = 100;
  Key_Piano_Module::octave = 2;
  Key_Piano_Module::VPiano_Win = 1;
  D::BaseMenu = std::make_shared<ValueMenus::MenuItem>();
  Seq_Module::SeqFunSeq = 3;
  Seq_Module::SeqFunFrom = 4;
  Seq_Module::SeqFunTo = 9;
  // SeqFunUndo and SEQ_COL are optionals; emplace gives each a value, which the reset must clear
  // again.
  Seq_Module::SeqFunUndo.emplace(1);
  Seq_Module::SEQ_COL.emplace(2);

  // A single call is expected to cover every module touched above.
  ProgramState::resetAll();

  EXPECT_EQ(ModuleNew::DORUZ_MODEL, 0);
  EXPECT_EQ(D::EVL_EDIT, nullptr);
  for (const auto& row : D::EVL_PROG)
    for (const auto& slot : row) EXPECT_EQ(slot, nullptr);
  for (int v : D::sp_min) EXPECT_EQ(v, 0);
  for (int v : D::sp_max) EXPECT_EQ(v, 0);
  for (const auto& s : D::SndLab) EXPECT_EQ(s, "");
  for (const auto& s : D::SndGroup) EXPECT_EQ(s, "");
  for (const auto& s : D::CCCol) EXPECT_EQ(s, "");
  for (const auto& row : D::MAIN_DESC)
    for (const auto& s : row) EXPECT_EQ(s, "");
  // After the reset every map entry holds NoIndex rather than 0.
  for (int n : MapModule::PAMP) EXPECT_EQ(n, MapModule::NoIndex);
  EXPECT_TRUE(D::MIDIOutXBuffer.empty());
  EXPECT_EQ(D::COPY_PRG[3], nullptr);
  EXPECT_EQ(D::COPY_PROG_COUNT, 0);
  EXPECT_TRUE(D::COPY_Layer.empty());
  EXPECT_EQ(D::drag_prg[0], nullptr);
  EXPECT_EQ(D::MW_Kid[127], nullptr);
  EXPECT_EQ(D::TopKids[20000], nullptr);
  EXPECT_EQ(D::TopKidsCount, 0);
  EXPECT_EQ(D::TransPar[50], 0);
  EXPECT_TRUE(D::CubasePatchFileName.empty());
  EXPECT_TRUE(D::CakePatchFileName.empty());
  EXPECT_EQ(D::GrMode, 0);
  EXPECT_FALSE(D::LRES || D::LIVEEDIT || D::BULL);
  // Several integer globals are checked together through a single sum expected to be zero.
  EXPECT_EQ(D::MenuBankNo + D::MenuProgNo + D::OKSelect + D::TimeIntRP + D::TimeIntTP, 0);
  EXPECT_EQ(D::win_PRX + D::Win_Lib + D::Win_split + D::SeqFun_Win + D::Win_Main + D::Win_GENE + D::Win_Open_SN, 0);
  EXPECT_FALSE(S::MACX || S::GONOT || S::XP_ON || S::Debugon);
  EXPECT_TRUE(S::NL.empty());
  EXPECT_TRUE(S::QHEAD.empty());
  EXPECT_TRUE(S::App_App_Path.empty());
  EXPECT_EQ(S::KeyListSeq[127], "");
  EXPECT_EQ(S::sss[100], "");
  EXPECT_EQ(PROG_Lib_Module::CatLabel[23], "");
  EXPECT_EQ(Program_Module::Cur_SBn + Program_Module::Cur_SPr + Program_Module::drag_prg_count, 0);
  EXPECT_FALSE(Program_Module::E_FIX || Program_Module::SeqEdit_Win);
  EXPECT_EQ(Key_Piano_Module::MIDI_CH + Key_Piano_Module::MIDIVolume + Key_Piano_Module::octave +
                Key_Piano_Module::VPiano_Win,
            0);
  // BaseMenu is a shared pointer and is expected to be empty after the reset.
  EXPECT_FALSE(D::BaseMenu);
  EXPECT_EQ(Seq_Module::SeqFunSeq + Seq_Module::SeqFunFrom + Seq_Module::SeqFunTo, 0);
  EXPECT_FALSE(Seq_Module::SeqFunUndo) << "no undo stack until the first push";
  EXPECT_FALSE(Seq_Module::SEQ_COL) << "no template list until the window opens";
}

}  // namespace
