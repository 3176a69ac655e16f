#include <QApplication>
#include <QMainWindow>

// Corvanta: editor and librarian for the Doruz synthesizer.
int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName("Corvanta");
  QApplication::setOrganizationName("Corvanta");
  QMainWindow window;
  window.setWindowTitle("Corvanta");
  window.resize(1150, 700);
  window.show();
  return QApplication::exec();
}
