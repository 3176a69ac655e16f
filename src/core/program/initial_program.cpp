/*
 * Unpacks a model's built-in program from its embedded text resource, choosing the resource by
 * model and handing a fixed-length slice of it to the unpacker.
 */
#include "core/program/initial_program.h"

#include <span>

#include "core/resources/text_resources.h"
#include "core/state/module_new.h"
#include "core/sysex/ziz_zip.h"

namespace InitialProgram {

Bytes unpacked(int model) {
  if (model == ModuleNew::DesktopModel) return unpackedFrom(TextResources::InitialProgramDK());
  if (model == ModuleNew::KeyboardModel) return unpackedFrom(TextResources::InitialProgramKB());
  return {};
}

Bytes unpackedFrom(std::string_view text) {
  // The first five bytes come before the packed data and are never read.
  constexpr size_t Skipped = 5;
  // A text too short for the whole packed program gives an empty result instead of a partial read.
  if (text.size() < Skipped + ZIZ_Zip::PackedProgramSize) return {};
  const auto* bytes = reinterpret_cast<const uint8_t*>(text.data()) + Skipped;
  // Exactly PackedProgramSize bytes are handed on; anything after them is ignored.
  return ZIZ_Zip::UnPackData(std::span<const uint8_t>(bytes, ZIZ_Zip::PackedProgramSize));
}

}  // namespace InitialProgram
