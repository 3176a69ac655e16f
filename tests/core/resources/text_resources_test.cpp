/*
 * Checks the built-in program texts: each model's initial program and its factory bank text.
 * Initial programs are loaded through Doruz_program::INITIALIZE under the global active model.
 * Bank records are cut out between two marker strings, loaded with SetData, checked against the
 * layout ranges by whyInvalid, and must each survive a pack and unpack round trip through ZIZ_Zip.
 * InitialProgram::unpackedFrom is tested on hand-built texts to pin down exactly which bytes it
 * reads.
 */
#include <gtest/gtest.h>

#include <span>
#include <string>

#include "core/captions/caption_module.h"
#include "core/params/program_layout.h"
#include "core/program/doruz_program.h"
#include "core/program/initial_program.h"
#include "core/resources/text_resources.h"
#include "core/state/module_new.h"
#include "core/sysex/ziz_zip.h"

namespace {

// Returns a view into the string's bytes without copying and without a bounds check. Callers keep
// from + count within the string, which the marker and size assertions ensure.
std::span<const uint8_t> bytesOf(const std::string& s, size_t from, size_t count) {
  return std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(s.data()) + from, count);
}

struct ModelTexts {
  int model;
  const std::string& (*initial)();
  const std::string& (*banks)();
  size_t volumePos;  // where the model keeps the program volume
};
// The Keyboard keeps the volume one position later than the Desktop (41 against 40).
const ModelTexts kModels[] = {
    {ModuleNew::DesktopModel, TextResources::InitialProgramDK, TextResources::razivudoriRA, 40},
    {ModuleNew::KeyboardModel, TextResources::InitialProgramKB, TextResources::doruzbanksKB, 41},
};

TEST(TextResources, InitialProgramsLoadThroughTheRecord) {
  for (const ModelTexts& m : kModels) {
    // 298 bytes is five leading bytes plus a 256-byte record packed into 293 bytes.
    ASSERT_GE(m.initial().size(), 298u);
    // INITIALIZE reads the active model, so the model must be set before the program is built.
    ModuleNew::DORUZ_MODEL = m.model;
    Doruz_program p;
    p.INITIALIZE();
    ASSERT_TRUE(p.OK()) << m.model;
    EXPECT_EQ(p.Name(), "Basic Program   ");
    EXPECT_EQ(p.Cat(), 0);
    // a plain sound: filter open, amplifier sustain full, volume up, sequencer off
    EXPECT_EQ(p.byte(20), 164);
    EXPECT_EQ(p.byte(38), 127);
    EXPECT_GT(p.byte(m.volumePos), 0);
    // Desktop position 100 and Keyboard position 106 are the sequencer switches that are also
    // checked below.
    EXPECT_EQ(p.byte(m.model == ModuleNew::DesktopModel ? 100 : 106), 0);
  }
}

TEST(TextResources, FactoryBanksFrameThreeBanksOfValidPrograms) {
  const std::string start = "Doruz  Data >";
  const std::string end = "< Doruz  Data";
  for (const ModelTexts& m : kModels) {
    const std::string& text = m.banks();
    const size_t from = text.find(start);
    ASSERT_NE(from, std::string::npos);
    const size_t to = text.find(end, from + start.size());
    ASSERT_NE(to, std::string::npos);
    // 98304 bytes is 384 records of 256 bytes, or three banks of 128. A wrong count fails here,
    // before the slot loop reads 256 * 384 bytes past the marker.
    ASSERT_EQ(to - from - start.size(), 98304u) << m.model;
    for (size_t slot = 0; slot < 384; ++slot) {
      Doruz_program p;
      const auto record = bytesOf(text, from + start.size() + 256 * slot, 256);
      p.SetData(Bytes(record.begin(), record.end()));
      ASSERT_TRUE(p.OK());
      EXPECT_EQ(p.Name().substr(0, 6), "Basic ") << slot;
      // every record also survives the trip to the instrument and back
      EXPECT_EQ(ZIZ_Zip::UnPackData(ZIZ_Zip::PackData(record)), p.GetData());
    }
  }
}

// What makes a record a program the instrument accepts: every sound byte
// inside its row's range, every step inside its track's range, a printable
// name. Empty when it is one; otherwise the first byte that is not.
std::string whyInvalid(int model, const Bytes& data) {
  // The checks run in order, so the message names the first failing byte: layout rows first, then
  // steps, then the name.
  if (data.size() != 256) return "not 256 bytes";
  for (const auto& row : ProgramLayout::layoutFor(model)) {
    if (!row.hasParameter()) continue;
    const int v = data[static_cast<size_t>(row.index)];
    if (v < row.min || v > row.max) return "position " + std::to_string(row.index) + " holds " + std::to_string(v);
  }
  // Steps at 120..135 may reach 127, while steps at 136..183 may reach only 126.
  for (size_t i = 120; i <= 183; ++i)
    if (data[i] > (i < 136 ? 127 : 126)) return "step at " + std::to_string(i);
  // The 16 name bytes at 184..199 must each lie in 32..127.
  for (size_t i = 184; i <= 199; ++i)
    if (data[i] < 32 || data[i] > 127) return "name character at " + std::to_string(i);
  return {};
}

TEST(TextResources, EveryBuiltInProgramIsAValidPlainSound) {
  struct Switch {
    int desktop, keyboard;
    const char* what;
  };
  // Oscillator shapes must not read OFF; arpeggiator and sequencer stay off.
  const Switch oscillators[] = {{2, 2, "oscillator 1 shape"}, {8, 8, "oscillator 2 shape"}};
  const Switch offSwitches[] = {{98, 104, "arpeggiator"}, {100, 106, "sequencer"}};
  for (const ModelTexts& m : kModels) {
    SCOPED_TRACE(m.model);
    ModuleNew::DORUZ_MODEL = m.model;
    Doruz_program initial;
    initial.INITIALIZE();
    const bool desktop = m.model == ModuleNew::DesktopModel;
    EXPECT_EQ(whyInvalid(m.model, initial.GetData()), "");
    for (const Switch& s : oscillators)
      EXPECT_NE(CaptionModule::SndValDes(CaptionModule::Kind::OscShape, initial.byte(size_t(desktop ? s.desktop : s.keyboard))),
                "OFF")
          << s.what;
    for (const Switch& s : offSwitches) EXPECT_EQ(initial.byte(size_t(desktop ? s.desktop : s.keyboard)), 0) << s.what;

    const std::string& text = m.banks();
    // 13 is the length of the opening marker, so from points at the first record byte.
    const size_t from = text.find("Doruz  Data >") + 13;
    for (size_t slot = 0; slot < 384; ++slot) {
      const auto record = bytesOf(text, from + 256 * slot, 256);
      EXPECT_EQ(whyInvalid(m.model, Bytes(record.begin(), record.end())), "") << "factory slot " << slot;
    }
  }
}

// Only bytes 5..297 of an initial-program text are read; a shorter text
// gives no program rather than a record read past its end.
TEST(TextResources, InitialProgramTextIsReadAtBytes5To297Only) {
  Bytes data(256);
  // Each byte 255 - i differs from its neighbours, and half of them have the top bit set, so a
  // shifted or truncated read cannot reproduce data.
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(255 - i);
  const Bytes packed = ZIZ_Zip::PackData(data);
  const std::string body(packed.begin(), packed.end());
  struct Case {
    const char* what;
    std::string text;
    bool gives;
  };
  // The packed body is 293 bytes, so five leading bytes make exactly 298. Dropping one body byte,
  // or dropping the leading bytes, leaves fewer than 298 and must give an empty result.
  const Case cases[] = {
      {"exactly 298 bytes", "ABCDE" + body, true},
      {"any five leading bytes", std::string(5, '\xFF') + body, true},
      {"bytes after 297 ignored", "ABCDE" + body + "trailing text", true},
      {"one byte short", "ABCDE" + body.substr(0, 292), false},
      {"no leading bytes", body, false},
      {"empty", "", false},
  };
  for (const Case& c : cases) {
    const Bytes got = InitialProgram::unpackedFrom(c.text);
    if (c.gives)
      EXPECT_EQ(got, data) << c.what;
    else
      EXPECT_TRUE(got.empty()) << c.what;
  }
}

TEST(TextResources, AccessorsReturnTheSameObjectEveryCall) {
  for (const ModelTexts& m : kModels) {
    // Each accessor must return the same object on every call, and the two models' initial texts
    // must be distinct objects.
    EXPECT_EQ(&m.initial(), &m.initial());
    EXPECT_EQ(&m.banks(), &m.banks());
  }
  EXPECT_NE(&TextResources::InitialProgramDK(), &TextResources::InitialProgramKB());
}

}  // namespace
