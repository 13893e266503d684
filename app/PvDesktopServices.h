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
                                         QMessageBox::StandardButtons AButtons) override;
  void OpenUrl(const QUrl& AUrl) override;
  void ShowProperties(QWidget* AParent, const QString& AFileName) override;
  void ShowInFolder(const QString& AFileName) override;
};
