/*
 * Turns a file kind into an open or save dialog and moves the file between that dialog and the
 * code that owns the format. A constant table gives each kind its file type, its default extension
 * and where a save's bytes come from. Four maps, filled through the set functions, hold the
 * readers, builders and path-based savers and readers. F_LOAD and F_SAVE set DefExt,
 * FILEMANFileName and FILEMANData before calling choose, which asks a test's Dialogs answer when
 * one is installed and otherwise runs a KindFileDialog. After the dialog, a load checks the file's
 * length before any reader sees it; a save refuses .syx names its kind does not take, adds the
 * kind's extension and writes.
 */
#include "files/file_dialogs.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QString>
#include <algorithm>
#include <array>
#include <cctype>
#include <map>
#include <vector>

#include "base/name_text.h"
#include "base/problem_report.h"
#include "core/files/whole_file.h"
#include "core/state/program_state.h"

namespace Files_Module {
namespace {

// Where a save's contents come from.
enum class SaveFrom { Nothing, Builder, Data, DataOrBuilder };

// One row of Kinds: the dialog facts of a kind and the source F_SAVE takes its bytes from. A kind
// marked Nothing never saves, because F_SAVE finds no contents and no saver and returns nothing
// without a message or a dialog.
struct KindRow {
  FileKindInfo info;
  SaveFrom save;
};

// Extensions are ';'-separated. extensionsOf splits them for the filter and for savedName, and a
// list that holds .syx lets that kind be saved under .syx.
constexpr FileType Program{"Doruz Program", ".m_p;.syx"};
constexpr FileType MainSettingsType{"Doruz Main Settings", ".m_m"};
constexpr FileType ProgramBankType{"Doruz Program Bank", ".m_b;.syx"};
constexpr FileType Library{"Doruz Program Library", ".m_l"};
constexpr FileType Templates{"Sequence Templates", ".m_s"};
constexpr FileType RawSysexType{"Raw Sysex Data", ".syx"};
constexpr FileType AllBanksType{"Doruz All Banks Data", ".mph"};
constexpr FileType Programs{"Doruz Programs", ".m_l;.m_b;.m_p;.syx"};

// clang-format off
constexpr std::array<KindRow, 11> Kinds{{
    // kind              file type          default   contents of a save
    {{MainSettings,      MainSettingsType,  ".m_m"},  SaveFrom::Nothing},
    {{AllBanks,          AllBanksType,      ".mph"},  SaveFrom::Builder},
    {{PhantomBank,       ProgramBankType,   ".m_b"},  SaveFrom::Builder},
    {{ProgramBank,       ProgramBankType,   ".m_b"},  SaveFrom::Builder},
    {{LibrarySave,       Library,           ".m_l"},  SaveFrom::DataOrBuilder},
    {{LibraryLoad,       Programs,          ".m_l"},  SaveFrom::Nothing},
    {{SingleProgram,     Program,           ".m_p"},  SaveFrom::Data},
    {{SequenceTemplates, Templates,         ".m_s"},  SaveFrom::Builder},
    {{SnapshotsLoad,     Programs,          ".m_l"},  SaveFrom::Nothing},
    {{SnapshotsSave,     Library,           ".m_l"},  SaveFrom::DataOrBuilder},
    {{RawSysex,          RawSysexType,      ".syx"},  SaveFrom::Nothing},
}};
// clang-format on

constexpr std::array<std::string_view, 7> KnownExtensions{".m_p", ".m_m", ".syx", ".m_l", ".m_s", ".mph", ".m_b"};
// A loaded file shorter than this many bytes is reported and never reaches a reader, on both load
// paths of F_LOAD.
constexpr size_t ShortestFile = 10;
constexpr std::string_view SysexExtension = ".syx";

// Each map is a function-local static built on first use, so a set call made during another file's
// start-up finds it constructed. The maps are keyed by kind, and a later set for the same kind
// replaces the earlier one.
std::map<int, Builder>& builders() {
  static std::map<int, Builder> b;
  return b;
}
std::map<int, Reader>& readers() {
  static std::map<int, Reader> r;
  return r;
}
std::map<int, PathSaver>& pathSavers() {
  static std::map<int, PathSaver> s;
  return s;
}
std::map<int, PathReader>& pathReaders() {
  static std::map<int, PathReader> r;
  return r;
}

// Empties the dialog state this file keeps: the test answer in dialogs(), DefExt, the last file
// name and any save contents still held.
ProgramState::Registration reg{[] {
  dialogs() = Dialogs{};
  DefExt.clear();
  ZIZ_FileL_Module::FILEMANFileName.clear();
  FILEMANData.clear();
}};

// A linear search of the 11 rows. A kind not in Kinds gives nullptr, which F_LOAD answers with
// false and F_SAVE with nothing. The pointer is into the static table, so it stays valid.
const KindRow* rowOf(int kind) {
  for (const KindRow& k : Kinds)
    if (k.info.kind == kind) return &k;
  return nullptr;
}

bool endsWith(std::string_view text, std::string_view ending) {
  return text.size() >= ending.size() && text.substr(text.size() - ending.size()) == ending;
}

// Letter case is ignored, so "Bank.M_B" counts as ending in ".m_b". Each char goes through
// unsigned char because std::tolower is undefined for negative values other than EOF.
bool endsWithNoCase(std::string_view text, std::string_view ending) {
  if (text.size() < ending.size()) return false;
  const std::string_view tail = text.substr(text.size() - ending.size());
  for (size_t i = 0; i < ending.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(tail[i])) != std::tolower(static_cast<unsigned char>(ending[i])))
      return false;
  return true;
}

// .syx files hold nothing but system-exclusive messages, so that any sysex
// tool can open them; a kind whose contents are framed records is not
// written under that extension.
bool takesSysexName(const FileType& type) { return type.extensions.find(SysexExtension) != std::string_view::npos; }
// True only when the kind's list lacks .syx and the path ends in ".syx", compared
// case-sensitively. Library (".m_l") refuses "x.syx", while Program (".m_p;.syx") takes it.
bool refusedSysexName(const FileType& type, std::string_view path) {
  return !takesSysexName(type) && endsWith(path, SysexExtension);
}

// ".m_l;.m_b" → {".m_l", ".m_b"}
std::vector<std::string_view> extensionsOf(const FileType& type) {
  // Traced for ".m_l;.m_b": cut is 4, so ".m_l" is pushed and the rest becomes ".m_b". That rest
  // has no ';', so substr(0, npos) takes it whole and rest becomes empty, which ends the loop. An
  // empty extensions string gives an empty list.
  std::vector<std::string_view> list;
  std::string_view rest = type.extensions;
  while (!rest.empty()) {
    const size_t cut = rest.find(';');
    list.push_back(rest.substr(0, cut));
    rest = cut == std::string_view::npos ? std::string_view{} : rest.substr(cut + 1);
  }
  return list;
}

// "Doruz Programs (*.m_l *.m_b)" from ".m_l;.m_b"
std::string filterOf(const FileType& type) {
  std::string patterns;
  for (std::string_view e : extensionsOf(type)) {
    if (!patterns.empty()) patterns += ' ';
    patterns += "*" + std::string(e);
  }
  return std::string(type.name) + " (" + patterns + ")";
}

// The dialog of a file kind. Before a save dialog accepts, it gives the
// chosen name the kind's extension, so the file whose replacing it asks about
// is the one written (its default suffix is skipped for any name with a dot).
// A .syx name the kind refuses is left for F_SAVE to refuse with its message.
class KindFileDialog : public QFileDialog {
 public:
  // kind_ is kept so that accept() can look up the kind's extensions when the user confirms.
  KindFileDialog(int kind, const QString& title, const QString& filter)
      : QFileDialog(nullptr, title, QString(), filter), kind_(kind) {}

  // Only a save with exactly one chosen entry that is not a folder is renamed. selectFile replaces
  // the selection before QFileDialog::accept runs its own checks, so those checks see the name
  // with the extension. Open dialogs pass straight through.
  void accept() override {
    const QStringList chosen = selectedFiles();
    const FileKindInfo* info = kindInfo(kind_);
    if (acceptMode() == AcceptSave && info && chosen.size() == 1 && !QFileInfo(chosen.first()).isDir()) {
      const std::string path = chosen.first().toStdString();
      if (!refusedSysexName(info->type, path))
        if (const std::string named = savedName(kind_, path); named != path) selectFile(QString::fromStdString(named));
    }
    QFileDialog::accept();
  }

 private:
  int kind_;
};

// Mode 2 means save; any other value means open. A Dialogs::choose installed by tests answers
// instead of a real dialog and gets the same title, filter and suggestion. The kind is used only
// by the real dialog.
std::optional<std::string> choose(int kind, int mode, const std::string& title, const std::string& filter,
                                  const std::string& suggested) {
  if (dialogs().choose) return dialogs().choose(mode, title, filter, suggested);
  KindFileDialog dialog(kind, QString::fromStdString(title), QString::fromStdString(filter));
  dialog.setAcceptMode(mode == 2 ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setFileMode(mode == 2 ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  if (mode == 2) {
    // the dialog adds the extension, so the name it confirms is the name written
    dialog.setDefaultSuffix(QString::fromStdString(DefExt).mid(1));
    if (!suggested.empty()) dialog.selectFile(QString::fromStdString(suggested));
  }
  // A cancelled dialog, an empty selection and an empty path all give nothing.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  const QString path = dialog.selectedFiles().constFirst();
  if (path.isEmpty()) return std::nullopt;
  return path.toStdString();
}

void reportShort(std::uintmax_t size, const FileType& type) {
  ProblemReport::show("This file is too short (" + std::to_string(size) + " bytes) to be a " + std::string(type.name) +
                      " file. Nothing was loaded.");
}

}  // namespace

const FileKindInfo* kindInfo(int kind) {
  const KindRow* row = rowOf(kind);
  return row ? &row->info : nullptr;
}

// An exact, case-sensitive match against the seven known extensions. The argument must include its
// dot, so "syx" gives false.
bool CheckExtensions(std::string_view ending) {
  for (std::string_view e : KnownExtensions)
    if (e == ending) return true;
  return false;
}

// Every extension of the kind is tried, not only the default. For ProgramBank, "A.syx" stays as it
// is because .syx is in its list. An unknown kind gets its path back untouched.
std::string savedName(int kind, const std::string& path) {
  const FileKindInfo* info = kindInfo(kind);
  if (!info) return path;
  for (std::string_view e : extensionsOf(info->type))
    if (endsWithNoCase(path, e)) return path;
  return path + std::string(info->defaultExtension);
}

std::string withDefaultSuffix(const std::string& path) {
  // Only the last path component is tested for a dot, so "my.dir/Pads" still gets DefExt: with
  // ".m_b" it becomes "my.dir/Pads.m_b". A path ending in '/' has an empty file part and comes
  // back unchanged, as does "x.txt".
  const size_t slash = path.find_last_of('/');
  const std::string_view file = std::string_view(path).substr(slash == std::string::npos ? 0 : slash + 1);
  return file.find('.') == std::string_view::npos && !file.empty() ? path + DefExt : path;
}

void setBuilder(int kind, Builder builder) { builders()[kind] = std::move(builder); }
void setReader(int kind, Reader reader) { readers()[kind] = std::move(reader); }
void setPathSaver(int kind, PathSaver saver) { pathSavers()[kind] = std::move(saver); }
void setPathReader(int kind, PathReader reader) { pathReaders()[kind] = std::move(reader); }

Dialogs& dialogs() {
  static Dialogs d;
  return d;
}

bool F_LOAD(int kind, const std::string& name, int bank, int) {
  const FileKindInfo* info = kindInfo(kind);
  if (!info) return false;
  DefExt = info->defaultExtension;
  ZIZ_FileL_Module::FILEMANFileName = name;
  FILEMANData.clear();
  const auto path = choose(kind, 1, "Load " + std::string(info->type.name), filterOf(info->type), "");
  if (!path) return false;
  ZIZ_FileL_Module::FILEMANFileName = *path;
  if (kind == RawSysex) return true;  // the caller judges the file before reading it
  if (const auto it = pathReaders().find(kind); it != pathReaders().end() && it->second) {
    const PathReader reader = it->second;
    std::uintmax_t size = 0;
    {
      // The file is opened only for its size. The inner block ends the PieceReader's lifetime
      // before the path reader runs on the same path.
      WholeFile::PieceReader file(*path);
      if (!file.ok()) {
        ProblemReport::show(file.message());
        return false;
      }
      size = file.size();
    }
    if (size < ShortestFile) {
      reportShort(size, info->type);
      return false;
    }
    reader(*path, bank);
    return true;
  }
  // Without a path reader the whole file is read into memory. A kind with no Reader still returns
  // true after the read and the length check, and its data is dropped.
  FileReadResult read = WholeFile::read(*path);
  if (!read.ok) {
    ProblemReport::show(read.message);
    return false;
  }
  if (read.data.size() < ShortestFile) {
    reportShort(read.data.size(), info->type);
    return false;
  }
  if (const auto it = readers().find(kind); it != readers().end() && it->second) it->second(read.data, bank, *path);
  return true;
}

// FILEMANFileName is emptied first so that every early return leaves it empty; it is set to the
// written path only when the write succeeds.
std::optional<std::string> F_SAVE(int kind, const std::string& name, int bank, const Bytes& data) {
  ZIZ_FileL_Module::FILEMANFileName.clear();
  const KindRow* row = rowOf(kind);
  if (!row) return std::nullopt;
  const FileKindInfo& info = row->info;
  Built contents;
  std::optional<PathSaver> saver;
  // The contents, traced by kind. SingleProgram (Data) takes data as given. LibrarySave
  // (DataOrBuilder) with empty data tries the path saver, then the builder. A Builder kind ignores
  // data. A Nothing kind keeps empty contents and no saver, so the check below returns nothing,
  // with no message and no dialog.
  if (row->save == SaveFrom::Data || row->save == SaveFrom::DataOrBuilder) contents.content = data;
  if (contents.content.empty() && (row->save == SaveFrom::Builder || row->save == SaveFrom::DataOrBuilder)) {
    if (const auto it = pathSavers().find(kind); it != pathSavers().end() && it->second.write)
      saver = it->second;
    else if (const auto b = builders().find(kind); b != builders().end() && b->second)
      contents = b->second(bank);
  }
  // A path saver is asked before any dialog whether there is anything to save. An empty answer, or
  // no nothingToSave function at all, means the save goes ahead.
  if (saver) {
    const std::string nothing = saver->nothingToSave ? saver->nothingToSave(bank) : std::string();
    if (!nothing.empty()) {
      ProblemReport::show(nothing);
      return std::nullopt;
    }
  } else if (contents.content.empty()) {
    if (!contents.message.empty()) ProblemReport::show(contents.message);
    return std::nullopt;
  }
  // a program's name is padded to 16 characters: the padding is no part of a
  // file name; its bytes read as the bank lists show them; a slash in a name
  // would offer a folder instead of a file
  std::string suggested = NameText::shown(name.substr(0, name.find_last_not_of(' ') + 1)).toStdString();
  std::replace(suggested.begin(), suggested.end(), '/', '-');
  // Bank indices 0, 1 and 2 offer "Bank A", "Bank B" and "Bank C" in place of the program name;
  // for example, bank 1 gives 'A' + 1 = 'B'.
  if (kind == ProgramBank && bank >= 0 && bank <= 2) suggested = std::string("Bank ") + static_cast<char>('A' + bank);
  DefExt = info.defaultExtension;
  ZIZ_FileL_Module::FILEMANFileName = suggested;
  FILEMANData = std::move(contents.content);
  const auto chosen = choose(kind, 2, "Save " + std::string(info.type.name) + " As", filterOf(info.type), suggested);
  Bytes toWrite = std::move(FILEMANData);
  FILEMANData.clear();
  if (!chosen) return std::nullopt;
  // This is checked after the dialog because KindFileDialog leaves such names unchanged. Nothing
  // is written, and the message names the kind's default extension.
  if (refusedSysexName(info.type, *chosen)) {
    ProblemReport::show("A " + std::string(info.type.name) + " file cannot be saved as .syx: .syx files hold only " +
                        "system-exclusive messages. Nothing was saved; choose a name ending in " +
                        std::string(info.defaultExtension) + ".");
    return std::nullopt;
  }
  // Applied to every answer, a test's included, so the name written is the one the real dialog
  // would have confirmed.
  const std::string path = savedName(kind, *chosen);
  // A path saver writes the file itself; otherwise the held bytes go to WholeFile::write. Either
  // result tests false on failure and carries the message that is shown.
  const FileWriteResult written = saver ? saver->write(bank, path) : WholeFile::write(path, toWrite);
  if (!written) {
    ProblemReport::show(written.message);
    return std::nullopt;
  }
  ZIZ_FileL_Module::FILEMANFileName = path;
  return path;
}

}  // namespace Files_Module
