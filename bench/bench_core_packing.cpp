// Packing a full set of programs (3 banks x 128) both ways, and captioning
// every value of every parameter of both models.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <random>
#include <vector>

#include "core/captions/caption_module.h"
#include "core/params/program_layout.h"
#include "core/sysex/ziz_zip.h"

namespace {

constexpr size_t FullSet = 384;

std::vector<std::vector<uint8_t>> packedFullSet() {
  std::mt19937 rng(384);
  std::vector<std::vector<uint8_t>> set;
  for (size_t p = 0; p < FullSet; ++p) {
    std::vector<uint8_t> data(ZIZ_Zip::ProgramDataSize);
    for (auto& b : data) b = static_cast<uint8_t>(rng());
    set.push_back(ZIZ_Zip::PackData(data));
  }
  return set;
}

// As the receive and file paths do it: one vector per program each way.
void BM_UnpackAndPackFullSet(benchmark::State& state) {
  const auto set = packedFullSet();
  for (auto _ : state) {
    for (const auto& packed : set) {
      auto data = ZIZ_Zip::UnPackData(packed);
      auto again = ZIZ_Zip::PackData(data);
      benchmark::DoNotOptimize(again.data());
    }
  }
  state.SetItemsProcessed(state.iterations() * FullSet);
}
BENCHMARK(BM_UnpackAndPackFullSet)->Unit(benchmark::kMicrosecond);

// The same into fixed buffers, without allocating.
void BM_UnpackAndPackFullSetInPlace(benchmark::State& state) {
  const auto set = packedFullSet();
  std::array<uint8_t, ZIZ_Zip::ProgramDataSize> data{};
  std::array<uint8_t, ZIZ_Zip::PackedProgramSize> again{};
  for (auto _ : state) {
    for (const auto& packed : set) {
      ZIZ_Zip::unpackInto(packed, data);
      ZIZ_Zip::packInto(data, again);
      benchmark::DoNotOptimize(again.data());
    }
  }
  state.SetItemsProcessed(state.iterations() * FullSet);
}
BENCHMARK(BM_UnpackAndPackFullSetInPlace)->Unit(benchmark::kMicrosecond);

// Every value from min to max of every parameter row of both models.
void BM_CaptionEveryParameterValue(benchmark::State& state) {
  int64_t captions = 0;
  for (auto _ : state) {
    for (const auto* table : {&ProgramLayout::DesktopLayout, &ProgramLayout::KeyboardLayout}) {
      for (const auto& row : *table) {
        if (!row.hasParameter()) continue;
        for (int v = row.min; v <= row.max; ++v) {
          auto text = CaptionModule::SndValDes(row.displayKind, v);
          benchmark::DoNotOptimize(text.data());
          ++captions;
        }
      }
    }
  }
  state.SetItemsProcessed(captions);
}
BENCHMARK(BM_CaptionEveryParameterValue)->Unit(benchmark::kMicrosecond);

// Every value of every display kind that has a rule of its own.
void BM_CaptionEveryKindRange(benchmark::State& state) {
  int64_t captions = 0;
  for (auto _ : state) {
    for (const auto& k : CaptionModule::captionedKinds()) {
      for (int v = k.min; v <= k.max; ++v) {
        auto text = CaptionModule::SndValDes(k.kind, v);
        benchmark::DoNotOptimize(text.data());
        ++captions;
      }
    }
  }
  state.SetItemsProcessed(captions);
}
BENCHMARK(BM_CaptionEveryKindRange)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
