#pragma once
// What the window asks of the desktop: dialogs, message boxes and shell requests. The window
// talks to them only through this interface, so tests can answer in place of a user.
#include <QMessageBox>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>

class QWidget;

class TPvUiServices {
public:
  virtual ~TPvUiServices() = default;

  // Multi-select open dialog with a Qt name filter; empty when cancelled.
  virtual QStringList OpenFileNames(QWidget* AParent, const QString& AFilter) = 0;
  // Folder dialog; empty when cancelled.
  virtual QString ExistingDirectory(QWidget* AParent) = 0;
  // Answers the button the user chose; ADefault is the one that Enter presses.
  virtual QMessageBox::StandardButton MessageBox(
      QWidget* AParent, QMessageBox::Icon AIcon, const QString& ATitle, const QString& AText,
      QMessageBox::StandardButtons AButtons,
      QMessageBox::StandardButton ADefault = QMessageBox::NoButton) = 0;
  // Runs, at once or later, when no application could take what was to be opened.
  using TPvOpenFailure = std::function<void()>;
  // A file or a web page, with the desktop's default application.
  virtual void OpenUrl(const QUrl& AUrl, const TPvOpenFailure& AOnFailure) = 0;
  virtual void ShowProperties(QWidget* AParent, const QString& AFileName) = 0;
  // Opens the folder that holds AFileName in the file manager.
  virtual void ShowInFolder(const QString& AFileName, const TPvOpenFailure& AOnFailure) = 0;
};
