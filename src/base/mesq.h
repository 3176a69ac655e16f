#pragma once

#include <QDialog>
#include <QPointer>
#include <array>

class QLabel;
class QPushButton;

// The three-way question box: a text above Cancel, NO and OK. The answer is
// left in Declaration_Module::OKSelect (0 Cancel, 1 OK, 2 NO); a box closed
// without a button answers Cancel.
class MesQ : public QDialog {
  Q_OBJECT

 public:
  // The shared box: the open one, or a new one.
  static MesQ* instance();
  // The open box, if any (for callers that must not create one).
  static MesQ* current();

  void cmdOK_Action(int index);
  // Shows the question; the box grows to hold it.
  void setQuestion(const QString& text);
  // Puts the box beside the window (below it, or above where the screen
  // ends), so that the window stays readable while the question is open.
  void keepClearOf(const QWidget* window);

  QLabel* Label = nullptr;
  std::array<QPushButton*, 3> cmdOK{};  // by answer: 0 Cancel, 1 OK, 2 NO

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  MesQ();
  void layOut(int widerBy, int tallerBy);
  static QPointer<MesQ>& shared();
};

namespace QuestionBox {

// Ask a question in the box and wait for the answer in OKSelect, which is
// Cancel (0) until a button is pressed. A window named in keepClear stays
// uncovered by the box.
void MOKBox(const QString& text, const QWidget* keepClear = nullptr);
void MqBOX(const QString& text);

}  // namespace QuestionBox
