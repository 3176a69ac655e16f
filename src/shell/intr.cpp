#include "shell/intr.h"

#include <QBitmap>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QScreen>

#include "base/resources/pictures.h"

namespace {

// A picture too small to be the splash (a missing or placeholder resource).
bool usable(const QPixmap& picture) { return !picture.isNull() && picture.width() > 16 && picture.height() > 16; }

QRect screenArea() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen ? screen->geometry() : QRect(0, 0, 1280, 800);
}

}  // namespace

Intr::Intr() {
  setAttribute(Qt::WA_DeleteOnClose);
  // A plain frameless window, not a splash screen: a window manager may keep a
  // splash above everything, and the model question must come up on top of it.
  setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
  setWindowTitle(QString());
  resize(DesignSize);
  const QRect area = screenArea();
  move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);

  Timer3.setInterval(TickMs);
  Timer3.setSingleShot(false);
  Timer3.setTimerType(Qt::PreciseTimer);  // the start window shows for 2.4 s, not roughly
  connect(&Timer3, &QTimer::timeout, this, &Intr::Timer3_Action);

  Label5 = new QLabel("\u00A9 2026 Corvanta", this);
  Label5->setGeometry(20, 235, 220, 16);
  Label5->setStyleSheet("color: white; font-family: Arial; font-size: 12pt;");
  Labver = new QLabel(this);  // the version, written when the window opens
  Labver->setGeometry(361, 132, 160, 17);
  Labver->setStyleSheet("color: #000040; font-size: 11pt;");
  // The splash is the backdrop from the start; the open event fits the window to it.
  if (usable(AppResources::p08spl())) Pic = AppResources::p08spl();
  show();
}

QPointer<Intr>& Intr::shared() {
  static QPointer<Intr> window;
  return window;
}

Intr* Intr::instance() {
  if (!shared()) shared() = new Intr;
  return shared();
}

Intr* Intr::current() { return shared(); }

std::function<void()>& Intr::createMenus() {
  static std::function<void()> hook;
  return hook;
}

std::function<void()>& Intr::prepareEditor() {
  static std::function<void()> hook;
  return hook;
}

std::function<void()>& Intr::showEditor() {
  static std::function<void()> hook;
  return hook;
}

void Intr::Event_Open() {
  // Whatever happens to the picture, the timer starts: the start never hangs here.
  try {
    InitSplash();
  } catch (...) {
    Pic = QPixmap();
  }
  Labver->setText("Version " + QCoreApplication::applicationVersion());
  Timer3.start();
}

void Intr::InitSplash() {
  const QPixmap& splash = AppResources::p08spl();
  if (!usable(splash)) {
    Pic = QPixmap();  // keep the design size and the plain backdrop
    return;
  }
  Pic = splash;
  const QPixmap& mask = AppResources::p08splmask();
  resize(Pic.size());
  const QRect area = screenArea();
  move(area.x() + (area.width() - width()) / 2, y());
  const bool canShape = QGuiApplication::platformName() != QLatin1String("offscreen");
  if (canShape && usable(mask) && mask.size() == Pic.size()) {
    // Black in the mask is the shape; the rest of the window is see-through.
    const QImage shape = mask.toImage().convertToFormat(QImage::Format_Mono, Qt::ThresholdDither);
    setMask(QBitmap::fromImage(shape));
  }
}

void Intr::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  if (!Pic.isNull()) {
    painter.drawPixmap(0, 0, Pic);
    return;
  }
  // No splash picture: a plain backdrop with the name, so the window still says what starts.
  QLinearGradient backdrop(0, 0, 0, height());
  backdrop.setColorAt(0, QColor(0x2a, 0x33, 0x4a));
  backdrop.setColorAt(1, QColor(0x0c, 0x10, 0x1c));
  painter.fillRect(rect(), backdrop);
  painter.fillRect(QRect(350, 124, 180, 32), QColor(0xd8, 0xdc, 0xe6));
  painter.setPen(QColor(0xe8, 0xec, 0xf4));
  QFont title = font();
  title.setPointSize(30);
  title.setBold(true);
  painter.setFont(title);
  painter.drawText(QRect(20, 40, width() - 40, 60), Qt::AlignLeft | Qt::AlignVCenter, "Corvanta");
  QFont sub = font();
  sub.setPointSize(12);
  painter.setFont(sub);
  painter.drawText(QRect(22, 100, width() - 40, 24), Qt::AlignLeft | Qt::AlignVCenter, "Doruz Desktop / Doruz Keyboard");
}

void Intr::Timer3_Action() {
  ++g3;
  switch (g3) {
    case 2:
      if (auto& menus = createMenus()) menus();
      break;
    case 3:
      if (auto& prepare = prepareEditor()) prepare();
      break;
    case 4:
      g3 = 7;
      break;
    case 9:
      if (auto& editor = showEditor()) editor();
      Timer3.stop();
      close();
      break;
    default:
      break;
  }
}
