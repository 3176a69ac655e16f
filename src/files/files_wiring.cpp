/*
 * Connects the file dialogs to the formats and windows that use them. install registers, for each
 * file kind, the functions that build a save's contents and read a loaded file. It also points the
 * FileLinks hooks at F_LOAD and F_SAVE and installs the editor's load and save program actions, so
 * it has to run before any of these are used. The library goes through a path saver and a path
 * reader, so its file is handled in pieces rather than as one byte buffer.
 */
#include "files/files_wiring.h"

#include <QString>

#include "banks/file_links.h"
#include "base/mesq.h"
#include "base/problem_report.h"
#include "core/files/data_framing.h"
#include "core/files/library_file.h"
#include "core/files/program_bank_file.h"
#include "core/files/single_program_file.h"
#include "core/state/declaration_module.h"
#include "core/state/prog_lib_module.h"
#include "core/sysex/ziz_midi_module.h"
#include "editor/editor_actions.h"
#include "files/file_dialogs.h"
#include "librarian/library_display.h"
#include "midi/program_send.h"

namespace ZIZ_FileL_Module {

void Load_Program_Single_File(std::span<const uint8_t> data) {
  const SingleProgramRead read = readSingleProgramFile(data);
  // A file the parser rejects leaves the edit program untouched; only its message is shown.
  if (!read.ok) {
    ProblemReport::show(read.message);
    return;
  }
  ProgramRef program = newProgram();
  program->SetData(read.program);
  Declaration_Module::EVL_EDIT = program;
  ProgramSend::Send_Edit_Program(*program, true);
}

}  // namespace ZIZ_FileL_Module

namespace FilesWiring {
namespace {

namespace F = ZIZ_FileL_Module;
using Files_Module::Built;
using EditorActions::Action;

void showIfAny(const std::string& message) {
  if (!message.empty()) ProblemReport::show(message);
}

void installReadersAndBuilders() {
  // The all-banks builder ignores the bank and always gives an empty message, so an empty result
  // is dropped by F_SAVE with no message at all.
  Files_Module::setBuilder(Files_Module::AllBanks, [](int) { return Built{F::Save_Doruz_All_Banks(), {}}; });
  Files_Module::setReader(Files_Module::AllBanks, [](const Bytes& data, int, const std::string&) {
    if (!F::Load_Doruz_All(data))
      ProblemReport::show("This file is not a Doruz all-banks file: it does not hold the three banks between its "
                          "\"Doruz  Data\" markers. The banks were not changed.");
  });
  // Moves the bank save's bytes and message into Built. Empty content makes F_SAVE show the
  // message and skip the dialog.
  Files_Module::setBuilder(Files_Module::ProgramBank, [](int bank) {
    auto built = F::Save_Program_Bank(bank);
    return Built{std::move(built.content), std::move(built.message)};
  });
  Files_Module::setReader(Files_Module::ProgramBank, [](const Bytes& data, int bank, const std::string&) {
    showIfAny(F::Load_Program_Bank(data, bank).message);
  });
  // a full library runs to tens of megabytes: it goes to and from its file in pieces
  Files_Module::setPathSaver(Files_Module::LibrarySave,
                             {[](int) { return F::libraryNothingToSave(); },
                              [](int, const std::string& path) { return F::saveLibraryTo(path); }});
  // Library saves and loads use two kinds: LibrarySave gets the path saver and LibraryLoad the
  // path reader. askQuestion lets the load put its questions to the user.
  Files_Module::setPathReader(Files_Module::LibraryLoad, [](const std::string& path, int) {
    showLibraryLoad(F::loadLibraryFrom(path, askQuestion));
  });
  // SingleProgram needs no builder, because its kind saves from data, which the editor's save
  // command passes in.
  Files_Module::setReader(Files_Module::SingleProgram, [](const Bytes& data, int, const std::string&) { F::Load_Program_Single_File(data); });
}

void installLinks() {
  FileLinks& links = FileLinks::hooks();
  // The load's result is dropped, and the save's path is reduced to whether anything was written.
  links.F_LOAD = [](int kind, const std::string& name, int bank) { Files_Module::F_LOAD(kind, name, bank, 0); };
  links.F_SAVE = [](int kind, const std::string& name, int bank, const std::vector<uint8_t>& data) {
    return Files_Module::F_SAVE(kind, name, bank, data).has_value();
  };
}

// A null edit program counts as not whole. The same test guards the save action and is also handed
// to install as its third argument.
bool editProgramWhole() { return Declaration_Module::EVL_EDIT && Declaration_Module::EVL_EDIT->isComplete(); }

void installEditorCommands() {
  EditorActions::install(Action::LoadProgram, [](int) { Files_Module::F_LOAD(Files_Module::SingleProgram, "", 0, 0); });
  EditorActions::install(
      Action::SaveProgram,
      [](int) {
        if (!editProgramWhole()) return;
        const Doruz_program& edit = *Declaration_Module::EVL_EDIT;
        Files_Module::F_SAVE(Files_Module::SingleProgram, edit.Name(), 0, ProgramSend::Edit_Dump(edit));
      },
      editProgramWhole);
}

}  // namespace

// Shows the box, then returns Declaration_Module::OKSelect as the answer.
int askQuestion(const std::string& question) {
  QuestionBox::MOKBox(QString::fromStdString(question));
  return Declaration_Module::OKSelect;
}

void showLibraryLoad(const F::LibraryLoad& load) {
  // The category counts and the current category's list are redrawn only when programs were added;
  // the message is shown either way.
  if (load.added > 0) {
    PROG_Lib_Module::Libra_DispNumsInCat();
    PROG_Lib_Module::Libra_DisplayCat(PROG_Lib_Module::Cur_Cat);
  }
  showIfAny(load.message);
}


void install() {
  installReadersAndBuilders();
  installLinks();
  installEditorCommands();
}

}  // namespace FilesWiring
