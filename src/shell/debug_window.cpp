/*
 * Keeps the one Debug window and two texts: DebStr, the log of labelled MIDI lines that Copy
 * takes, and the field, which shows the log plus whatever the unlabelled prints add. fieldIsLog_
 * records whether the field still equals the log. While it does, a new log line is only appended;
 * otherwise the field is rewritten from DebStr. Clear empties both, and deleting the window drops
 * the log.
 */
#include "shell/debug_window.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <cstdio>

#include "core/midi/midi_log.h"
#include "core/state/declarations.h"
#include "core/state/program_state.h"

namespace {

// The registered callback deletes any open window, and with it the log it holds.
ProgramState::Registration reg{[] {
  if (Debug* w = Debug::existing()) delete w;
}};

// The field shows each line break as one; the log keeps CR LF for the clipboard.
QString forField(const std::string& text) {
  // Latin-1 maps each byte to one character, so the hex text passes unchanged; "F0 7E\r\n" becomes
  // "F0 7E\n".
  QString shown = QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
  shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  return shown;
}

// Uppercase hex without padding: 240 gives "F0", and -1, through the unsigned cast, gives
// "FFFFFFFF", which with the terminator fits the 12 bytes.
std::string hexOf(int value) {
  char text[12];
  std::snprintf(text, sizeof text, "%X", static_cast<unsigned>(value));
  return text;
}

}  // namespace

// The QPointer turns null once the window is deleted, so shared() builds a fresh one after a
// close.
QPointer<Debug>& Debug::instance() {
  static QPointer<Debug> window;
  return window;
}

Debug* Debug::shared() {
  if (!instance()) {
    instance() = new Debug;
    instance()->show();
  }
  return instance();
}

Debug* Debug::existing() { return instance(); }

Debug::Debug()
    : QWidget(nullptr, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                           Qt::WindowMinimizeButtonHint | Qt::CustomizeWindowHint) {
  // Deleting on close also discards DebStr, so a reopened window starts with an empty log.
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle("Debug");
  setFixedSize(491, 300);

  Text1 = new QPlainTextEdit(this);
  Text1->setGeometry(12, 8, 374, 272);
  Text1->setLineWrapMode(QPlainTextEdit::NoWrap);
  Text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Text1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  QFont font = Text1->font();
  font.setPointSize(12);
  Text1->setFont(font);
  // What the user types there is no longer the log.
  connect(Text1, &QPlainTextEdit::textChanged, this, [this] { fieldIsLog_ = false; });

  BevelButton1 = new QPushButton("Copy", this);
  BevelButton1->setGeometry(405, 22, 60, 22);
  BevelButton2 = new QPushButton("Clear", this);
  BevelButton2->setGeometry(405, 56, 60, 22);
  connect(BevelButton1, &QPushButton::clicked, this, &Debug::BevelButton1_Action);
  connect(BevelButton2, &QPushButton::clicked, this, &Debug::BevelButton2_Action);
}

// Signals are blocked so the textChanged handler stays quiet; the flag is cleared here by hand
// because the field now holds text the log lacks.
void Debug::appendToField(const QString& text) {
  const QSignalBlocker quiet(Text1);
  QTextCursor end = Text1->textCursor();
  end.movePosition(QTextCursor::End);
  end.insertText(text);
  Text1->setTextCursor(end);
  fieldIsLog_ = false;
}

// Appending alone is only right while the field equals the log; otherwise the whole log is
// rewritten, which drops unlabelled prints and anything typed.
void Debug::appendToLog(const std::string& line) {
  DebStr += line;
  {
    const QSignalBlocker quiet(Text1);
    if (fieldIsLog_) {
      QTextCursor end = Text1->textCursor();
      end.movePosition(QTextCursor::End);
      end.insertText(forField(line));
      Text1->setTextCursor(end);
    } else {
      Text1->setPlainText(forField(DebStr));
      Text1->moveCursor(QTextCursor::End);
    }
  }
  // Either branch leaves the field showing exactly DebStr.
  fieldIsLog_ = true;
}

void Debug::Print(const QString& s) {
  setWindowTitle(s);
  PrintS(s);
}

// NL goes through forField, so its CR LF shows as one line break.
void Debug::PrintS(const QString& s) { appendToField(s + forField(Declarations::NL)); }

void Debug::PrintI(int i) {
  setWindowTitle(QString::number(i));
  PrintS(QString::number(i));
}

// No line break is added, so the number continues the current line.
void Debug::PrintIL(int i) { appendToField(" " + QString::number(i)); }

void Debug::PrintC(int a, int b, int c) {
  appendToField(forField(hexOf(a) + " " + hexOf(b) + " " + hexOf(c) + Declarations::NL));
}

void Debug::PrintX(std::span<const uint8_t> s) { appendToField(forField(MidiLog::countedLine("", s, s.size()))); }

void Debug::PrintXL(std::span<const uint8_t> s, int n) {
  // A negative count is clamped to 0 bytes.
  appendToField(forField(MidiLog::countedLine("", s, n < 0 ? 0 : static_cast<size_t>(n))));
}

void Debug::PrintXR(std::span<const uint8_t> s) { appendToLog(MidiLog::countedLine(MidiLog::ReceivedLabel, s, s.size())); }

void Debug::PrintXS(std::span<const uint8_t> s) { appendToLog(MidiLog::countedLine(MidiLog::SentLabel, s, s.size())); }

// An empty field equals an empty log, so the field counts as the log again.
void Debug::ClearD() {
  DebStr.clear();
  const QSignalBlocker quiet(Text1);
  Text1->clear();
  fieldIsLog_ = true;
}

void Debug::BevelButton1_Action() {
  // Copies DebStr with its CR LF line ends, not the field, so unlabelled prints are left out.
  QGuiApplication::clipboard()->setText(QString::fromLatin1(DebStr.data(), static_cast<qsizetype>(DebStr.size())));
}

void Debug::BevelButton2_Action() { ClearD(); }
