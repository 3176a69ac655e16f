#pragma once

#include <string>

#include "core/program/doruz_program.h"

// A whole program with this name and category byte, the rest zero.
inline ProgramRef namedProgram(const std::string& name, int category = 0) {
  auto p = newProgram();
  p->SetData(Bytes(Doruz_program::ProgramDataSize, 0));
  p->SetName(name);
  p->SetCat(category);
  return p;
}
