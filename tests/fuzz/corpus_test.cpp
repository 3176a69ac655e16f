// Every fuzz target over its saved corpus, in every build: the inputs that
// fuzzing found to reach the most code run as ordinary tests.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>

#include "fuzz_target.h"

namespace {

namespace fs = std::filesystem;

const fs::path corpusFolder = CORVANTA_CORPUS_DIR;

std::vector<std::string> targetNames() {
  std::vector<std::string> names;
  for (const auto& target : FuzzTargets::all()) names.push_back(target.name);
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<uint8_t> contentsOf(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

class FuzzCorpus : public testing::TestWithParam<std::string> {};

TEST_P(FuzzCorpus, EverySavedInputRunsClean) {
  const FuzzTargets::Target* target = FuzzTargets::find(GetParam());
  ASSERT_NE(target, nullptr);
  if (target->prepare) target->prepare();
  std::vector<fs::path> inputs;
  for (const auto& entry : fs::directory_iterator(corpusFolder / target->name))
    if (entry.is_regular_file()) inputs.push_back(entry.path());
  std::sort(inputs.begin(), inputs.end());
  ASSERT_FALSE(inputs.empty()) << "no corpus for " << target->name;
  for (const auto& path : inputs) {
    SCOPED_TRACE(path.filename().string());
    const std::vector<uint8_t> bytes = contentsOf(path);
    target->run(bytes);
  }
  RecordProperty("inputs", static_cast<int>(inputs.size()));
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzCorpus, testing::ValuesIn(targetNames()),
                         [](const testing::TestParamInfo<std::string>& info) { return info.param; });

// Each target has its corpus and each corpus its target, so neither is
// forgotten when a reader is added.
TEST(FuzzCorpora, EveryTargetHasACorpusAndEveryCorpusATarget) {
  std::set<std::string> folders;
  for (const auto& entry : fs::directory_iterator(corpusFolder))
    if (entry.is_directory()) folders.insert(entry.path().filename().string());
  const auto names = targetNames();
  EXPECT_EQ(folders, std::set<std::string>(names.begin(), names.end()));
}

}  // namespace
