#include "core/program/initial_program.h"

#include <span>

#include "core/resources/text_resources.h"
#include "core/state/module_new.h"
#include "core/sysex/ziz_zip.h"

namespace InitialProgram {

Bytes unpacked(int model) {
  const std::string* text = nullptr;
  if (model == ModuleNew::DesktopModel) text = &TextResources::InitialProgramDK();
  if (model == ModuleNew::KeyboardModel) text = &TextResources::InitialProgramKB();
  if (!text || text->size() < 5 + ZIZ_Zip::PackedProgramSize) return {};
  const auto* bytes = reinterpret_cast<const uint8_t*>(text->data()) + 5;
  return ZIZ_Zip::UnPackData(std::span<const uint8_t>(bytes, ZIZ_Zip::PackedProgramSize));
}

}  // namespace InitialProgram
