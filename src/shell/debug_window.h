#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <span>
#include <string>

class QPlainTextEdit;
class QPushButton;

// "Debug", the MIDI log: one line of hexadecimal per logged message, with
// Copy and Clear. Only the labelled lines (PrintXR, PrintXS) form the log
// that Copy takes; the other print methods add to the field alone, and the
// next labelled line writes the field from the log again. Created by the
// first print; closing it drops the log.
class Debug : public QWidget {
  Q_OBJECT

 public:
  // The shared window: created, and shown, when none exists.
  static Debug* shared();
  static Debug* existing();

  void Print(const QString& s);
  void PrintS(const QString& s);
  void PrintI(int i);
  void PrintIL(int i);
  void PrintC(int a, int b, int c);
  void PrintX(std::span<const uint8_t> s);
  void PrintXL(std::span<const uint8_t> s, int n);
  void PrintXR(std::span<const uint8_t> s);
  void PrintXS(std::span<const uint8_t> s);
  void ClearD();
  void BevelButton1_Action();  // Copy
  void BevelButton2_Action();  // Clear

  const std::string& log() const { return DebStr; }

  QPlainTextEdit* Text1 = nullptr;
  QPushButton* BevelButton1 = nullptr;
  QPushButton* BevelButton2 = nullptr;

 private:
  Debug();
  static QPointer<Debug>& instance();
  void appendToField(const QString& text);
  void appendToLog(const std::string& line);

  std::string DebStr;
  // True while the field shows exactly the log, so a new line is only added
  // to the field instead of rewriting it.
  bool fieldIsLog_ = true;
};
