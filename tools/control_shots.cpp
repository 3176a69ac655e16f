/*
 * Renders a fixed set of knobs, value boxes, LEDs, buttons, a label, an envelope, wheels and
 * keyboards onto one panel at scales 0.5, 1 and 2, and saves each picture as a PNG. `main` checks
 * the argument and makes the folder, then calls `shoot` once per scale. `shoot` builds a fresh
 * panel, sets values and pressed states, and grabs the panel into a picture. The first scale whose
 * picture cannot be written stops the run.
 */
#include <QApplication>
#include <QDir>
#include <QPainter>
#include <cstdio>

#include "controls/button_class.h"
#include "controls/env_class.h"
#include "controls/grand_piano_cl.h"
#include "controls/grand_piano_class.h"
#include "controls/parameter_p.h"
#include "controls/qel_but.h"
#include "controls/qel_label.h"
#include "controls/qel_led.h"
#include "controls/qel_vir_cont.h"

// Pictures of every control at three display scales, for looking at them by
// eye: `control_shots FOLDER` writes controls_0.5.png, controls_1.png and
// controls_2.png into FOLDER.
namespace {

// Holds the virtual controls, which are not widgets, and draws their images itself over a dark
// background. Controls with a null image are skipped.
class ShotPanel : public QWidget {
 public:
  std::vector<QelVirCont> controls;
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), QColor(0x2B, 0x2E, 0x33));
    for (const auto& c : controls)
      if (!c.ImageX.isNull()) p.drawImage(c.Left, c.Top, c.ImageX);
  }
};

// The picture at scale s; false when it could not be written.
bool shoot(float s, const QString& path) {
  // Scales a design coordinate and truncates it: 820 at scale 0.5 gives 410.
  auto w = [s](int v) { return static_cast<int>(v * s); };
  ShotPanel panel;
  panel.resize(w(820), w(420));
  panel.controls.resize(6);
  panel.controls[0].InitializeMe(0, "Osc 1 Freq", 20, 42, 65, 64, 0, 120, QelVirCont::Knob, 7, 0);
  panel.controls[1].InitializeMe(1, "Resonance", 95, 42, 65, 64, 0, 127, QelVirCont::Knob, 7, 0);
  panel.controls[2].InitializeMe(2, "Destination", 170, 42, 120, 32, 0, 50, QelVirCont::ValueBox, 40, 0);
  panel.controls[3].InitializeMe(3, "Sync", 170, 82, 65, 16, 0, 1, QelVirCont::LedLeft, 7, 0);
  panel.controls[4].InitializeMe(4, "Repeat Mode ", 300, 42, 68, 30, 0, 2, QelVirCont::LedCentred, 7, 0);
  panel.controls[5].InitializeMe(5, "Key Amount", 380, 42, 65, 64, 0, 127, QelVirCont::Knob, 7, 0);
  const int values[] = {60, 127, 12, 1, 2, 0};
  // Each control is scaled before it takes its value, from `values` by the same index.
  for (int i = 0; i < 6; ++i) {
    panel.controls[i].ScaleMe(s);
    panel.controls[i].setValue(values[i], false);
  }

  auto* but = new QelBut(&panel);
  but->SetMe("Program Banks", 99, rgb(0x293047), rgb(0x202020), rgb(0x00FFFF), rgb(0x2D8CBA), rgb(0), 0);
  but->SetJustific(1, w(10), 0, 1);
  but->setBounds(w(470), w(30), w(80), w(15));
  auto* label = new QelLabel(&panel);
  label->setBounds(w(560), w(30), w(180), w(14));
  label->InitializeMe("Trn", "Arial", w(10), rgb(0xFFFFFF), false, 0, rgb(0));
  label->Caption("Trn NRPN Index: 12 Val: 64");
  auto* led = new QelLed(&panel);
  led->SetMe("Adj Osc 1+2", 600, 470, 76, 100, 15, 0, 1);
  led->ScaleMe(s);
  led->xValue = 1;
  auto* ok = new ButtonClass(&panel);
  ok->setGeometry(w(600), w(60), 60, 18);
  ok->setCaption("OK");
  auto* env = new EnvClass(&panel);
  env->InitializePar(28, 29, 30, 31);
  env->ScaleMe(s);
  env->setBounds(w(20), w(120), w(218), w(80));
  env->SetValueS(20, 50, 80, 40);
  auto* mod = new ParameterP(&panel);
  mod->move(w(260), w(120));
  mod->CntType = 30;
  mod->Max = 127;
  mod->Event_Open();
  mod->SetValue(90);
  auto* pitch = new ParameterP(&panel);
  pitch->move(w(290), w(120));
  pitch->CntType = 31;
  pitch->Max = 127;
  pitch->Event_Open();
  auto* piano = new GrandPiano_Class(&panel);
  piano->setGeometry(w(20), w(220), 744, 108);
  piano->PaintKeyDN(4);
  piano->PaintKeyDN(6);
  piano->SetParamerStat("Note: E0 Vel: 100");
  auto* strip = new GrandPiano_Cl(&panel);
  strip->setGeometry(0, w(345), 676, 48);
  panel.show();
  // After the panel is shown, every canvas control is asked to repaint.
  for (QWidget* c : panel.findChildren<QWidget*>()) {
    if (auto* cc = dynamic_cast<CanvasControl*>(c)) cc->requestRepaint();
  }
  // The keys are pressed again and the status set again after the repaint requests.
  piano->PaintKeyDN(4);
  piano->PaintKeyDN(6);
  piano->SetParamerStat("Note: E0 Vel: 100");
  strip->Event_MouseDown(w(100), 40);
  // a held envelope point shows its values; a held button its pressed look
  const QPoint held(static_cast<int>((env->XX[2] + env->Eleft) * s), static_cast<int>((env->YY[2] + env->ETop) * s));
  env->Event_MouseDown(held.x(), held.y());
  env->SetValue(1, 50);
  auto* pressed = new QelBut(&panel);
  pressed->SetMe("Snap", 800, rgb(0x293047), rgb(0x202020), rgb(0xFFFFFF), rgb(0x2D8CBA), rgb(0), 0);
  pressed->SetJustific(1, w(10), 0, 1);
  pressed->setBounds(w(470), w(100), w(50), w(15));
  pressed->show();
  pressed->Event_MouseDown(3, 3);
  // `grab` renders the panel, and `save` returns false when the file cannot be written; that false
  // is passed back to `main`.
  return panel.grab().save(path);
}

}  // namespace

int main(int argc, char** argv) {
  // Uses the offscreen platform unless one is already set, so the tool runs without a display.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  // Exactly one argument, the folder, is required; otherwise the tool prints usage and exits with
  // 2.
  if (argc != 2) {
    std::fputs("Usage: control_shots FOLDER\n", stderr);
    return 2;
  }
  const QString folder = QString::fromLocal8Bit(argv[1]);
  // `mkpath` also creates any missing parent folders, and it succeeds if the folder already
  // exists.
  if (!QDir().mkpath(folder)) {
    std::fprintf(stderr, "control_shots: the folder %s could not be made\n", argv[1]);
    return 1;
  }
  for (float s : {0.5f, 1.0f, 2.0f}) {
    const QString path = QDir(folder).filePath(QStringLiteral("controls_%1.png").arg(s));
    if (!shoot(s, path)) {
      std::fprintf(stderr, "control_shots: %s could not be written\n", qPrintable(path));
      return 1;
    }
    // Prints each written path, one per line.
    std::printf("%s\n", qPrintable(path));
  }
  return 0;
}
