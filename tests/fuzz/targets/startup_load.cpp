// libFuzzer options: -max_len=100000 -detect_leaks=0
// Start-up's load of "doruz4.dat": whatever the file holds, all 384 slots
// exist afterwards and the banks save as a whole all-banks file.
#include "core/files/data_framing.h"
#include "core/state/declaration_module.h"
#include "core/state/module_new.h"
#include "fuzz_target.h"

namespace F = ZIZ_FileL_Module;

// First byte: the model (Desktop, Keyboard or none); the rest is the file.
CORVANTA_FUZZ_TARGET(startup_load, nullptr) {
  FuzzTargets::Input in(input);
  constexpr int models[] = {ModuleNew::DesktopModel, ModuleNew::KeyboardModel, 0};
  const int model = models[in.byte() % 3];
  ModuleNew::DORUZ_MODEL = model;
  const auto file = in.rest();
  F::PreLoad_App(file);
  for (int b = 0; b < 3; ++b)
    for (const auto& slot : Declaration_Module::EVL_PROG[static_cast<size_t>(b)]) FUZZ_CHECK(slot != nullptr);
  if (model == 0) return;
  const Bytes saved = F::Save_Doruz_All_Banks();
  FUZZ_CHECK(saved.size() == F::AllBanksFileBytes);
  FUZZ_CHECK(F::allBanksContent(saved).size() == F::AllBanksBytes);
  // Three whole banks in the file are what loads.
  const Bytes content = F::allBanksContent(file);
  if (content.size() >= F::AllBanksBytes && file.size() >= 100)
    FUZZ_CHECK(std::equal(content.begin(), content.begin() + F::AllBanksBytes, F::FormatDoruz().begin()));
}
