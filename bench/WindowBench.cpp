// pv_bench_window add|files|rename|type FOLDER: drives the window through its own commands
// (offscreen unless QT_QPA_PLATFORM says otherwise).
//   add     the folder command ("Папку...") with tag reading on, as a user starts it
//   files   the open dialog ("Файлы...") answered with every file of the folder, tags read
//   rename  the folder added with tag reading off, then the rename run over every row
//   type    the folder added with tag reading on, then 20 keystrokes into the pattern, each
//           planning every row again and updating the column "Новое имя"
// Prints the command's wall and processor time, per file, and the resident memory before and
// at its peak. The command is framed by two lines on standard error, so that a system-call trace of the whole
// program can be cut down to it.
#include <sys/resource.h>
#include <unistd.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QLineEdit>
#include <QTreeWidget>
#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "app/MainForm.h"
#include "app/PvApplication.h"
#include "app/PvUiServices.h"

namespace {

// Answers the folder dialog with the benchmark's folder and the open dialog with its files, in
// name order as the dialog gives them; anything else is reported.
class TBenchServices : public TPvUiServices {
public:
  explicit TBenchServices(QString AFolder) : FFolder(std::move(AFolder)) {}
  QStringList OpenFileNames(QWidget*, const QString&) override {
    QStringList Files;
    for (const QString& Name : QDir(FFolder).entryList(QDir::Files, QDir::Name)) Files << QDir(FFolder).filePath(Name);
    return Files;
  }
  QString ExistingDirectory(QWidget*) override { return FFolder; }
  QMessageBox::StandardButton MessageBox(QWidget*, QMessageBox::Icon, const QString& ATitle,
                                         const QString& AText, QMessageBox::StandardButtons,
                                         QMessageBox::StandardButton) override {
    std::fprintf(stderr, "pv_bench_window: message box: %s: %s\n", qPrintable(ATitle), qPrintable(AText));
    ++Boxes;
    return QMessageBox::NoButton;
  }
  void OpenUrl(const QUrl&, const TPvOpenFailure&) override {}
  void ShowProperties(QWidget*, const QString&) override {}
  void ShowInFolder(const QString&, const TPvOpenFailure&) override {}
  int Boxes = 0;

private:
  QString FFolder;
};

// A line straight to the descriptor, so that it shows in a trace at the point it happens.
void Mark(const char* AText) {
  const std::string Line = std::string("pv_bench_window: ") + AText + "\n";
  if (::write(2, Line.data(), Line.size()) < 0) std::perror("write");
}

long ResidentKB() {
  std::ifstream Status("/proc/self/status");
  std::string Line;
  while (std::getline(Status, Line))
    if (Line.rfind("VmRSS:", 0) == 0) return std::stol(Line.substr(6));
  return -1;
}

double ProcessorSeconds() {
  timespec T{};
  ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &T);
  return static_cast<double>(T.tv_sec) + static_cast<double>(T.tv_nsec) * 1e-9;
}

long PeakKB() {
  rusage Usage{};
  ::getrusage(RUSAGE_SELF, &Usage);
  return Usage.ru_maxrss;
}

// Each keystroke as the edit receives it: one character more, then the plan and the column.
int TypeIntoPattern(TForm1& AForm, int AFiles) {
  auto* Pattern = AForm.findChild<QLineEdit*>(QStringLiteral("eTargetFileName"));
  AForm.UpdatePlan();  // the plan the added rows scheduled
  constexpr int Keys = 20;
  const QString Typed = QStringLiteral(" (%year%) [%album%]   ");
  double Worst = 0;
  const auto Start = std::chrono::steady_clock::now();
  const double StartProcessor = ProcessorSeconds();
  for (int I = 0; I < Keys; ++I) {
    const auto Key = std::chrono::steady_clock::now();
    Pattern->insert(Typed.mid(I, 1));
    QCoreApplication::processEvents();  // the repaint the keystroke asks for
    const std::chrono::duration<double> Took = std::chrono::steady_clock::now() - Key;
    Worst = std::max(Worst, Took.count());
  }
  const std::chrono::duration<double> Took = std::chrono::steady_clock::now() - Start;
  const double Processor = ProcessorSeconds() - StartProcessor;
  std::printf("keystroke, %d rows planned again: %.1f ms per keystroke (worst %.1f ms), processor %.1f ms\n",
              AFiles, Took.count() * 1e3 / Keys, Worst * 1e3, Processor * 1e3 / Keys);
  return AFiles > 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string Mode = argc == 3 ? argv[1] : "";
  if (Mode != "add" && Mode != "files" && Mode != "rename" && Mode != "type") {
    std::fprintf(stderr, "usage: pv_bench_window add|files|rename|type FOLDER\n");
    return 2;
  }
  const bool Rename = Mode == "rename";
  const bool Type = Mode == "type";
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  int AppArgc = 1;
  TPvApplication App(AppArgc, argv);
  TBenchServices Services(QString::fromLocal8Bit(argv[2]));
  TForm1 Form(Services, {});
  Form.show();
  QCoreApplication::processEvents();
  auto* TagReading = Form.findChild<QCheckBox*>(QStringLiteral("sCheckBox1"));
  auto* List = Form.findChild<QTreeWidget*>(QStringLiteral("sListView1"));

  TagReading->setChecked(!Rename);
  const long Before = ResidentKB();
  if (Rename || Type) Form.N35Click();
  if (Type) return TypeIntoPattern(Form, List->topLevelItemCount());
  Mark("begin");
  const auto Start = std::chrono::steady_clock::now();
  const double StartProcessor = ProcessorSeconds();
  if (Rename)
    Form.Button2Click();
  else if (Mode == "files")
    Form.N21Click();
  else
    Form.N35Click();
  QCoreApplication::processEvents();  // the list as the user then sees it
  const std::chrono::duration<double> Took = std::chrono::steady_clock::now() - Start;
  const double Processor = ProcessorSeconds() - StartProcessor;
  Mark("end");

  const int Files = List->topLevelItemCount();
  std::printf("%s: %d files in %.3f s, processor %.3f s, %.1f us per file; resident %ld KB before, peak %ld KB\n",
              Rename ? "rename run" : Mode == "files" ? "open dialog, tags read" : "folder command, tags read", Files, Took.count(), Processor,
              Files > 0 ? Took.count() * 1e6 / Files : 0.0, Before, PeakKB());
  return Services.Boxes == 0 && Files > 0 ? 0 : 1;
}
