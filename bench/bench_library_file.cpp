#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/files/library_file.h"
#include "core/files/whole_file.h"
#include "core/library/library_store.h"
#include "core/state/declarations.h"
#include "core/state/module_new.h"
#include "core/state/program_state.h"

// A full library file: 24 categories of 10,001 programs, about 61 MB, saved
// through the safe save and loaded through the library reader, both a piece
// at a time as the library's file commands do. Besides the
// time, each run reports the peak memory it added over what the process held
// before it (resident set, peak reset before the run), as a multiple of the
// file's size.
namespace {

namespace L = PROG_Lib_Module;
namespace F = ZIZ_FileL_Module;

long statusKb(const char* field) {
  std::ifstream in("/proc/self/status");
  for (std::string line; std::getline(in, line);)
    if (line.rfind(field, 0) == 0) return std::stol(line.substr(std::string(field).size()));
  return 0;
}

// Starts a fresh peak; answers the resident size now, in bytes.
double resetPeak() {
  malloc_trim(0);
  std::ofstream("/proc/self/clear_refs") << "5";
  return 1024.0 * static_cast<double>(statusKb("VmRSS:"));
}
double peakBytes() { return 1024.0 * static_cast<double>(statusKb("VmHWM:")); }

void fillLibrary() {
  L::clearAll();
  Bytes data(Doruz_program::ProgramDataSize);
  for (int c = 0; c < L::CategoryCount; ++c) {
    for (int i = 0; i < L::CategoryCapacity; ++i) {
      for (size_t b = 0; b < data.size(); ++b) data[b] = static_cast<uint8_t>((c * 131 + i * 7 + b) & 0x7F);
      data[Doruz_program::CategoryPos] = static_cast<uint8_t>(c);
      L::addRecord(data);
    }
  }
}

std::string benchPath() { return (std::filesystem::temp_directory_path() / "corvanta_bench_library.m_l").string(); }

void setUp() {
  ProgramState::resetAll();
  ModuleNew::DORUZ_MODEL = ModuleNew::DesktopModel;
  Declarations::QHEAD = {0xF0, 0x01, 0x25};
}

void BM_SaveFullLibrary(benchmark::State& state) {
  setUp();
  fillLibrary();
  const std::string path = benchPath();
  double fileSize = 0;
  double peakGrowth = 0;
  for (auto _ : state) {
    const double before = resetPeak();
    const FileWriteResult written = F::saveLibraryTo(path);
    if (!written) state.SkipWithError(written.message.c_str());
    fileSize = static_cast<double>(std::filesystem::file_size(path));
    peakGrowth = std::max(peakGrowth, peakBytes() - before);
  }
  state.counters["file_MB"] = fileSize / 1e6;
  state.counters["peak_growth_x_file"] = peakGrowth / fileSize;
  L::clearAll();
}
BENCHMARK(BM_SaveFullLibrary)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_LoadFullLibrary(benchmark::State& state) {
  setUp();
  fillLibrary();
  const std::string path = benchPath();
  if (!F::saveLibraryTo(path)) state.SkipWithError("no library file");
  double fileSize = 0;
  double peakGrowth = 0;
  double held = 0;
  for (auto _ : state) {
    state.PauseTiming();
    L::clearAll();
    const double before = resetPeak();
    state.ResumeTiming();
    const auto load = F::loadLibraryFrom(path, {});
    state.PauseTiming();
    if (load.added != L::CategoryCount * L::CategoryCapacity) state.SkipWithError("not every program loaded");
    fileSize = static_cast<double>(std::filesystem::file_size(path));
    peakGrowth = std::max(peakGrowth, peakBytes() - before);
    state.ResumeTiming();
  }
  // what the loaded library itself keeps, the file's bytes gone
  L::clearAll();
  const double empty = resetPeak();
  F::loadLibraryFrom(path, {});
  malloc_trim(0);
  held = 1024.0 * static_cast<double>(statusKb("VmRSS:")) - empty;
  state.counters["file_MB"] = fileSize / 1e6;
  state.counters["peak_growth_x_file"] = peakGrowth / fileSize;
  state.counters["held_x_file"] = held / fileSize;
  L::clearAll();
  std::filesystem::remove(path);
}
BENCHMARK(BM_LoadFullLibrary)->Unit(benchmark::kMillisecond)->Iterations(5);

// The machine's own floor for the figures above: 61 MB of fresh memory
// written once (what any load or save of the file costs at the least).
void BM_TouchFreshMemoryOfTheFilesSize(benchmark::State& state) {
  const size_t size = 24u * 10001u * 256u + 26u;
  for (auto _ : state) {
    Bytes block(size, 1);
    benchmark::DoNotOptimize(block.data());
  }
}
BENCHMARK(BM_TouchFreshMemoryOfTheFilesSize)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
