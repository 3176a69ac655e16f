#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/menus/value_menus.h"
#include "core/program/doruz_program.h"

// Program data and window state shared by every subsystem.
namespace Declaration_Module {

inline constexpr int BankRows = 4;  // rows 0..2 are banks A..C; row 3 is never filled
inline constexpr int BankSlots = 128;

inline ProgramRef EVL_EDIT;  // the edit buffer
inline std::array<std::array<ProgramRef, BankSlots>, BankRows> EVL_PROG{};

inline std::array<int, 401> sp_min{};
inline std::array<int, 401> sp_max{};
inline std::array<std::string, 201> SndLab{};
inline std::array<std::string, 21> SndGroup{};
inline std::array<std::string, 128> CCCol{};
inline std::vector<std::array<std::string, 257>> MAIN_DESC(21);

inline std::vector<uint8_t> MIDIOutXBuffer;
inline std::vector<ProgramRef> COPY_PRG(10001);
inline int COPY_PROG_COUNT = 0;
inline std::string COPY_Layer;
inline std::vector<ProgramRef> drag_prg(10001);
inline std::vector<ProgramRef> MW_Kid(128);
inline std::vector<ProgramRef> TopKids(20001);
inline int TopKidsCount = 0;
inline std::array<int, 51> TransPar{};
inline std::string CubasePatchFileName;
inline std::string CakePatchFileName;
inline int GrMode = 0;
inline bool LRES = false;
inline bool LIVEEDIT = false;
inline int MenuBankNo = 0;
inline int MenuProgNo = 0;
inline bool BULL = false;
inline int OKSelect = 0;  // question box answer: 0 Cancel, 1 OK, 2 NO
inline int TimeIntRP = 0;
inline int TimeIntTP = 0;
inline int win_PRX = 0;
inline int Win_Lib = 0;
inline int Win_split = 0;
inline int SeqFun_Win = 0;
inline int Win_Main = 0;
inline int Win_GENE = 0;
inline int Win_Open_SN = 0;
// The root of the sequencer panel's draw-mode pop-up; a new one each time it opens.
inline std::shared_ptr<const ValueMenus::MenuItem> BaseMenu;

}  // namespace Declaration_Module
