/*
 * Shows one window that lists a bank's program names and writes the two patch-name export files.
 * The bank buttons fill the text field with a listing. Each command button first makes sure its
 * path is set, asking through askAndKeep when it is empty, then runs the export, reports its
 * message and shows the written text. Chosen paths are kept in Declaration_Module and saved to the
 * settings file at once. Hooks can replace the save dialog and the message box, and a
 * program-state reset deletes the window and clears them.
 */
#include "banks/patch_view.h"

#include <QFileDialog>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QResizeEvent>

#include "base/problem_report.h"
#include "core/banks/patch_export.h"
#include "core/files/settings_file.h"
#include "core/state/declaration_module.h"
#include "core/state/declarations.h"
#include "core/state/program_state.h"

namespace D = Declaration_Module;

namespace {

// The text field's offset inside the page, and its margins to the page's right and bottom edges;
// resizeEvent keeps the field filling the rest of the page from this corner.
constexpr int TextLeft = 170;
constexpr int TextTop = 0;
constexpr int RightMargin = 11;
constexpr int BottomMargin = 14;

// An empty Declarations::NL falls back to "\n", so listings and exports always get a line ending.
std::string lineEnding() { return Declarations::NL.empty() ? std::string("\n") : Declarations::NL; }

// Every button is 20 pixels high with an 11-pixel font; only caption, position and width differ.
QPushButton* button(QWidget* parent, const QString& caption, int x, int y, int w) {
  auto* b = new QPushButton(caption, parent);
  b->setGeometry(x, y, w, 20);
  QFont f = b->font();
  f.setPixelSize(11);
  b->setFont(f);
  return b;
}

ProgramState::Registration reg{[] {
  delete PatchView::existing();
  // Clearing the hooks means the next window uses the real dialog and message box again.
  PatchView::hooks() = {};
}};

}  // namespace

QPointer<PatchView>& PatchView::instance() {
  static QPointer<PatchView> w;
  return w;
}

PatchView* PatchView::shared() {
  // The QPointer is null again once a closed window has been deleted (WA_DeleteOnClose), so the
  // next call builds a fresh window.
  if (!instance()) {
    instance() = new PatchView;
    instance()->show();
  }
  return instance();
}

PatchView* PatchView::existing() { return instance().data(); }

PatchView::Hooks& PatchView::hooks() {
  static Hooks h;
  return h;
}

PatchView::PatchView() : QWidget(nullptr, Qt::Window) {
  setObjectName(QStringLiteral("PatchView"));
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(QStringLiteral("Patch View"));
  setMinimumSize(64, 64);

  FileBar = new QMenuBar(this);
  QMenu* file = FileBar->addMenu(QStringLiteral("&File"));
  file->addAction(QStringLiteral("Set Cubase Script Path..."), this, [this] { setCubasePath(); });
  file->addAction(QStringLiteral("Set Cakewalk INS Path..."), this, [this] { setCakePath(); });
  const int barHeight = FileBar->sizeHint().height();
  // The bar's own height hint decides where the page starts, so the controls' fixed positions are
  // measured from below the bar.
  FileBar->setGeometry(0, 0, 501, barHeight);

  // the controls keep their places below the menu bar
  auto* page = new QWidget(this);
  page->setObjectName(QStringLiteral("PatchViewPage"));
  page->setGeometry(0, barHeight, 501, 332);
  // b is captured by value, so button 0 passes bank 0 and button 1 passes bank 1; they sit at y 15
  // and y 43.
  for (int b = 0; b < 2; ++b) {
    BnkM[static_cast<size_t>(b)] = button(page, b == 0 ? QStringLiteral("Bank A") : QStringLiteral("Bank B"), 40,
                                          b == 0 ? 15 : 43, 86);
    connect(BnkM[static_cast<size_t>(b)], &QPushButton::clicked, this, [this, b] { BnkM_Action(b); });
  }
  Command1 = button(page, QStringLiteral("Create Cubase Script"), 15, 132, 140);
  connect(Command1, &QPushButton::clicked, this, [this] { Command1_Action(); });
  Command2 = button(page, QStringLiteral("Create Cakewalk INS"), 15, 165, 140);
  connect(Command2, &QPushButton::clicked, this, [this] { Command2_Action(); });
  Text1 = new QPlainTextEdit(page);
  Text1->setGeometry(TextLeft, TextTop, 320, 318);
  QFont f(QStringLiteral("Arial"));
  f.setPointSize(8);
  Text1->setFont(f);
  Text1->setLineWrapMode(QPlainTextEdit::NoWrap);
  Text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // the export lines run wider than the field: their ends are scrolled to
  Text1->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  // The window height is the page's 332 pixels plus the bar, e.g. 352 for a 20-pixel bar.
  resize(501, 332 + barHeight);
}

void PatchView::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  const int barHeight = FileBar->height();
  FileBar->setGeometry(0, 0, width(), barHeight);
  // The page is not kept as a member; it is found as the text field's parent.
  QWidget* page = Text1->parentWidget();
  page->setGeometry(0, barHeight, width(), height() - barHeight);
  // std::max keeps the field at least 1 pixel each way: a 200-pixel-wide page gives 200 - 170 - 11
  // = 19, and a 150-pixel page would give a negative width without it.
  Text1->setGeometry(TextLeft, TextTop, std::max(1, page->width() - TextLeft - RightMargin),
                     std::max(1, page->height() - TextTop - BottomMargin));
}

void PatchView::BnkM_Action(int index) {
  // Any index other than 0 or 1 is ignored, which keeps the BnkM lookup in range.
  if (index < 0 || index > 1) return;
  const QString caption = BnkM[static_cast<size_t>(index)]->text();
  setWindowTitle(QStringLiteral("Patch View - ") + caption);
  // The listing is built from the current names, the bank index and the button's caption. It is
  // read as Latin-1, so each byte becomes exactly one character.
  Text1->setPlainText(QString::fromLatin1(
      CubCake::bankListing(CubCake::currentNames(), index, caption.toStdString(), lineEnding())));
}

bool PatchView::askAndKeep(std::string& path, const QString& title, const QString& proposed) {
  std::string chosen;
  if (hooks().askPath) {
    chosen = hooks().askPath(title, proposed);
  } else {
    chosen = QFileDialog::getSaveFileName(this, title, proposed).toStdString();
  }
  // An empty answer means cancelled: the stored path stays as it was, and false tells the caller
  // to stop.
  if (chosen.empty()) return false;
  path = SettingsFile::oneLine(chosen);
  // the settings file keeps it at once, not only at quit
  if (const FileWriteResult saved = SettingsFile::ReadWriteIni("W"); !saved) ProblemReport::show(saved.message);
  // The chosen path stays in use even when saving the settings failed; the failure is only
  // reported.
  return true;
}

bool PatchView::setCubasePath() {
  return askAndKeep(D::CubasePatchFileName, QStringLiteral("Where should the Cubase script go?"),
                    QStringLiteral("Doruz.txt"));
}

bool PatchView::setCakePath() {
  return askAndKeep(D::CakePatchFileName, QStringLiteral("Where should the Cakewalk instrument file go?"),
                    QStringLiteral("Doruz.ins"));
}

namespace {
void tell(const std::string& message) {
  // An empty export message shows nothing at all.
  if (message.empty()) return;
  const QString text = QString::fromStdString(message);
  // A test hook takes the place of the message box. The box is parented on the window if one
  // exists and appears unparented otherwise.
  if (auto& inform = PatchView::hooks().inform)
    inform(text);
  else
    QMessageBox::information(PatchView::existing(), QStringLiteral("Patch View"), text);
}
}  // namespace

void PatchView::Command1_Action() {
  // The dialog is asked for only when no path is set. Cancelling it skips the export, and a path
  // already set goes straight to writing.
  if (D::CubasePatchFileName.empty() && !setCubasePath()) return;
  const CubCake::ExportResult r = CubCake::CreateCubFile(CubCake::currentNames(), D::CubasePatchFileName, lineEnding());
  tell(r.message);
  // The field is refreshed after the message has been shown, whatever that message said.
  Text1->setPlainText(QString::fromLatin1(CubCake::shownExport(r.text, lineEnding())));
}

void PatchView::Command2_Action() {
  if (D::CakePatchFileName.empty() && !setCakePath()) return;
  // Same order as the other export: ask for the path only when it is empty, write, report, then
  // show the written text.
  const CubCake::ExportResult r = CubCake::CreateCakeFile(CubCake::currentNames(), D::CakePatchFileName, lineEnding());
  tell(r.message);
  Text1->setPlainText(QString::fromLatin1(CubCake::shownExport(r.text, lineEnding())));
}
