#pragma once

#include <QCheckBox>
#include <QMimeData>
#include <QPushButton>
#include <string_view>

#include <memory>

#include "banks/bank_grid.h"
#include "banks/program_drag.h"
#include "core/tools/breeding.h"
#include "editor/editor_actions.h"
#include "tools/exclusion_grid.h"
#include "tools/offspring_list.h"
#include "tools/snd_mut.h"
#include "tools_fixture.h"

// The genetics window over the emulated instrument, breeding with a fixed seed.
inline constexpr uint32_t Seed = 4242;

class GeneticsTest : public ToolsTest {
 protected:
  using Action = EditorActions::Action;
  void SetUp() override {
    ToolsTest::SetUp();
    SndMut::randomSeed() = [] { return Seed; };
  }
  SndMut* open() {
    EXPECT_TRUE(EditorActions::run(Action::Genetics));
    QApplication::processEvents();
    return SndMut::existing();
  }
  static void clickParent(SndMut* w, int index, int row) {
    BankGrid* list = w->PrList[static_cast<size_t>(index)];
    list->scrollTo(list->rows().index(row, 1));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->cellRect(row, 1).center());
  }
  // Mother and father chosen with auditions off, then one pass of a mode.
  SndMut* bred(int mother, int father, Breeding::Mode mode = Breeding::Mode::Mix) {
    SndMut* w = open();
    w->AutoA->setChecked(false);
    clickParent(w, 0, mother);
    clickParent(w, 1, father);
    w->GenR[static_cast<size_t>(mode)]->click();
    return w;
  }
  static std::vector<QString> column(const OffspringList* list, int c) {
    std::vector<QString> out;
    for (int r = 0; r < list->rowCount(); ++r) out.push_back(list->rows().index(r, c).data().toString());
    return out;
  }
  static void clickGrid(SndMut* w, int row, int col) {
    w->PPGrid->scrollTo(w->PPGrid->rows().index(row, col));
    QTest::mouseClick(w->PPGrid->viewport(), Qt::LeftButton, {}, w->PPGrid->cellRect(row, col).center());
  }
};

// A drag as another list makes it: its marker under the program drag type.
inline std::unique_ptr<QMimeData> dragOf(std::string_view marker) {
  auto data = std::make_unique<QMimeData>();
  data->setData(ProgramDrag::mimeType(), QByteArray(marker.data(), static_cast<qsizetype>(marker.size())));
  return data;
}
