// The busy state of the long commands: one at a time, the list and the files left alone
// meanwhile, the window kept responsive without spending the run on repainting, and «Стоп».
#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>

#include "app/MainForm.h"

namespace {

// Every command that changes the list or the files. A command added later that does either
// (undo, a batch tag command) goes here too.
constexpr const char* ListCommands[] = {
    "Button2", "sSpeedButton2", "sSpeedButton3", "sGroupBox1", "Add1", "Del1", "Del2",
    "Clear1",  "N21",           "N35",           "N9",         "N10",  "N17",  "ID31", "Undo1",
    "FixEncoding1", "FillFromNames1",
};

}  // namespace

void TForm1::SetListCommandsEnabled(bool AEnabled) {
  for (const char* Name : ListCommands) {
    QObject* Command = findChild<QObject*>(QString::fromLatin1(Name));
    Q_ASSERT(Command);
    if (auto* Widget = qobject_cast<QWidget*>(Command))
      Widget->setEnabled(AEnabled);
    else if (auto* Item = qobject_cast<QAction*>(Command))
      Item->setEnabled(AEnabled);
  }
  // Sorting would move the rows that a run reads by position.
  sListView1->header()->setSectionsClickable(AEnabled);
}

bool TForm1::BeginBusy() {
  if (FRunning) return false;
  FRunning = true;
  FStopRequested = false;
  FLastBreath.invalidate();
  SetListCommandsEnabled(false);
  btnStop->setEnabled(true);
  return true;
}

void TForm1::EndBusy() {
  FRunning = false;
  FStopRequested = false;
  btnStop->setEnabled(false);
  SetListCommandsEnabled(true);
  SetFileListCaption();
}

void TForm1::Breathe(const std::function<void()>& AShow) {
  if (FLastBreath.isValid() && FLastBreath.elapsed() < FBreatheInterval) return;
  QCoreApplication::processEvents();
  if (AShow) AShow();
  SetFileListCaption();
  FLastBreath.start();
}

void TForm1::btnStopClick() {
  if (FRunning) FStopRequested = true;
}

// Closing the window during a long command ends that command after its current file. The
// window's size and columns are remembered for the next start.
void TForm1::closeEvent(QCloseEvent* AEvent) {
  btnStopClick();
  SaveSettings();
  QWidget::closeEvent(AEvent);
}
