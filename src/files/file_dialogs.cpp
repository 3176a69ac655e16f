#include "files/file_dialogs.h"

#include <QFileDialog>
#include <QString>
#include <array>
#include <map>

#include "core/files/whole_file.h"
#include "core/state/program_state.h"
#include "shell/problem_report.h"

namespace Files_Module {
namespace {

// clang-format off
constexpr std::array<FileKindInfo, 1> Kinds{{
    // kind                type name              extensions   default
    {SequenceTemplates,    {"Sequence Templates", ".m_s"},     ".m_s"},
}};
// clang-format on

constexpr std::array<std::string_view, 7> KnownExtensions{".m_p", ".m_m", ".syx", ".m_l", ".m_s", ".mph", ".m_b"};
constexpr size_t ShortestFile = 10;

std::map<int, Builder>& builders() {
  static std::map<int, Builder> b;
  return b;
}
std::map<int, Reader>& readers() {
  static std::map<int, Reader> r;
  return r;
}

ProgramState::Registration reg{[] { dialogs() = Dialogs{}; }};

// "Doruz Programs (*.m_l *.m_b)" from ".m_l;.m_b"
std::string filterOf(const FileType& type) {
  std::string patterns;
  std::string_view rest = type.extensions;
  while (!rest.empty()) {
    const size_t cut = rest.find(';');
    if (!patterns.empty()) patterns += ' ';
    patterns += "*" + std::string(rest.substr(0, cut));
    rest = cut == std::string_view::npos ? std::string_view{} : rest.substr(cut + 1);
  }
  return std::string(type.name) + " (" + patterns + ")";
}

std::optional<std::string> choose(int mode, const std::string& title, const std::string& filter,
                                  const std::string& suggested) {
  if (dialogs().choose) return dialogs().choose(mode, title, filter, suggested);
  const QString path =
      mode == 2 ? QFileDialog::getSaveFileName(nullptr, QString::fromStdString(title), QString::fromStdString(suggested),
                                               QString::fromStdString(filter))
                : QFileDialog::getOpenFileName(nullptr, QString::fromStdString(title), QString(),
                                               QString::fromStdString(filter));
  if (path.isEmpty()) return std::nullopt;
  return path.toStdString();
}

}  // namespace

const FileKindInfo* kindInfo(int kind) {
  for (const FileKindInfo& k : Kinds)
    if (k.kind == kind) return &k;
  return nullptr;
}

bool CheckExtensions(std::string_view ending) {
  for (std::string_view e : KnownExtensions)
    if (e == ending) return true;
  return false;
}

void setBuilder(int kind, Builder builder) { builders()[kind] = std::move(builder); }
void setReader(int kind, Reader reader) { readers()[kind] = std::move(reader); }

Dialogs& dialogs() {
  static Dialogs d;
  return d;
}

void F_LOAD(int kind, const std::string& name, int bank, int) {
  const FileKindInfo* info = kindInfo(kind);
  if (!info) return;
  (void)name;
  const auto path = choose(1, "Load " + std::string(info->type.name), filterOf(info->type), "");
  if (!path) return;
  const FileReadResult read = WholeFile::read(*path);
  if (!read.ok) {
    ProblemReport::show(read.message);
    return;
  }
  if (read.data.size() < ShortestFile) return;
  if (const auto it = readers().find(kind); it != readers().end() && it->second) it->second(read.data, bank, *path);
}

std::optional<std::string> F_SAVE(int kind, const std::string& name, int bank, const Bytes& data) {
  const FileKindInfo* info = kindInfo(kind);
  if (!info) return std::nullopt;
  Built contents{data, {}};
  if (contents.content.empty())
    if (const auto it = builders().find(kind); it != builders().end() && it->second) contents = it->second(bank);
  if (contents.content.empty()) {
    if (!contents.message.empty()) ProblemReport::show(contents.message);
    return std::nullopt;
  }
  auto path = choose(2, "Save " + std::string(info->type.name) + " As", filterOf(info->type), name);
  if (!path) return std::nullopt;
  const size_t n = info->defaultExtension.size();
  if (path->size() < n || !CheckExtensions(std::string_view(*path).substr(path->size() - n))) *path += info->defaultExtension;
  const FileWriteResult written = WholeFile::write(*path, contents.content);
  if (!written) {
    ProblemReport::show(written.message);
    return std::nullopt;
  }
  return path;
}

}  // namespace Files_Module
