/*
 * Desktop services for the window: file dialogs that remember the last folder in the settings
 * file, message boxes, opening URLs through xdg-open, and showing a file's properties or folder.
 * Showing goes first to the session's file manager over D-Bus. Without an answer, properties fall
 * back to a message box with the file's details and folders to xdg-open. Failures reach the caller
 * only through the AOnFailure callback, which may run later when the xdg-open process ends.
 */
#include "app/PvDesktopServices.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDateTime>
#include <QProcess>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLocale>

#include "app/PvSettings.h"
#include "app/PvTexts.h"

namespace {

// xdg-open's exit statuses for "no application for it" and "the application failed".
constexpr int XdgOpenNoTool = 3;
// OpenUrl reports failure only for these two statuses and for an abnormal exit; any other nonzero
// status passes silently.
constexpr int XdgOpenActionFailed = 4;

// Asks the session's file manager (org.freedesktop.FileManager1) to show a file; false when
// no file manager answers.
bool CallFileManager(const QString& AMethod, const QString& AFileName) {
  QDBusConnection Bus = QDBusConnection::sessionBus();
  if (!Bus.isConnected()) return false;
  QDBusMessage Call = QDBusMessage::createMethodCall(
      QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
      QStringLiteral("org.freedesktop.FileManager1"), AMethod);
  // FileManager1 methods take a list of URIs and a startup id; the id is left empty.
  Call << QStringList{QUrl::fromLocalFile(AFileName).toString()} << QString();
  // Blocks for up to 5000 ms. An error reply or a timeout gives false, and the caller falls back.
  return Bus.call(Call, QDBus::Block, 5000).type() == QDBusMessage::ReplyMessage;
}

QString PropertiesText(const QString& AFileName) {
  const QFileInfo Info(AFileName);
  if (!Info.exists()) return PvTexts::PropertiesMissing.arg(QDir::toNativeSeparators(AFileName));
  // Size and date are always formatted the Russian way, whatever the system locale is.
  const QLocale Locale(QLocale::Russian);
  return PvTexts::PropertiesText.arg(Info.fileName(), QDir::toNativeSeparators(Info.absolutePath()),
                                     Locale.toString(Info.size()),
                                     Locale.toString(Info.lastModified(), QLocale::ShortFormat));
}

QString LastFolder() {
  const QString Folder = PvSettingsFile().value(PvSettingsKey::LastFolder).toString();
  // A stored folder that was removed since falls back to the home folder.
  return !Folder.isEmpty() && QFileInfo(Folder).isDir() ? Folder : QDir::homePath();
}

}  // namespace

// Both dialogs open where the user chose last, also in an earlier run.
QStringList TPvDesktopServices::OpenFileNames(QWidget* AParent, const QString& AFilter) {
  const QStringList Files =
      QFileDialog::getOpenFileNames(AParent, PvTexts::OpenDialogTitle, LastFolder(), AFilter);
  // The folder of the first chosen file is remembered. A cancelled dialog returns an empty list
  // and leaves the setting as it was.
  if (!Files.isEmpty()) PvSettingsFile().setValue(PvSettingsKey::LastFolder, QFileInfo(Files.first()).absolutePath());
  return Files;
}

QString TPvDesktopServices::ExistingDirectory(QWidget* AParent) {
  const QString Folder =
      QFileDialog::getExistingDirectory(AParent, PvTexts::FolderDialogTitle, LastFolder());
  if (!Folder.isEmpty()) PvSettingsFile().setValue(PvSettingsKey::LastFolder, Folder);
  return Folder;
}

QMessageBox::StandardButton TPvDesktopServices::MessageBox(QWidget* AParent,
                                                           QMessageBox::Icon AIcon,
                                                           const QString& ATitle,
                                                           const QString& AText,
                                                           QMessageBox::StandardButtons AButtons,
                                                           QMessageBox::StandardButton ADefault) {
  QMessageBox Box(AIcon, ATitle, AText, AButtons, AParent);
  // NoButton leaves the choice of default button to QMessageBox.
  if (ADefault != QMessageBox::NoButton) Box.setDefaultButton(ADefault);
  // For standard buttons, exec returns the clicked button's value, so the cast yields it.
  return static_cast<QMessageBox::StandardButton>(Box.exec());
}

void TPvDesktopServices::OpenUrl(const QUrl& AUrl, const TPvOpenFailure& AOnFailure) {
  // The process has no parent; one of the two handlers below deletes it.
  auto* Opener = new QProcess;
  // xdg-open's output goes straight to this program's stdout and stderr instead of being buffered
  // unread.
  Opener->setProcessChannelMode(QProcess::ForwardedChannels);
  QObject::connect(Opener, &QProcess::finished, [Opener, AOnFailure](int ACode, QProcess::ExitStatus AStatus) {
    Opener->deleteLater();
    if (AStatus != QProcess::NormalExit || ACode == XdgOpenNoTool || ACode == XdgOpenActionFailed)
      AOnFailure();
  });
  QObject::connect(Opener, &QProcess::errorOccurred, [Opener, AOnFailure](QProcess::ProcessError AError) {
    // A start failure emits no finished, so cleanup and the report happen here. Other errors, such
    // as a crash, are followed by finished, which handles them; returning avoids a second report.
    if (AError != QProcess::FailedToStart) return;
    Opener->deleteLater();
    AOnFailure();
  });
  Opener->start(QStringLiteral("xdg-open"),
                {AUrl.isLocalFile() ? AUrl.toLocalFile() : AUrl.toString(QUrl::FullyEncoded)});
}

void TPvDesktopServices::ShowProperties(QWidget* AParent, const QString& AFileName) {
  // The message box appears only when no file manager replies.
  if (CallFileManager(QStringLiteral("ShowItemProperties"), AFileName)) return;
  MessageBox(AParent, QMessageBox::Information, PvTexts::PropertiesTitle,
             PropertiesText(AFileName), QMessageBox::Ok, QMessageBox::NoButton);
}

void TPvDesktopServices::ShowInFolder(const QString& AFileName, const TPvOpenFailure& AOnFailure) {
  // An empty name is reported at once, before any D-Bus call.
  if (AFileName.isEmpty()) {
    AOnFailure();
    return;
  }
  if (CallFileManager(QStringLiteral("ShowItems"), AFileName)) return;
  // The fallback opens the containing folder, without the file selected in it.
  OpenUrl(QUrl::fromLocalFile(QFileInfo(AFileName).absolutePath()), AOnFailure);
}
