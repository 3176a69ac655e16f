/*
 * Builds and runs the modal About dialog, one at a time: shared() creates it and writes the
 * version line, and because it deletes itself on close the QPointer empties and the next shared()
 * makes a new one. The guide label is watched by an event filter; a press there writes the guide
 * to an HTML file in the application folder and opens it through the openUrl hook or the desktop
 * service, reporting any failure. Only the OK button closes the dialog, since Escape is swallowed.
 */
#include "shell/about.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QTextDocument>

#include "base/fit_font.h"
#include "base/problem_report.h"
#include "base/resources/pictures.h"
#include "controls/button_class.h"
#include "core/files/whole_file.h"
#include "core/resources/text_resources.h"
#include "core/state/declarations.h"
#include "core/state/program_state.h"

namespace {

constexpr const char* GuideFileName = "README.html";

// On a program-state reset the test hook is cleared and any open dialog deleted.
ProgramState::Registration reg{[] {
  About::hooks() = {};
  if (About* w = About::existing()) delete w;
}};

// A one-line text of the box in its colour and weight, at the design's size
// or as much smaller as it takes to fit.
QLabel* label(QWidget* parent, const QString& text, const QRect& at, const char* colour, int pointSize, bool bold,
              Qt::Alignment align) {
  // The point size given is the largest used; fitFont shrinks the font until the text fits the
  // label's width.
  auto* l = new QLabel(text, parent);
  l->setGeometry(at);
  l->setStyleSheet(QString("color: %1;").arg(colour));
  l->setAlignment(align | Qt::AlignTop);
  QFont font = l->font();
  font.setBold(bold);
  l->setFont(font);
  // The font is set bold before fitting, so the fit measures the weight that will be shown.
  ShellText::fitFont(l, {text}, at.width(), pointSize);
  return l;
}

}  // namespace

About::Hooks& About::hooks() {
  static Hooks h;
  return h;
}

QPointer<About>& About::instance() {
  static QPointer<About> box;
  return box;
}

About* About::shared() {
  if (!instance()) {
    instance() = new About;
    instance()->Event_Open();
  }
  return instance();
}

About* About::existing() { return instance(); }

About::About() {
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(QString());
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint);  // no close box
  setModal(true);
  setFixedSize(550, 356);
  setStyleSheet("About { background-color: #00003C; }");
  setAttribute(Qt::WA_StyledBackground);

  Canvas1 = new QLabel(this);
  Canvas1->setGeometry(0, 0, 550, 263);
  Canvas1->setAlignment(Qt::AlignCenter);
  Canvas1->setPixmap(AppResources::p08spl());
  Canvas1->setFocusPolicy(Qt::NoFocus);

  Labver = label(this, "Corvanta Version: 0.0.0", {15, 273, 240, 20}, "#EFAE8F", 9, true, Qt::AlignLeft);
  StaticText1 = label(this, "For software help and updates visit:", {297, 272, 257, 21}, "white", 12, false,
                      Qt::AlignHCenter);
  StaticText2 = label(this, "Corvanta user guide", {276, 290, 299, 21}, "#00FFFF", 14, true, Qt::AlignHCenter);
  // Presses on this label are caught by eventFilter and open the guide.
  StaticText2->installEventFilter(this);
  StaticText2_Open();
  Label5 = label(this, "Corvanta: a free editor for the Doruz", {-7, 325, 296, 17}, "white", 9, true,
                 Qt::AlignHCenter);
  Label5->setWordWrap(true);

  ButtonClass1 = new ButtonClass(this);
  ButtonClass1->setGeometry(408, 323, 60, 18);
  ButtonClass1->TextColor = QColor(0xFF, 0xFF, 0xFF);
  ButtonClass1->Bold = true;
  ButtonClass1->FontSize = 12;
  ButtonClass1->NotCentered = false;
  ButtonClass1->RC = ButtonClass1->GC = ButtonClass1->BC = 96;
  ButtonClass1->mValue = false;
  ButtonClass1->ButtonType = 0;
  ButtonClass1->setCaption("OK");
  ButtonClass1->setFocusPolicy(Qt::NoFocus);
  connect(ButtonClass1, &ButtonClass::Click, this, &About::ButtonClass1_Click);
}

// The version comes from the application object, replacing the text set in the constructor.
void About::Event_Open() { Labver->setText("Corvanta Version: " + QCoreApplication::applicationVersion()); }

void About::StaticText2_Open() { StaticText2->setCursor(AppResources::MousePointer_Cross()); }

QString About::writeGuide() {
  QTextDocument guide;
  // The guide's markdown is turned into HTML and written afresh on every call, so the file always
  // matches the guide built into the program.
  guide.setMarkdown(QString::fromStdString(TextResources::README()));
  guide.setMetaInformation(QTextDocument::DocumentTitle, "Corvanta user guide");
  const std::string path = Declarations::App_App_Path + GuideFileName;
  // On failure the reason is reported and an empty string returned, which StaticText2_MouseDown
  // takes as a reason to stop.
  if (const auto saved = WholeFile::writeText(path, guide.toHtml().toStdString()); !saved) {
    ProblemReport::show("The user guide could not be prepared for the web browser. " + saved.message);
    return {};
  }
  return QString::fromStdString(path);
}

bool About::StaticText2_MouseDown(int, int) {
  const QString path = writeGuide();
  if (path.isEmpty()) return false;
  const QUrl url = QUrl::fromLocalFile(path);
  // A set hook replaces the desktop service; either way a false result reports the file's path so
  // the user can open it by hand.
  const bool opened = hooks().openUrl ? hooks().openUrl(url) : QDesktopServices::openUrl(url);
  if (!opened)
    ProblemReport::show("The user guide could not be opened in a web browser. You find it at \"" +
                        path.toStdString() + "\".");
  return false;
}

void About::ButtonClass1_Click() { close(); }

bool About::eventFilter(QObject* watched, QEvent* event) {
  // Only mouse presses on the guide label are taken and consumed; every other event goes on to
  // QDialog.
  if (watched == StaticText2 && event->type() == QEvent::MouseButtonPress) {
    const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
    StaticText2_MouseDown(at.x(), at.y());
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

void About::keyPressEvent(QKeyEvent* event) {
  // Only the OK button closes the box.
  if (event->key() == Qt::Key_Escape) {
    // Accepting Escape keeps QDialog's own handling from rejecting, which would close the box.
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}
