/*
 * Converts between a program record and a plain 256-byte array; bytesOf refuses a null or
 * incomplete record before copying its data block.
 */
#include "core/tools/program_bytes.h"

#include <algorithm>

namespace SoundDesign {

std::optional<ProgramBytes> bytesOf(const Doruz_program* program) {
  if (!program || !program->isComplete()) return std::nullopt;
  ProgramBytes out;
  const Bytes& data = *program->Data();
  std::copy(data.begin(), data.end(), out.begin());
  return out;
}

ProgramRef programOf(const ProgramBytes& bytes) {
  ProgramRef p = newProgram();
  p->SetData(Bytes(bytes.begin(), bytes.end()));
  return p;
}

}  // namespace SoundDesign
