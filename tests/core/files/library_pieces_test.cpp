/*
 * Checks that saving and loading the library through files in pieces match the whole-buffer
 * functions. saveLibraryTo must write exactly the bytes Save_Library builds, and loadLibraryFrom
 * must add records and report refusals or full categories just as Load_ProgramLibrary does for the
 * same bytes. The fixture resets ProgramState and makes a per-process folder under the temp
 * directory, then removes it and clears the library afterwards.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "core/files/data_framing.h"
#include "core/files/library_file.h"
#include "core/files/whole_file.h"
#include "core/library/library_store.h"
#include "core/state/program_state.h"

// Saving and loading the library straight from and to its file, in pieces.
namespace {

namespace F = ZIZ_FileL_Module;
namespace L = PROG_Lib_Module;
namespace fs = std::filesystem;

// Byte i is (seed*13 + i*5) & 0xFF, with the category byte set last.
Bytes record(int seed, int category) {
  Bytes data(Doruz_program::ProgramDataSize);
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>((seed * 13 + i * 5) & 0xFF);
  data[Doruz_program::CategoryPos] = static_cast<uint8_t>(category);
  return data;
}

class LibraryPieces : public testing::Test {
 protected:
  // The process id in the folder name keeps parallel runs from sharing files.
  fs::path folder = fs::temp_directory_path() / ("corvanta_pieces_" + std::to_string(::getpid()));
  void SetUp() override {
    ProgramState::resetAll();
    fs::create_directories(folder);
  }
  void TearDown() override {
    fs::remove_all(folder);
    L::clearAll();
  }
  std::string path(const char* name) const { return (folder / name).string(); }
};

TEST_F(LibraryPieces, ALibraryOfManyPiecesRoundTripsThroughItsFile) {
  // more records than one piece, and a category filled to its last place
  for (int i = 0; i < 6000; ++i) L::addRecord(record(i, (i * 7) % 24));
  // Tops category 5 up to one below capacity, so a reload can fit exactly one more of its records.
  for (int i = L::LIB_SIZE(5); i < L::CategoryCapacity - 1; ++i) L::addRecord(record(i, 5));
  const Bytes built = F::Save_Library().content;
  ASSERT_TRUE(F::saveLibraryTo(path("lib.m_l")));
  EXPECT_EQ(WholeFile::read(path("lib.m_l")).data, built) << "the file written in pieces is the file built whole";

  const int before5 = L::LIB_SIZE(5);
  const auto load = F::loadLibraryFrom(path("lib.m_l"), {});
  EXPECT_TRUE(load.ok);
  EXPECT_EQ(L::LIB_SIZE(5), L::CategoryCapacity) << "one more fitted";
  // Category 5's file holds before5 records; one fits, so before5 - 1 are reported not added.
  EXPECT_EQ(load.message, L::notAddedMessage(before5 - 1, 5));
  L::clearAll();
  // (file size - 26 marker bytes) / 256 gives the record count, and every record must load into
  // the emptied library.
  EXPECT_EQ(static_cast<size_t>(F::loadLibraryFrom(path("lib.m_l"), {}).added), (built.size() - 26) / 256);
  EXPECT_EQ(F::Save_Library().content, built) << "same categories, order and bytes";
  L::clearAll();
  EXPECT_EQ(F::saveLibraryTo(path("empty.m_l")).message, "Nothing to save.");
  // An empty library creates no file.
  EXPECT_FALSE(fs::exists(path("empty.m_l")));
}

TEST_F(LibraryPieces, AnyOtherFileIsJudgedAsTheWholeFileIsAndChangesNothingWhenRefused) {
  L::addRecord(record(1, 4));
  Bytes odd(F::LibrStart.begin(), F::LibrStart.end());
  odd.resize(odd.size() + 256 + 100, 1);
  odd.insert(odd.end(), F::LibrEnd.begin(), F::LibrEnd.end());
  // The same refusals as the byte-level loader: a damaged record block, too short, and an unknown
  // format.
  const Bytes cases[] = {odd, Bytes(199, 1), Bytes(5000, 'x')};
  for (const Bytes& file : cases) {
    ASSERT_TRUE(WholeFile::write(path("f.m_l"), file));
    const auto fromFile = F::loadLibraryFrom(path("f.m_l"), {});
    const auto fromBytes = F::Load_ProgramLibrary(file, {});
    EXPECT_FALSE(fromFile.ok);
    // The file loader must give the same message as loading the same bytes directly.
    EXPECT_EQ(fromFile.message, fromBytes.message);
    EXPECT_EQ(L::LIB_SIZE(4), 1);
  }
  const auto missing = F::loadLibraryFrom(path("none.m_l"), {});
  EXPECT_FALSE(missing.ok);
  // A missing file is reported by its name alone and leaves the library unchanged.
  EXPECT_EQ(missing.message, "The file \"none.m_l\" could not be found.");
  EXPECT_EQ(L::LIB_SIZE(4), 1);
}

}  // namespace
