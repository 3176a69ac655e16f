/*
 * Checks how sequence templates are cut out of programs, listed for a bank, written to a template
 * file and read back. A record holds a 16-byte name, the 64 step bytes starting at program byte
 * 120 and program bytes 91 and 92, 82 bytes in all. A file wraps whole records between a start
 * marker and an end marker. The reader gets good files, damaged files, a record whose bytes spell
 * the end marker, and random bytes; it must return either whole records with an empty message or
 * no records with a reason.
 */
#include <gtest/gtest.h>

#include <random>

#include "core/files/data_framing.h"
#include "core/files/template_file.h"
#include "core/sequencer/sequence_templates.h"
#include "core/state/declaration_module.h"

namespace {

using Record = Seq_Module::SequenceTemplateRecord;

// Fills data byte i with (i * 7 + seed) % 128, so different seeds give different, repeatable
// programs whose bytes stay below 128.
ProgramRef programNamed(const std::string& name, int seed) {
  ProgramRef p = newProgram();
  Bytes data(Doruz_program::ProgramDataSize);
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>((i * 7 + static_cast<size_t>(seed)) % 128);
  p->SetData(data);
  p->SetName(name);
  return p;
}

// Wraps a payload between the two markers the reader looks for, with nothing before or after them.
Bytes framed(const Bytes& payload) {
  Bytes f(ZIZ_FileL_Module::DataStart.begin(), ZIZ_FileL_Module::DataStart.end());
  f.insert(f.end(), payload.begin(), payload.end());
  f.insert(f.end(), ZIZ_FileL_Module::DataEnd.begin(), ZIZ_FileL_Module::DataEnd.end());
  return f;
}

// Steps sit at record offsets 16..79, right after the name, and the last two record bytes copy
// program bytes 91 and 92. A null program gives a record whose name is sixteen blanks.
TEST(SequenceTemplateRecord, NameStepsAndBytes91And92OfTheProgram) {
  const ProgramRef p = programNamed("Bass Line       ", 3);
  const Record r = SequenceTemplates::recordOf(p.get());
  EXPECT_EQ(SequenceTemplates::nameOf(r), "Bass Line       ");
  const auto steps = SequenceTemplates::stepsOf(r);
  for (size_t k = 0; k < 64; ++k) EXPECT_EQ(steps[k], p->byte(120 + k)) << k;
  EXPECT_EQ(r[80], p->byte(91));
  EXPECT_EQ(r[81], p->byte(92));
  const Record blank = SequenceTemplates::recordOf(nullptr);
  EXPECT_EQ(SequenceTemplates::nameOf(blank), std::string(16, ' '));
}

// Rows count from 1 and pad to three digits, but longer numbers are kept whole: 999 shows as 1000.
TEST(SequenceTemplateRecord, RowNumbersHaveAtLeastThreeDigits) {
  EXPECT_EQ(SequenceTemplates::rowNumber(0), "001");
  EXPECT_EQ(SequenceTemplates::rowNumber(127), "128");
  EXPECT_EQ(SequenceTemplates::rowNumber(999), "1000");
}

// Fills all 128 slots of bank 1 so the length and order of the list can be checked; the first step
// byte of entry 127 sits at record offset 16. Bank 3, which this test leaves unset, gives an empty
// list.
TEST(SequenceTemplates, BankGivesItsHundredTwentyEightProgramsInOrder) {
  for (int p = 0; p < 128; ++p)
    Declaration_Module::EVL_PROG[1][static_cast<size_t>(p)] = programNamed("Prog " + std::to_string(p), p);
  const auto list = SequenceTemplates::bankTemplates(1);
  ASSERT_EQ(list.size(), 128u);
  EXPECT_EQ(SequenceTemplates::nameOf(list[5]).substr(0, 6), "Prog 5");
  EXPECT_EQ(list[127][16], Declaration_Module::EVL_PROG[1][127]->byte(120));
  EXPECT_TRUE(SequenceTemplates::bankTemplates(3).empty());
}

// Three 82-byte records take 246 bytes, so the two markers account for the other 26 of the 272.
TEST(TemplateFile, ThreeTemplatesRoundTripIn272Bytes) {
  std::vector<Record> list;
  for (int i = 0; i < 3; ++i) list.push_back(SequenceTemplates::recordOf(programNamed("T" + std::to_string(i), i).get()));
  const auto built = ZIZ_FileL_Module::buildTemplateFile(&list);
  ASSERT_EQ(built.content.size(), 272u);
  EXPECT_TRUE(built.message.empty());
  const auto read = ZIZ_FileL_Module::readTemplateFile(built.content);
  ASSERT_TRUE(read.ok) << read.message;
  EXPECT_EQ(read.records, list);
}

// An empty list and a missing list are told apart: the first gets an explanation, the second no
// message. Save_Sequence_Templates reads SEQ_COL, which emplace leaves as an empty list.
TEST(TemplateFile, NothingToSave) {
  std::vector<Record> none;
  const auto empty = ZIZ_FileL_Module::buildTemplateFile(&none);
  EXPECT_TRUE(empty.content.empty());
  EXPECT_EQ(empty.message, "Nothing to save.");
  const auto absent = ZIZ_FileL_Module::buildTemplateFile(nullptr);
  EXPECT_TRUE(absent.content.empty());
  EXPECT_TRUE(absent.message.empty()) << "before the list exists there is nothing to say";
  Seq_Module::SEQ_COL.emplace();
  EXPECT_EQ(ZIZ_FileL_Module::Save_Sequence_Templates().message, "Nothing to save.");
}

struct RefusalCase {
  const char* what;
  Bytes file;
  bool ok;
  size_t records;
};
void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.what; }

class TemplateFileRead : public testing::TestWithParam<RefusalCase> {};

// A failed read must never return partial records and must always carry a message; a successful
// read carries none.
TEST_P(TemplateFileRead, AcceptsOnlyWholeFramedTemplates) {
  const RefusalCase& c = GetParam();
  const auto read = ZIZ_FileL_Module::readTemplateFile(c.file);
  EXPECT_EQ(read.ok, c.ok);
  EXPECT_EQ(read.records.size(), c.records);
  EXPECT_EQ(read.message.empty(), c.ok) << "a refusal always says why";
}

// Appends the characters of tail as raw bytes.
Bytes withTail(Bytes b, const std::string& tail) {
  b.insert(b.end(), tail.begin(), tail.end());
  return b;
}

// Data between the markers must be a whole number of 82-byte records: 82 and 164 bytes read, while
// 81 and 83 are refused. Zero bytes read as an empty list, and bytes after the end marker are
// ignored. A missing or misordered marker is refused.
INSTANTIATE_TEST_SUITE_P(
    Cases, TemplateFileRead,
    testing::Values(RefusalCase{"one template", framed(Bytes(82, 7)), true, 1},
                    RefusalCase{"two templates and bytes after the end marker", withTail(framed(Bytes(164, 1)), "xyz"),
                                true, 2},
                    RefusalCase{"markers with nothing between them", framed({}), true, 0},
                    RefusalCase{"83 bytes of template data", framed(Bytes(83, 1)), false, 0},
                    RefusalCase{"81 bytes of template data", framed(Bytes(81, 1)), false, 0},
                    RefusalCase{"no markers", Bytes(300, 65), false, 0},
                    RefusalCase{"start marker only", Bytes(ZIZ_FileL_Module::DataStart.begin(),
                                                           ZIZ_FileL_Module::DataStart.end()),
                                false, 0},
                    RefusalCase{"end marker before start marker",
                                withTail(Bytes(ZIZ_FileL_Module::DataEnd.begin(), ZIZ_FileL_Module::DataEnd.end()),
                                         std::string(ZIZ_FileL_Module::DataStart)),
                                false, 0},
                    RefusalCase{"empty", {}, false, 0}));

// The record's first bytes copy the end marker. The reader must still take both records whole
// rather than stopping at the first copy inside the data.
TEST(TemplateFile, ANameSpellingTheEndMarkerDoesNotCutTheFile) {
  Record r{};
  const std::string_view end = ZIZ_FileL_Module::DataEnd;
  std::copy(end.begin(), end.end(), r.begin());
  const std::vector<Record> list{r, r};
  const auto read = ZIZ_FileL_Module::readTemplateFile(ZIZ_FileL_Module::buildTemplateFile(&list).content);
  ASSERT_TRUE(read.ok) << read.message;
  EXPECT_EQ(read.records, list);
}

// A fixed seed makes the 2000 rounds repeatable. Every third round starts with the start marker
// and every fifth ends with the end marker, so some inputs reach the record-splitting path. A
// successful read must not claim more record bytes than the input holds.
TEST(TemplateFile, ArbitraryBytesNeverReadPastTheirEnd) {
  std::mt19937 random(99);
  std::uniform_int_distribution<int> byte(0, 255), size(0, 400);
  const Bytes start(ZIZ_FileL_Module::DataStart.begin(), ZIZ_FileL_Module::DataStart.end());
  for (int round = 0; round < 2000; ++round) {
    Bytes data(static_cast<size_t>(size(random)));
    for (auto& b : data) b = static_cast<uint8_t>(byte(random));
    if (round % 3 == 0) data.insert(data.begin(), start.begin(), start.end());
    if (round % 5 == 0) data = withTail(data, std::string(ZIZ_FileL_Module::DataEnd));
    const auto read = ZIZ_FileL_Module::readTemplateFile(data);
    if (read.ok) EXPECT_LE(read.records.size() * 82, data.size());
    else EXPECT_TRUE(read.records.empty());
  }
}

}  // namespace
