#pragma once
#include "app/PvUiServices.h"

// The real desktop: Qt's dialogs and message boxes, the default applications, and the file
// manager over the freedesktop D-Bus interface with a fallback of our own.
class TPvDesktopServices : public TPvUiServices {
public:
  QStringList OpenFileNames(QWidget* AParent, const QString& AFilter) override;
  QString ExistingDirectory(QWidget* AParent) override;
  QMessageBox::StandardButton MessageBox(QWidget* AParent, QMessageBox::Icon AIcon,
                                         const QString& ATitle, const QString& AText,
                                         QMessageBox::StandardButtons AButtons,
                                         QMessageBox::StandardButton ADefault) override;
  // Through xdg-open, which is not waited for: it tells by its exit status when the desktop
  // has no application for the file.
  void OpenUrl(const QUrl& AUrl, const TPvOpenFailure& AOnFailure) override;
  void ShowProperties(QWidget* AParent, const QString& AFileName) override;
  void ShowInFolder(const QString& AFileName, const TPvOpenFailure& AOnFailure) override;
};
