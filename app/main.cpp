#include <QApplication>
#include <QMainWindow>

int PvMain(int argc, char* argv[]) {
  QApplication App(argc, argv);
  App.setApplicationName("Parvolin");
  QMainWindow W;
  W.setWindowTitle("Parvolin 1.2");
  W.show();
  return App.exec();
}
