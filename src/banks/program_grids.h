#pragma once

#include <QPoint>
#include <QString>
#include <QStringList>
#include <functional>
#include <string>
#include <vector>

#include "banks/bank_grid.h"
#include "core/program/doruz_program.h"

// Keeps the windows that list a bank in step with the bank table, selects a
// bank program on the instrument, and holds the small menu helpers those
// windows share. A window that shows a bank registers its grid here while it
// is open; nothing here creates a window.
namespace ProgramGrids {

// Which bank a registered grid shows now (-1: none); asked at every refresh,
// so a grid that switches banks needs no new registration.
using ShownBank = std::function<int()>;
// Registers a grid; the returned id removes it again. `selects`: the grid
// follows SelectPrg's selection (the program banks window's grids do).
int add(BankGrid* grid, ShownBank shownBank, bool selects);
void remove(int id);

// The texts a row shows for a program: its name (control bytes as blanks)
// and its category name.
QString rowName(const Doruz_program* program);
QString rowCategory(const Doruz_program* program);

// The 128 rows of a bank as its lists show them: slot label, name, category
// and the slot number.
std::vector<BankGridRow> bankRows(int bank);

// A menu text with '&' doubled, so a name never turns a letter into a
// shortcut nor loses its ampersand.
QString menuText(const std::string& text);

}  // namespace ProgramGrids

namespace Program_Module {

// Rewrites the name and category cells of bank program (bank, index) in
// every open grid that shows that bank. A slot outside the bank table, or a
// row a grid does not have, is left alone. While a refresh runs, a refresh it
// triggers is queued and done after it, never inside it.
void BankList(int bank, int index);
// Makes (bank, index) the current program, moves the program banks window's
// selection to it and, unless the screen-update flag is set, selects it on
// the instrument: bank select, program change, status line, dump request,
// program change again. Index -1 does nothing.
void SelectPrg(int bank, int index);
// Fills the bank with independent copies of the model's initial program;
// with refresh, its rows are redrawn. Sends nothing.
void initial_PRG_bank(int bank, bool refresh);
// Appends a copy of the program to the drag buffer; false for no program or
// a full buffer.
bool DragProgram(const ProgramRef& program);
// A pop-up menu of the texts ("-" a separator) at a screen point; the index
// of the chosen item or -1. Waits for the user.
int PopMenu(const QStringList& items, QPoint screenPos);

}  // namespace Program_Module
