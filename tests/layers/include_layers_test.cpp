/*
 * Tests IncludeLayers both on the real source tree, whose path the build supplies as
 * CORVANTA_SOURCE_TREE, and on small trees planted in a temporary folder. PlantedTree gives each
 * test a fresh folder and writes headers that hold only the listed include lines. The planted
 * cases compare the exact text of each break and cycle reported.
 */
#include "include_layers.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>

namespace fs = std::filesystem;

namespace {

// Each line is indented so that a failure message lists the breaks under its heading.
std::string joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& l : lines) text += "  " + l + "\n";
  return text;
}

// A small source tree of its own in a fresh temporary folder.
class PlantedTree : public ::testing::Test {
 protected:
  void SetUp() override {
    // The random number varies the folder's name from test to test, so a tree left behind by one
    // test is not read by the next.
    root = fs::temp_directory_path() / ("corvanta-layers-" + std::to_string(std::random_device{}()));
    fs::create_directories(root);
  }
  // remove_all runs even when the test fails, which takes the planted tree away with it.
  void TearDown() override { fs::remove_all(root); }

  // Each include is written verbatim, so the caller supplies the quotes or angle brackets. Parent
  // folders are created first, and an existing file is overwritten.
  void write(const std::string& file, const std::vector<std::string>& includes) {
    fs::create_directories((root / file).parent_path());
    std::ofstream out(root / file);
    out << "#pragma once\n";
    for (const std::string& inc : includes) out << "#include " << inc << "\n";
  }

  fs::path root;
};

TEST(IncludeLayers, TheSourceTreeKeepsItsLayers) {
  const auto breaks = IncludeLayers::layerBreaks(CORVANTA_SOURCE_TREE, IncludeLayers::Order);
  std::string order;
  // The order is built as "core < midi < ..." for the failure message.
  for (const std::string& folder : IncludeLayers::Order) order += (order.empty() ? "" : " < ") + folder;
  EXPECT_TRUE(breaks.empty()) << "includes against the layers " << order << ":\n" << joined(breaks);
}

TEST(IncludeLayers, NoHeadersIncludeEachOtherInTheSourceTree) {
  const auto cycles = IncludeLayers::headerCycles(CORVANTA_SOURCE_TREE);
  EXPECT_TRUE(cycles.empty()) << joined(cycles);
}

TEST_F(PlantedTree, EachIncludeAgainstTheLayersIsNamedWithItsFile) {
  write("core/model.h", {});
  write("midi/port.h", {"\"core/model.h\""});
  write("controls/knob.h", {"\"midi/port.h\""});
  write("editor/panel.h", {"\"controls/knob.h\"", "\"core/model.h\""});
  write("main.cpp", {"\"editor/panel.h\"", "\"core/model.h\""});
  // The baseline has only downward includes, and main.cpp at the root counts as the top layer, so
  // it must produce no breaks. Each case below then expects exactly the one break its planted file
  // adds.
  ASSERT_TRUE(IncludeLayers::layerBreaks(root, IncludeLayers::Order).empty());

  struct Case {
    std::string file;
    std::string include;
    std::string expected;
  } cases[] = {
      {"core/bad.cpp", "\"midi/port.h\"", "core/bad.cpp: #include \"midi/port.h\" goes up from core to midi"},
      {"controls/bad.cpp", "\"editor/panel.h\"",
       "controls/bad.cpp: #include \"editor/panel.h\" goes up from controls to editor"},
      {"core/qt.cpp", "<QString>", "core/qt.cpp: #include <QString> brings Qt into core"},
      {"stray/thing.h", "\"core/model.h\"", "stray/thing.h: the folder stray has no place in the layers"},
  };
  for (const Case& c : cases) {
    write(c.file, {c.include});
    EXPECT_EQ(IncludeLayers::layerBreaks(root, IncludeLayers::Order), std::vector<std::string>{c.expected})
        << c.file;
    // Removing the planted file returns the tree to the baseline before the next case.
    fs::remove(root / c.file);
    std::error_code keptNonEmpty;  // the folder goes only if the planted file was its one file
    fs::remove(root / fs::path(c.file).parent_path(), keptNonEmpty);
  }
}

// banks ranks below tools, so only banks' include is reported; tools including banks goes down and
// is allowed.
TEST_F(PlantedTree, TwoFoldersIncludingEachOtherAlwaysBreakTheLayers) {
  write("banks/grid.h", {"\"tools/offspring.h\""});
  write("tools/offspring.h", {"\"banks/grid.h\""});
  EXPECT_EQ(IncludeLayers::layerBreaks(root, IncludeLayers::Order),
            std::vector<std::string>{"banks/grid.h: #include \"tools/offspring.h\" goes up from banks to tools"});
}

// The map walk starts at editor/alone.h and goes alone -> toolbar -> router -> window, where
// window's include of toolbar closes the cycle. Since all four are then done, the cycle is named
// once, starting at toolbar.
TEST_F(PlantedTree, HeadersIncludingEachOtherAreNamedAsACycle) {
  write("editor/router.h", {"\"editor/window.h\""});
  write("editor/window.h", {"\"editor/toolbar.h\""});
  write("editor/toolbar.h", {"\"editor/router.h\""});
  write("editor/alone.h", {"\"editor/toolbar.h\""});
  // found once, from where the walk first meets it
  EXPECT_EQ(IncludeLayers::headerCycles(root),
            std::vector<std::string>{"editor/toolbar.h -> editor/router.h -> editor/window.h -> editor/toolbar.h"});
}

}  // namespace
