#include "banks/bank_transfer_links.h"
#include "banks/file_links.h"
#include "core/state/program_state.h"

BankTransferLinks& BankTransferLinks::hooks() {
  static BankTransferLinks links;
  return links;
}

FileLinks& FileLinks::hooks() {
  static FileLinks links;
  return links;
}

namespace {
// A test starts without any later window's transfers or file dialogs.
ProgramState::Registration reg{[] {
  BankTransferLinks::hooks() = {};
  FileLinks::hooks() = {};
}};
}  // namespace
