#include <gtest/gtest.h>

#include <QFontMetrics>

#include "controls/canvas.h"
#include "core/program/doruz_program.h"
#include "core/state/module_new.h"
#include "editor/panel/edit_a_con.h"
#include "support/drawn_text.h"

// The program panel's own texts against their room, measured as drawn, at
// the editor's scales: the Program page at 150, 100, 75 and 50 %, the
// Sequencer page's thumbnail at 100 and 50 %; scale 1 is also the section
// window's.
namespace {

struct Scale {
  const char* where;
  float factor;
};
const Scale kScales[] = {
    {"Program page 150 %", 1.5f},         {"Program page 100 %", 1.0f},
    {"Program page 75 %", 0.75f},         {"Program page 50 %", 0.5f},
    {"thumbnail 100 %", 1.0f / 2.6f},     {"thumbnail 50 %", 0.5f / 2.6f},
};

const char* const kNames[] = {"WWWWWWWWWWWWWWWW", "MMMMMMMMMMMMMMMM", "@@@@@@@@@@@@@@@@", "%%%%%%%%%%%%%%%%",
                              "Basic Program   "};

class PanelTextRoom : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override { ModuleNew::DORUZ_MODEL = GetParam(); }
};

std::string modelName(const ::testing::TestParamInfo<int>& info) {
  return info.param == ModuleNew::DesktopModel ? "Desktop" : "Keyboard";
}

QString withoutTrailingBlanks(QString s) {
  while (s.endsWith(QLatin1Char(' '))) s.chop(1);
  return s;
}

// A whole 16-character name shows inside the name label, in the designed
// type where it fits and a smaller or narrower one where it does not.
TEST_P(PanelTextRoom, TheProgramNameShowsWholeAtEveryScale) {
  EditACon panel(nullptr, Engine::Panel::Main);
  const ProgramRef program = newProgram();
  program->INITIALIZE();
  for (const Scale& scale : kScales) {
    panel.ScaleMe(scale.factor);
    const int designed = panel.scaled(18);
    for (const char* name : kNames) {
      SCOPED_TRACE(testing::Message() << scale.where << ", \"" << name << "\"");
      program->SetName(name);
      panel.ShowLabels(*program);
      const QLabel* label = panel.CurSndT;
      ASSERT_EQ(label->text().toStdString(), name);
      const QFontMetrics metrics(label->font());
      const int width = metrics.horizontalAdvance(withoutTrailingBlanks(label->text()));
      EXPECT_LE(width, label->contentsRect().width()) << "the name is cut";
      EXPECT_LE(label->font().pixelSize(), std::max(designed, 1)) << "never larger than designed";
      if (std::string(name) == "Basic Program   " && scale.factor >= 1.0f) {
        EXPECT_EQ(label->font().pixelSize(), designed) << "a name that fits keeps the designed type";
        EXPECT_EQ(label->font().stretch(), controlFont("Arial", designed, true).stretch());
      }
    }
  }
}

// The Tempo knob's value ("30 bpm" .. "250 bpm") stands under the knob, clear
// of the knob and of its label, inside the control, and the control covers no
// other control.
TEST_P(PanelTextRoom, TheTempoValueStandsUnderTheKnobNotAcrossIt) {
  const int tempo = GetParam() == ModuleNew::DesktopModel ? 95 : 101;
  EditACon panel(nullptr, Engine::Panel::Main);
  for (const Scale& scale : kScales) {
    panel.ScaleMe(scale.factor);
    QelVirCont& knob = panel.ParV[static_cast<size_t>(tempo)];
    const QRect control(knob.Left, knob.Top, knob.Width, knob.Height);
    for (int other = 0; other < EditACon::ControlCount; ++other) {
      const QelVirCont& o = panel.ParV[static_cast<size_t>(other)];
      if (other != tempo) {
        EXPECT_FALSE(control.intersects(QRect(o.Left, o.Top, o.Width, o.Height))) << scale.where << ": over " << other;
      }
    }
    for (int value : {30, 120, 250}) {
      SCOPED_TRACE(testing::Message() << scale.where << ", " << value << " bpm");
      expectValueAndLabelClearOfTheKnob(knob, "Tempo", [&] { panel.Par_SetValue(tempo, value, false); });
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Models, PanelTextRoom, ::testing::Values(ModuleNew::DesktopModel, ModuleNew::KeyboardModel),
                         modelName);

}  // namespace
