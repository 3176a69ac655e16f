#include <gtest/gtest.h>

#include <span>
#include <string>

#include "core/program/doruz_program.h"
#include "core/resources/text_resources.h"
#include "core/state/module_new.h"
#include "core/sysex/ziz_zip.h"

namespace {

std::span<const uint8_t> bytesOf(const std::string& s, size_t from, size_t count) {
  return std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(s.data()) + from, count);
}

struct ModelTexts {
  int model;
  const std::string& (*initial)();
  const std::string& (*banks)();
  size_t volumePos;  // where the model keeps the program volume
};
const ModelTexts kModels[] = {
    {ModuleNew::DesktopModel, TextResources::InitialProgramDK, TextResources::razivudoriRA, 40},
    {ModuleNew::KeyboardModel, TextResources::InitialProgramKB, TextResources::doruzbanksKB, 41},
};

TEST(TextResources, InitialProgramsLoadThroughTheRecord) {
  for (const ModelTexts& m : kModels) {
    ASSERT_GE(m.initial().size(), 298u);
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

TEST(TextResources, AccessorsReturnTheSameObjectEveryCall) {
  for (const ModelTexts& m : kModels) {
    EXPECT_EQ(&m.initial(), &m.initial());
    EXPECT_EQ(&m.banks(), &m.banks());
  }
  EXPECT_NE(&TextResources::InitialProgramDK(), &TextResources::InitialProgramKB());
}

}  // namespace
