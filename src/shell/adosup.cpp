/*
 * Runs the modal, frameless OS-update chooser as one shared window that deletes itself on close.
 * Choosing a file goes through the raw-sysex file dialog, then a size check before any byte is
 * read, a full read, a check that the file holds only complete system-exclusive messages, and a
 * length check for the MIDI output. Only after all of these is the data put in SYSEXSTR and the
 * transmission window started, and the chooser closes when that window is destroyed. Escape,
 * Return and Enter are swallowed.
 */
#include "shell/adosup.h"

#include <QFileInfo>
#include <QKeyEvent>
#include <QPainter>
#include <QPushButton>
#include <limits>

#include "base/problem_report.h"
#include "core/files/whole_file.h"
#include "core/state/program_state.h"
#include "core/update/os_update.h"
#include "files/file_dialogs.h"
#include "midi/midi_module.h"
#include "shell/m_up.h"

namespace {
// On a program-state reset any open chooser is deleted.
ProgramState::Registration reg{[] {
  if (ADOSUP* w = ADOSUP::existing()) delete w;
}};
}  // namespace

QPointer<ADOSUP>& ADOSUP::instance() {
  static QPointer<ADOSUP> window;
  return window;
}

// Only the call that creates the window shows it; later calls return it unchanged.
ADOSUP* ADOSUP::shared() {
  if (!instance()) {
    instance() = new ADOSUP;
    instance()->show();
  }
  return instance();
}

ADOSUP* ADOSUP::existing() { return instance(); }

ADOSUP::ADOSUP() {
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle("Doruz OS Update");
  setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
  setModal(true);
  setFixedSize(399, 111);

  QFont font;
  font.setPointSize(11);
  // Slot 2 is the only button made here, and PushBut_Action ignores any other index.
  PushBut[2] = new QPushButton("OS Update From File...", this);
  PushBut[2]->setGeometry(32, 39, 211, 20);
  PushButton1 = new QPushButton("Cancel", this);
  PushButton1->setGeometry(264, 38, 75, 20);
  for (QPushButton* b : {PushBut[2], PushButton1}) {
    b->setFont(font);
    b->setAutoDefault(false);  // Return presses neither
  }
  connect(PushBut[2], &QPushButton::clicked, this, [this] { PushBut_Action(2); });
  connect(PushButton1, &QPushButton::clicked, this, &ADOSUP::PushButton1_Action);
}

namespace {

// The message names only the file, not its folder. The advice follows the full stop directly, so a
// non-empty advice must begin with a space, as the one in PushBut_Action does.
void refuse(const std::string& path, const std::string& why, const std::string& advice) {
  ProblemReport::show("\"" + QFileInfo(QString::fromStdString(path)).fileName().toStdString() +
                      "\" is not an operating-system update that can be sent: " + why + "." + advice +
                      " Nothing was sent.");
}

}  // namespace

std::optional<ADOSUP::LoadedFile> ADOSUP::OpenUpdate() {
  // A cancelled or failed dialog returns nothing; otherwise the chosen path is taken from
  // FILEMANFileName.
  if (!Files_Module::F_LOAD(Files_Module::RawSysex, "", 0, 0)) return std::nullopt;
  const std::string path = ZIZ_FileL_Module::FILEMANFileName;
  // Judged by its size before a byte is read: a huge file is never held whole.
  WholeFile::PieceReader file(path, std::numeric_limits<std::uintmax_t>::max());
  if (!file.ok()) {
    ProblemReport::show(file.message());
    return std::nullopt;
  }
  // A non-empty text from sizeError is the refusal reason; no advice is added.
  if (const std::string tooLarge = OsUpdate::sizeError(file.size()); !tooLarge.empty()) {
    refuse(path, tooLarge, "");
    return std::nullopt;
  }
  // The buffer is sized to the whole file and filled from offset 0; a failed read reports the
  // reader's own message.
  LoadedFile loaded{QString::fromStdString(path), Bytes(static_cast<size_t>(file.size()))};
  if (!file.readAt(0, loaded.data)) {
    ProblemReport::show(file.message());
    return std::nullopt;
  }
  return loaded;
}

void ADOSUP::PushBut_Action(int index) {
  if (index != 2) return;
  const auto file = OpenUpdate();
  if (!file) return;
  const auto check = OsUpdate::checkFile(file->data);
  if (!check.ok()) {
    // A file that fails the message check is refused with advice about the expected form.
    refuse(file->path.toStdString(), check.error,
           " Only a file made of complete system-exclusive messages (F0 ... F7) is sent.");
    return;
  }
  // A non-empty text means the messages cannot go over this output; nothing is stored or sent.
  if (const std::string tooLong = M_UP::tooLongForOutput(check.messages); !tooLong.empty()) {
    ProblemReport::show("\"" + QFileInfo(file->path).fileName().toStdString() +
                        "\" cannot be sent over this MIDI output: " + tooLong);
    return;
  }
  // SYSEXSTR receives the whole file's bytes, not the parsed messages.
  MIDI_Module::SYSEXSTR.assign(file->data.begin(), file->data.end());
  M_UP* transmission = M_UP::shared();
  // The chooser closes when the transmission window is destroyed; while that window is not Closed
  // it is also brought to the front.
  connect(transmission, &QObject::destroyed, this, &QWidget::close);
  if (transmission->state() != M_UP::State::Closed) {
    transmission->show();
    transmission->raise();
    transmission->activateWindow();
  }
}

void ADOSUP::PushButton1_Action() { close(); }

void ADOSUP::keyPressEvent(QKeyEvent* event) {
  // Neither button is the default or the cancel button.
  if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

void ADOSUP::paintEvent(QPaintEvent* event) {
  QDialog::paintEvent(event);
  // A borderless box still needs an edge to be told from what lies behind it.
  QPainter p(this);
  p.setPen(palette().color(QPalette::Mid));
  p.drawRect(rect().adjusted(0, 0, -1, -1));
}

namespace ZIZ_FileL_Module {

void OSUPDATER() {
  // shared() creates and shows the chooser on first use; raise and activate bring one that already
  // exists to the front.
  ADOSUP* chooser = ADOSUP::shared();
  chooser->raise();
  chooser->activateWindow();
}

}  // namespace ZIZ_FileL_Module
