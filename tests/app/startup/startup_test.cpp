/*
 * Drives the program's own start-up and quit, App::Event_Open and App::Event_Close, in this
 * process on temporary data folders through ProgramRun. The tests check what these leave behind:
 * the order of MIDI calls in the run's log, when the model question comes, the global state built,
 * the banks and settings files on disk, and the problems reported. Program state is global, so a
 * test that starts several runs calls ProgramState::resetAll before each one. Bank sizes recur
 * throughout: three banks of 128 records of 256 bytes make 98304 bytes, and the saved file adds
 * two 13-byte markers, for 98330.
 */
#include <QTemporaryDir>

#include "base/pref_module.h"
#include "core/files/data_framing.h"
#include "core/files/whole_file.h"
#include "core/params/map_module.h"
#include "core/resources/text_resources.h"
#include "core/state/key_piano_module.h"
#include "core/state/prog_lib_module.h"
#include "core/state/program_module.h"
#include "midi/midi_hooks.h"
#include "startup_fixture.h"

using namespace startup_test;
namespace D = Declaration_Module;

namespace {

// True once any NRPN slot in the parameter map holds an index, which is taken here as a sign that
// the map has been built.
bool anyNrpnMapped() {
  return std::any_of(MapModule::PAMP.begin(), MapModule::PAMP.end(), [](int i) { return i != MapModule::NoIndex; });
}

TEST(StartUp, FirstStartAsksForTheModelStoresItAndLoadsTheFactoryBanks) {
  QTemporaryDir dir;
  ProgramRun run(dir.path());
  run.answerModel(39);
  // What start-up has done when the question comes: folder, settings and preferences, nothing model-specific.
  bool folderKnown = false, banksYet = true, editYet = true;
  int velocity = 0;
  // Copies the answering lambda before replacing it, so the checks see the state just before the
  // model is stored; calling run.onQuestion from inside would call this lambda again.
  run.onQuestion = [&, answer = run.onQuestion] {
    folderKnown = Declarations::App_App_Path == dir.path().toStdString() + "/";
    velocity = Key_Piano_Module::MIDIVolume;
    banksYet = D::EVL_PROG[0][0] != nullptr;
    editYet = D::EVL_EDIT != nullptr;
    answer();
  };
  // When the ports open, the state the input relies on is built.
  bool readyAtOpen = false;
  // Checked at the moment the ports open, since input may arrive as soon as they are open.
  run.midi().onOpen = [&] {
    readyAtOpen = D::EVL_EDIT && D::EVL_PROG[2][127] && anyNrpnMapped() && Declarations::QHEAD.size() == 3 &&
                  PROG_Lib_Module::CatLabel[0] == "- Not Assigned -";
  };
  // Set so the test can see start-up clear it.
  Program_Module::E_FIX = true;

  ASSERT_TRUE(App::Event_Open());

  // The question falls between preparing and opening the ports, so nothing model-specific is built
  // before it.
  EXPECT_EQ(run.log, (std::vector<std::string>{"midi prepare", "model question", "midi open"}));
  EXPECT_TRUE(folderKnown);
  EXPECT_EQ(velocity, 100);
  EXPECT_FALSE(banksYet);
  EXPECT_FALSE(editYet);
  EXPECT_TRUE(readyAtOpen);

  // The dialog's write: model on the last line, the default names not yet there.
  const auto written = lines(fileIn(dir, "corvanta.ini"));
  ASSERT_EQ(written.size(), 50u);
  EXPECT_EQ(written[49], "39");
  EXPECT_EQ(written[32], "100");
  // Blank because the dialog writes before the default category names are filled in; those names
  // reach the file at quit.
  EXPECT_EQ(written[5], "");

  // The header's last byte, 0x27, equals 39, the model answered above.
  EXPECT_EQ(Declarations::QHEAD, (std::vector<uint8_t>{0xF0, 0x01, 0x27}));
  EXPECT_FALSE(Program_Module::E_FIX);
  EXPECT_TRUE(D::LIVEEDIT);
  EXPECT_TRUE(Declarations::MACX);
  EXPECT_EQ(Declarations::NL, "\n");
  EXPECT_EQ(Key_Piano_Module::octave, 36);
  EXPECT_EQ(Pref_Module::Pref_Control[Pref_Module::PrefWheelDir], 1);
  EXPECT_EQ(PROG_Lib_Module::CatLabel[26], "Noise");
  EXPECT_EQ(PROG_Lib_Module::CatLabel[27], "");
  EXPECT_EQ(PROG_Lib_Module::CatLabel[31], "Sound FX");

  // The banks are the Keyboard's factory banks, all 384 slots.
  const Bytes factory = ZIZ_FileL_Module::allBanksContent(
      std::span(reinterpret_cast<const uint8_t*>(TextResources::doruzbanksKB().data()), TextResources::doruzbanksKB().size()));
  Bytes loaded;
  for (int b = 0; b < 3; ++b)
    for (int p = 0; p < 128; ++p) {
      ASSERT_NE(D::EVL_PROG[b][p], nullptr);
      const Bytes data = D::EVL_PROG[b][p]->GetData();
      loaded.insert(loaded.end(), data.begin(), data.end());
    }
  EXPECT_EQ(loaded, Bytes(factory.begin(), factory.begin() + static_cast<long>(std::min<size_t>(factory.size(), 98304))));
  // Only banks 0 to 2 are filled, so the slot after them stays empty.
  EXPECT_EQ(D::EVL_PROG[3][0], nullptr);
}

TEST(StartUp, ASecondStartReadsTheBanksBackAndDoesNotAsk) {
  QTemporaryDir dir;
  {
    // The first run ends with its scope, before the reset, and its quit writes the banks file that
    // the second run reads.
    ProgramRun first(dir.path());
    first.answerModel(37);
    ASSERT_TRUE(App::Event_Open());
    D::EVL_PROG[1][5]->SetData(Bytes(256, 0x11));
    D::EVL_PROG[1][5]->SetName("Second Run");
    bool banksOnDiskAtMidiClose = false;
    // Records whether the banks were on disk when the ports closed, to show that the save comes
    // before the close.
    first.midi().onClose = [&] { banksOnDiskAtMidiClose = std::filesystem::exists(fileIn(dir, "doruz4.dat")); };
    App::Event_Close();
    EXPECT_TRUE(banksOnDiskAtMidiClose);  // the ports close last
    EXPECT_EQ(std::filesystem::file_size(fileIn(dir, "doruz4.dat")), 98330u);
    EXPECT_EQ(lines(fileIn(dir, "corvanta.ini"))[5], "- Not Assigned -");
    EXPECT_TRUE(first.problems.empty());
  }
  // Clears what the first run built, so the second run sees only what is on disk.
  ProgramState::resetAll();

  ProgramRun second(dir.path());
  ASSERT_TRUE(App::Event_Open());
  EXPECT_EQ(second.questions, 0);
  EXPECT_EQ(ModuleNew::DORUZ_MODEL, 37);
  // Names come back padded to 16 characters: 10 letters and six spaces.
  EXPECT_EQ(D::EVL_PROG[1][5]->Name(), "Second Run      ");
  EXPECT_EQ(D::EVL_PROG[1][5]->byte(0), 0x11);
}

TEST(StartUp, ANarrowScreenIsNoted) {
  // Pairs of width and expected narrowness: 1149 is the widest narrow screen, and 1150 the first
  // that is not.
  const std::pair<int, bool> cases[] = {{1149, true}, {1150, false}, {1920, false}};
  for (const auto& [width, narrow] : cases) {
    ProgramState::resetAll();
    QTemporaryDir dir;
    storeModel(dir, 37);
    ProgramRun run(dir.path());
    // Set after the constructor, which installs its own 1280 width.
    App::hooks().screenWidth = [w = width] { return w; };
    ASSERT_TRUE(App::Event_Open());
    EXPECT_EQ(D::LRES, narrow) << width;
  }
}

// A blank category name gets its default whatever the others hold: a
// settings file cut short must not leave the later names blank.
TEST(StartUp, EveryBlankCategoryNameGetsItsDefault) {
  using Names = std::vector<std::string>;
  struct Case {
    const char* what;
    size_t storedLines;  // the file ends after this many lines
    Names stored;        // category names 0..3 as stored
    Names expected;      // category names 0..3 after start-up
  };
  const Case cases[] = {
      {"a blank first name gives all defaults", 50, {"", "My Keys", "Mine", "x"}, {"- Not Assigned -", "Keys", "Organs", "Strings"}},
      {"a blank later name gets its own default", 50, {"Mine", "", "Own", ""}, {"Mine", "Keys", "Own", "Strings"}},
      {"names given stay", 50, {"A", "B", "C", "D"}, {"A", "B", "C", "D"}},
      {"a file cut short after name 1", 7, {"Mine", "Own", "lost", "lost"}, {"Mine", "Own", "Organs", "Strings"}},
  };
  for (const auto& c : cases) {
    ProgramState::resetAll();
    QTemporaryDir dir;
    std::vector<std::string> text(50);
    for (size_t i = 0; i < c.stored.size(); ++i) text[5 + i] = c.stored[i];
    text[49] = "37";
    text.resize(c.storedLines);
    writeLines(fileIn(dir, "corvanta.ini"), text);
    ProgramRun run(dir.path());
    run.answerModel(37);  // a file cut short has lost its model line too
    ASSERT_TRUE(App::Event_Open()) << c.what;
    const Names names(PROG_Lib_Module::CatLabel.begin(), PROG_Lib_Module::CatLabel.begin() + 4);
    EXPECT_EQ(names, c.expected) << c.what;
    EXPECT_EQ(PROG_Lib_Module::CatLabel[23], "Sound FX") << c.what;  // the last name the file keeps
    EXPECT_TRUE(run.problems.empty()) << c.what;
  }
}

TEST(StartUp, AQuitDuringTheModelQuestionBuildsNothingAndOverwritesNothing) {
  QTemporaryDir dir;
  writeLines(fileIn(dir, "doruz4.dat"), {"the user's banks"});
  ProgramRun run(dir.path());
  // No model is set, so Event_Open returns false and builds neither banks nor the edit slot.
  run.onQuestion = [] {};  // the question ends without a model

  EXPECT_FALSE(App::Event_Open());
  EXPECT_EQ(D::EVL_PROG[0][0], nullptr);
  EXPECT_EQ(D::EVL_EDIT, nullptr);
  EXPECT_EQ(run.log, (std::vector<std::string>{"midi prepare", "model question"}));
  // A quit after a failed start must leave the stored banks untouched.
  App::Event_Close();
  EXPECT_EQ(lines(fileIn(dir, "doruz4.dat")), std::vector<std::string>{"the user's banks"});
}

// Closing the port layer keeps its settings file; ports that start-up never
// opened have nothing to keep, and closing them would write over that file.
TEST(StartUp, PortsAreClosedAtQuitOnlyWhenStartUpOpenedThem) {
  struct Case {
    const char* what;
    int storedModel;  // 0: none, so the question comes and goes unanswered
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"quit during the model question", 0, {"midi prepare", "model question"}},
      {"quit after a whole start", 37, {"midi prepare", "midi open", "midi settings", "midi close"}},
  };
  for (const auto& c : cases) {
    ProgramState::resetAll();
    QTemporaryDir dir;
    if (c.storedModel) storeModel(dir, c.storedModel);
    ProgramRun run(dir.path());
    // Both cases use an empty answer; with a stored model the question never comes.
    run.onQuestion = [] {};
    // The result is not checked because the first case ends the start on purpose.
    App::Event_Open();
    App::Event_Close();
    EXPECT_EQ(run.log, c.expected) << c.what;
  }
}

// A settings file that is there but cannot be read (here: far too large) is
// not replaced by the model question's write: it is kept beside, and said so.
TEST(StartUp, ASettingsFileThatCannotBeReadIsKeptBeside) {
  QTemporaryDir dir;
  const std::string path = fileIn(dir, "corvanta.ini");
  { std::ofstream(path) << "Cat names the user typed\n"; }
  // One byte over the read limit, so the read fails while the file still exists.
  std::filesystem::resize_file(path, WholeFile::MaxReadSize + 1);  // sparse: no real disk use
  ProgramRun run(dir.path());
  run.answerModel(39);

  ASSERT_TRUE(App::Event_Open());
  // Asked once, since a file that cannot be read gives no model.
  EXPECT_EQ(run.questions, 1);
  App::Event_Close();

  ASSERT_EQ(run.problems.size(), 1u);
  EXPECT_NE(run.problems[0].find("corvanta.ini.old"), std::string::npos) << run.problems[0];
  EXPECT_EQ(std::filesystem::file_size(path + ".old"), WholeFile::MaxReadSize + 1);
  std::string firstLine;
  std::ifstream old(path + ".old");
  std::getline(old, firstLine);
  EXPECT_EQ(firstLine, "Cat names the user typed");
  // A new settings file is written in full in the old one's place.
  EXPECT_EQ(lines(path).size(), 50u);
}

TEST(StartUp, FilesThatCannotBeReadOrWrittenAreReportedAndLeftAlone) {
  QTemporaryDir dir;
  storeModel(dir, 37);
  // A directory under a file's name makes reading that file fail.
  std::filesystem::create_directory(fileIn(dir, "doruz4.dat"));  // unreadable as a file
  std::filesystem::create_directory(fileIn(dir, "vizodo.ini"));
  ProgramRun run(dir.path());
  ASSERT_TRUE(App::Event_Open());
  ASSERT_EQ(run.problems.size(), 2u);
  EXPECT_NE(run.problems[0].find("vizodo.ini"), std::string::npos) << run.problems[0];
  EXPECT_NE(run.problems[1].find("doruz4.dat"), std::string::npos) << run.problems[1];
  EXPECT_NE(D::EVL_PROG[0][0], nullptr);  // the run goes on with the factory banks

  // The settings cannot be saved at quit either: the user is told, nothing claims success.
  std::filesystem::remove(fileIn(dir, "corvanta.ini"));
  // A directory in the settings file's place makes the quit's settings write fail, which gives the
  // third problem.
  std::filesystem::create_directory(fileIn(dir, "corvanta.ini"));
  App::Event_Close();
  // Banks that could not be read are not written over at quit.
  EXPECT_TRUE(std::filesystem::is_directory(fileIn(dir, "doruz4.dat")));
  ASSERT_EQ(run.problems.size(), 3u);
  EXPECT_NE(run.problems[2].find("corvanta.ini"), std::string::npos) << run.problems[2];
}

TEST(StartUp, ShutDownRunsOnce) {
  QTemporaryDir dir;
  storeModel(dir, 39);
  ProgramRun run(dir.path());
  ASSERT_TRUE(App::Event_Open());
  App::Event_Close();
  // The second close must not reach the MIDI layer again.
  App::Event_Close();
  EXPECT_EQ(std::count(run.log.begin(), run.log.end(), "midi close"), 1);
}

}  // namespace

namespace {

// Anything that is not three whole banks is reported, kept aside as a rescued
// copy and replaced by the factory banks; quit then writes whole banks.
TEST(StartUp, StoredBanksThatAreNotThreeWholeBanksAreReportedAndKeptAside) {
  const std::string start = "Doruz  Data >", end = "< Doruz  Data";
  struct Case {
    const char* what;
    std::string stored;
    bool kept;
  };
  // Only exactly 98304 bytes between the two markers are accepted; bytes before the start marker
  // or after the end marker are ignored.
  const Case cases[] = {
      {"an empty file", "", true},
      {"no markers", std::string(5000, 'x'), true},
      {"a content of 1,000 bytes", start + std::string(1000, 'y') + end, true},
      {"too short to mean anything", start + end, true},
      {"banks cut short by one record", start + std::string(98304 - 256, 'z') + end, true},
      {"banks cut short by one byte", start + std::string(98303, 'z') + end, true},
      {"no end marker", start + std::string(98304, 'z'), true},
      {"bytes inserted between the markers",
       start + std::string(1000, 'z') + "inserted" + std::string(98304 - 1000, 'z') + end, true},
      {"one byte too many", start + std::string(98305, 'z') + end, true},
      {"banks twice over", start + std::string(2 * 98304, 'z') + end, true},
      {"whole banks", start + std::string(98304, 'z') + end, false},
      {"whole banks with bytes around the markers", "prefix" + start + std::string(98304, 'z') + end + "tail", false},
  };
  for (const auto& c : cases) {
    ProgramState::resetAll();
    QTemporaryDir dir;
    storeModel(dir, 37);
    std::ofstream(fileIn(dir, "doruz4.dat"), std::ios::binary) << c.stored;
    ProgramRun run(dir.path());
    ASSERT_TRUE(App::Event_Open());
    // The factory content that rejected banks are replaced with.
    const Bytes factory = ZIZ_FileL_Module::allBanksContent(
        Bytes(TextResources::razivudoriRA().begin(), TextResources::razivudoriRA().end()));
    if (c.kept) {
      EXPECT_EQ(ZIZ_FileL_Module::FormatDoruz(), factory) << c.what;
    }
    App::Event_Close();
    // When nothing was kept the file is missing, the stream reads nothing and keptBytes is empty,
    // which matches the expected empty string.
    std::ifstream old(fileIn(dir, "doruz4.dat.old"), std::ios::binary);
    const std::string keptBytes((std::istreambuf_iterator<char>(old)), {});
    EXPECT_EQ(keptBytes, c.kept ? c.stored : "") << c.what;
    EXPECT_EQ(std::filesystem::exists(fileIn(dir, "doruz4.dat.old")), c.kept) << c.what;
    ASSERT_EQ(run.problems.size(), c.kept ? 1u : 0u) << c.what;
    if (c.kept) {
      EXPECT_NE(run.problems[0].find("doruz4.dat.old\""), std::string::npos) << run.problems[0];
      EXPECT_NE(run.problems[0].find("factory banks"), std::string::npos) << run.problems[0];
    }
    // Every case, kept or not, ends with whole banks written at quit.
    EXPECT_EQ(std::filesystem::file_size(fileIn(dir, "doruz4.dat")), 98330u) << c.what;
  }
}

}  // namespace

namespace {

TEST(StartUp, TheDataFolderIsTheOneGivenOrThePerUserOneAndIsCreated) {
  QTemporaryDir home;
  // A path whose parents do not exist yet, to show that GetSystemFolders creates all of it.
  const QString given = home.path() + "/not/yet/there";
  App::setDataDir(given);
  App::GetSystemFolders();
  EXPECT_EQ(Declarations::App_App_Path, given.toStdString() + "/");
  EXPECT_TRUE(std::filesystem::is_directory(given.toStdString()));

  // Without a folder given: the per-user application data folder, created when missing.
  const QByteArray savedDataHome = qgetenv("XDG_DATA_HOME");
  qputenv("XDG_DATA_HOME", (home.path() + "/share").toUtf8());
  App::setDataDir({});
  App::GetSystemFolders();
  if (savedDataHome.isNull())
    qunsetenv("XDG_DATA_HOME");
  else
    qputenv("XDG_DATA_HOME", savedDataHome);
  const std::string prefix = home.path().toStdString() + "/share/";
  // rfind from position 0 returns 0 only when the path starts with prefix.
  EXPECT_EQ(Declarations::App_App_Path.rfind(prefix, 0), 0u) << Declarations::App_App_Path;
  EXPECT_EQ(Declarations::App_App_Path.back(), '/');
  EXPECT_TRUE(std::filesystem::is_directory(Declarations::App_App_Path));
}

}  // namespace

TEST(StartUp, WhatTheMidiLayerHasToSayReachesTheUser) {
  std::vector<std::string> told;
  ProblemReport::handler() = [&](const std::string& message) { told.push_back(message); };
  // Wiring is what installs midiHooks().warn; without it warn would be empty and the assert would
  // fail.
  App::wireWindows();
  ASSERT_TRUE(midiHooks().warn);
  midiHooks().warn("Couldn't create a MIDI Client...");
  EXPECT_EQ(told, (std::vector<std::string>{"Couldn't create a MIDI Client..."}));
  // Cleared so that later reports do not reach the lambda that captures this test's local told.
  ProblemReport::handler() = nullptr;
}
