#pragma once

#include <QImage>
#include <QLabel>
#include <QWidget>
#include <array>
#include <functional>

#include "controls/canvas.h"
#include "controls/env_class.h"
#include "controls/painted_panel.h"
#include "controls/qel_led.h"
#include "controls/qel_vir_cont.h"
#include "core/engine/engine_state.h"
#include "core/program/doruz_program.h"

// A static text of the panel (name, category, bank/number) that answers the
// press itself, so a click on it never reaches the panel's controls.
class PanelLabel : public QLabel {
  Q_OBJECT
 public:
  using QLabel::QLabel;
  std::function<bool(int, int)> onMouseDown;  // true: the release follows
  std::function<void(int, int)> onMouseUp;

 protected:
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;

 private:
  bool tracking_ = false;
};

// The program panel: the whole sound program of the active model on one
// 1150 x 670 design surface. It paints its background, section titles, LCD
// and the pictures of its 111 virtual controls into one backing picture, and
// hands presses, drags, releases and the wheel to the control under the
// pointer. Two exist: the editor window's (EditX.EA) and the section window's
// (FlashEA.EA); each registers itself for the engine and the program display.
class EditACon : public PaintedPanel, public Engine::ProgramPanelView {
  Q_OBJECT
 public:
  static constexpr int ControlCount = 111;

  explicit EditACon(QWidget* parent = nullptr, Engine::Panel role = Engine::Panel::Main);
  ~EditACon() override;

  float ScaleWN = 1.0f;
  std::array<QelVirCont, ControlCount> ParV;
  int CurControl = 0;

  PanelLabel* CurSndT = nullptr;
  EnvClass* Env0 = nullptr;
  EnvClass* Env2 = nullptr;
  EnvClass* Env1 = nullptr;
  PanelLabel* CurSndC = nullptr;
  PanelLabel* CurSndN = nullptr;
  QelLed* ParSyncE = nullptr;
  QelLed* ParSyncO = nullptr;

  bool CurSndT_MouseDown(int x, int y);
  void CurSndT_MouseUp(int x, int y);
  bool CurSndC_MouseDown(int x, int y);
  void CurSndC_MouseUp(int x, int y);
  bool CurSndN_MouseDown(int x, int y);
  void Event_Paint(Canvas& g) override;
  void Event_Open();
  bool Event_MouseDown(int x, int y, bool contextual = false) override;
  void Event_MouseDrag(int x, int y) override;
  void Event_MouseUp(int x, int y) override;
  bool Event_MouseWheel(int x, int y, int deltaX, int deltaY) override;
  void ScaleMe(float factor);
  void SetInitial();
  void setBounds(int left, int top, int width, int height);
  void SetParametersKB();
  void SetParametersDK();
  // Shows a value on ParV(index); with send the control reports it to the
  // engine as a user change. An index outside 0..110 changes nothing.
  void Par_SetValue(int index, int value, bool send);
  int FindControl(int x, int y) const;
  void FlashMe(int section);
  int FindFlash(int x, int y) const;

  // The three labels from a program and the current bank slot. The category
  // label follows a rename of the shown program's category.
  void ShowLabels(const Doruz_program& program);
  // Controls 0..lastIndex and the three envelope graphs from a program, shown
  // only (nothing reaches the engine).
  void ShowValues(const Doruz_program& program, int lastIndex);
  EnvClass* envelope(int graph) const;  // 0 Env0, 1 Env1, 2 Env2, else nullptr

  // Engine::ProgramPanelView
  void Par_SetValue(int index, int value) override { Par_SetValue(index, value, false); }
  void EnvSetValue(int graph, int stage, int value) override;

  // Converts a design value at the panel's scale to whole pixels (the one
  // conversion used for everything the panel places).
  int scaled(double design) const;

 private:
  void placeLabels();
  void fitName();
  void drawControl(int index);
  void showCategoryName();

  int shownCategory_ = -1;    // the category number CurSndC names; -1 before any program
  int categoryListener_ = 0;  // CategoryNames listener id
};
