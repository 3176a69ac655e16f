/*
 * Keeps the program clipboard in Declaration_Module's COPY_PRG array, with COPY_PROG_COUNT
 * counting the leading entries in use; each append stores a fresh copy at that count.
 */
#include "core/library/program_clipboard.h"

#include "core/state/declaration_module.h"

namespace D = Declaration_Module;

namespace ProgramClipboard {

// Only the count resets; old entries stay in the array, which is why first() can still return one.
void clear() { D::COPY_PROG_COUNT = 0; }

bool append(const ProgramRef& program) {
  if (!program || D::COPY_PROG_COUNT < 0 || static_cast<size_t>(D::COPY_PROG_COUNT) >= D::COPY_PRG.size()) return false;
  auto copy = newProgram();
  copy->CopyFrom(*program);
  D::COPY_PRG[static_cast<size_t>(D::COPY_PROG_COUNT)] = std::move(copy);
  ++D::COPY_PROG_COUNT;
  return true;
}

int count() { return D::COPY_PROG_COUNT; }

ProgramRef first() { return D::COPY_PRG.empty() ? nullptr : D::COPY_PRG[0]; }

std::vector<ProgramRef> entries() {
  std::vector<ProgramRef> list;
  for (int i = 0; i < D::COPY_PROG_COUNT && static_cast<size_t>(i) < D::COPY_PRG.size(); ++i)
    if (const ProgramRef& p = D::COPY_PRG[static_cast<size_t>(i)]) list.push_back(p);
  return list;
}

}  // namespace ProgramClipboard
