#include "app/PvDesktopServices.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLocale>

#include "app/PvTexts.h"

namespace {

// Asks the session's file manager (org.freedesktop.FileManager1) to show a file; false when
// no file manager answers.
bool CallFileManager(const QString& AMethod, const QString& AFileName) {
  QDBusConnection Bus = QDBusConnection::sessionBus();
  if (!Bus.isConnected()) return false;
  QDBusMessage Call = QDBusMessage::createMethodCall(
      QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
      QStringLiteral("org.freedesktop.FileManager1"), AMethod);
  Call << QStringList{QUrl::fromLocalFile(AFileName).toString()} << QString();
  return Bus.call(Call, QDBus::Block, 5000).type() == QDBusMessage::ReplyMessage;
}

QString PropertiesText(const QString& AFileName) {
  const QFileInfo Info(AFileName);
  if (!Info.exists()) return PvTexts::PropertiesMissing.arg(QDir::toNativeSeparators(AFileName));
  const QLocale Locale(QLocale::Russian);
  return PvTexts::PropertiesText.arg(Info.fileName(), QDir::toNativeSeparators(Info.absolutePath()),
                                     Locale.toString(Info.size()),
                                     Locale.toString(Info.lastModified(), QLocale::ShortFormat));
}

}  // namespace

QStringList TPvDesktopServices::OpenFileNames(QWidget* AParent, const QString& AFilter) {
  return QFileDialog::getOpenFileNames(AParent, PvTexts::OpenDialogTitle, QString(), AFilter);
}

QString TPvDesktopServices::ExistingDirectory(QWidget* AParent) {
  return QFileDialog::getExistingDirectory(AParent, PvTexts::FolderDialogTitle, QDir::homePath());
}

QMessageBox::StandardButton TPvDesktopServices::MessageBox(QWidget* AParent,
                                                           QMessageBox::Icon AIcon,
                                                           const QString& ATitle,
                                                           const QString& AText,
                                                           QMessageBox::StandardButtons AButtons) {
  QMessageBox Box(AIcon, ATitle, AText, AButtons, AParent);
  return static_cast<QMessageBox::StandardButton>(Box.exec());
}

void TPvDesktopServices::OpenUrl(const QUrl& AUrl) { QDesktopServices::openUrl(AUrl); }

void TPvDesktopServices::ShowProperties(QWidget* AParent, const QString& AFileName) {
  if (CallFileManager(QStringLiteral("ShowItemProperties"), AFileName)) return;
  MessageBox(AParent, QMessageBox::Information, PvTexts::PropertiesTitle,
             PropertiesText(AFileName), QMessageBox::Ok);
}

void TPvDesktopServices::ShowInFolder(const QString& AFileName) {
  if (AFileName.isEmpty() || CallFileManager(QStringLiteral("ShowItems"), AFileName)) return;
  QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(AFileName).absolutePath()));
}
