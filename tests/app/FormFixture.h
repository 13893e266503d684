/*
 * FormTest builds a TForm1 over a TFakeUiServices and gives tests helpers to find widgets and
 * actions by object name, read the list's rows and selection, and make files under a temporary
 * folder. TFakeUiServices answers each dialog and message box from a queue that the test fills
 * beforehand, and it records every call. A test therefore queues its answers, triggers an action,
 * then inspects the rows and the recorded calls. MakeForm can rebuild the window with command-line
 * arguments.
 */
#pragma once
// A window with a stand-in for the desktop, and helpers that act as a user would.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <deque>
#include <memory>

#include "app/MainForm.h"
#include <functional>

#include "app/PvUiServices.h"

// OpenUrl and ShowInFolder succeed unless OpenFails is set.
class TFakeUiServices : public TPvUiServices {
public:
  struct TBox {
    QMessageBox::Icon Icon;
    QString Title;
    QString Text;
    QMessageBox::StandardButtons Buttons;
    QMessageBox::StandardButton Default;
  };

  std::deque<QStringList> OpenAnswers;  // one per dialog; none left means cancel
  std::deque<QString> FolderAnswers;
  std::deque<QMessageBox::StandardButton> BoxAnswers;  // none left means the box was closed
  bool OpenFails = false;  // no application takes what is opened
  std::function<void()> OnBox;  // called as a box is shown

  // What the window passed to the services, in call order.
  QStringList Filters;
  std::vector<TBox> Boxes;
  std::vector<QUrl> Opened;
  QStringList Properties;
  QStringList ShownInFolder;

  QStringList OpenFileNames(QWidget*, const QString& AFilter) override {
    Filters << AFilter;
    return Take(OpenAnswers, QStringList());
  }
  QString ExistingDirectory(QWidget*) override { return Take(FolderAnswers, QString()); }
  QMessageBox::StandardButton MessageBox(QWidget*, QMessageBox::Icon AIcon, const QString& ATitle,
                                         const QString& AText, QMessageBox::StandardButtons AButtons,
                                         QMessageBox::StandardButton ADefault) override {
    // The box is recorded before OnBox runs and before an answer is taken, so OnBox sees the
    // window while the box is up; with no answer queued, NoButton is returned.
    Boxes.push_back({AIcon, ATitle, AText, AButtons, ADefault});
    if (OnBox) OnBox();
    return Take(BoxAnswers, QMessageBox::NoButton);
  }
  // The URL is recorded even when the open then fails; the failure callback runs before this call
  // returns.
  void OpenUrl(const QUrl& AUrl, const TPvOpenFailure& AOnFailure) override {
    Opened.push_back(AUrl);
    if (OpenFails) AOnFailure();
  }
  void ShowProperties(QWidget*, const QString& AFileName) override { Properties << AFileName; }
  void ShowInFolder(const QString& AFileName, const TPvOpenFailure& AOnFailure) override {
    ShownInFolder << AFileName;
    if (OpenFails) AOnFailure();
  }

private:
  // Hands out queued answers first in, first out; an empty queue gives ADefault and stays empty.
  template <class T>
  static T Take(std::deque<T>& AQueue, T ADefault) {
    if (AQueue.empty()) return ADefault;
    T Result = AQueue.front();
    AQueue.pop_front();
    return Result;
  }
};

// Readable failures.
inline void PrintTo(const QString& AText, std::ostream* AOut) { *AOut << '"' << AText.toStdString() << '"'; }

// Drags AUrls over ATarget and drops them there; answers whether the window took the drag.
inline bool DropOn(QWidget* AForm, QWidget* ATarget, const QList<QUrl>& AUrls) {
  QMimeData Data;
  Data.setUrls(AUrls);
  // Both events go to the form, with the target's centre mapped into the form's coordinates.
  const QPoint Where = ATarget->mapTo(AForm, ATarget->rect().center());
  QDragEnterEvent Enter(Where, Qt::CopyAction, &Data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(AForm, &Enter);
  // The drop is sent whether or not the enter was accepted; the return value tells which.
  QDropEvent Drop(Where, Qt::CopyAction, &Data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(AForm, &Drop);
  return Enter.isAccepted();
}

class FormTest : public ::testing::Test {
protected:
  void SetUp() override { MakeForm({}); }

  void MakeForm(const QStringList& AArguments) {
    // The old window is destroyed before the new one is built, so two windows never exist at once.
    Form.reset();
    Form = std::make_unique<TForm1>(Services, AArguments);
  }
  // Shown and active, so the keyboard reaches it.
  void ShowForm() {
    Form->show();
    Form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
  }

  template <class T = QWidget>
  T* Child(const char* AName) {
    T* Found = Form->findChild<T*>(QString::fromLatin1(AName));
    // A missing child is reported as a failure naming it, and nullptr is returned.
    EXPECT_NE(Found, nullptr) << AName;
    return Found;
  }
  QAction* Item(const char* AName) { return Child<QAction>(AName); }
  // The action's directly connected handlers run before trigger returns, so their effects can be
  // checked on the next line.
  void Trigger(const char* AName) { Item(AName)->trigger(); }
  QTreeWidget* List() { return Child<QTreeWidget>("sListView1"); }
  QString ListCaption() { return Child<QGroupBox>("sGroupBox2")->title(); }

  QStringList Rows() {
    QStringList Result;
    // Column 0 holds each file's full path, which tests compare with the paths they created.
    for (int I = 0; I < List()->topLevelItemCount(); ++I) Result << List()->topLevelItem(I)->text(0);
    return Result;
  }
  // The tests rely on setCurrentItem also selecting the row, since SelectedIndex reads the
  // selection rather than the current item.
  void SelectRow(int AIndex) { List()->setCurrentItem(List()->topLevelItem(AIndex)); }
  int SelectedIndex() {
    const auto Selected = List()->selectedItems();
    // Gives -1 when nothing is selected; with several rows selected, the index of the first of
    // selectedItems.
    return Selected.isEmpty() ? -1 : List()->indexOfTopLevelItem(Selected.first());
  }

  // A file under the test's own folder; parent folders are made as needed.
  QString Touch(const QString& ARelative) {
    const QString Path = Temp.filePath(ARelative);
    QDir().mkpath(QFileInfo(Path).absolutePath());
    QFile File(Path);
    EXPECT_TRUE(File.open(QIODevice::WriteOnly));
    // One byte, so the file exists and holds no tag.
    File.write("x");
    return Path;
  }

  // Members are destroyed in reverse order: Form goes first, while the Services it was built with
  // and the Temp folder still exist.
  QTemporaryDir Temp;
  TFakeUiServices Services;
  std::unique_ptr<TForm1> Form;
};
