// Commands that belong to no list or editor: the tools menu, the about box, the error box.
#include <QCoreApplication>
#include <QPointer>
#include <QUrl>

#include "app/MainForm.h"
#include "app/PvMessages.h"
#include "app/PvTexts.h"

// Shows a critical box titled with the application name, after passing the message through
// PvRussianMessage.
void TForm1::ReportError(const QString& AMessage) {
  FServices.MessageBox(this, QMessageBox::Critical, PvTexts::AppName, PvRussianMessage(AMessage),
                       QMessageBox::Ok);
}

// The Explorer entry is written by the shell module; the handlers show their messages.
void TForm1::ShowShellOutcome(const TPvShellOutcome& AOutcome) {
  // The icon follows the outcome: information when it succeeded, critical otherwise; the caption
  // and text are the outcome's UTF-16 strings.
  FServices.MessageBox(this, AOutcome.Succeeded ? QMessageBox::Information : QMessageBox::Critical,
                       QString::fromStdU16String(AOutcome.Caption),
                       QString::fromStdU16String(AOutcome.Text), QMessageBox::Ok);
}

void TForm1::N1Click() {
  // Registers the path of the running executable, so the entry starts this same program.
  ShowShellOutcome(AddContextMenuEntry(
      QCoreApplication::applicationFilePath().toStdU16String(), FShellPaths));
}

void TForm1::N2Click() { ShowShellOutcome(RemoveContextMenuEntry(FShellPaths)); }

TPvUiServices::TPvOpenFailure TForm1::OpenFailureReport(const QString& AWhat) {
  // Holds a QPointer rather than this: if the form is gone when the failure is reported, the
  // pointer is null and no box is shown.
  return [Form = QPointer<TForm1>(this), AWhat] {
    if (Form)
      Form->FServices.MessageBox(Form, QMessageBox::Warning, PvTexts::AppName,
                                 PvTexts::OpenFailed.arg(AWhat), QMessageBox::Ok);
  };
}

// The address itself names what failed to open in the warning.
void TForm1::N5Click() { FServices.OpenUrl(QUrl(PvTexts::HomePage), OpenFailureReport(PvTexts::HomePage)); }

void TForm1::N13Click() {
  FServices.OpenUrl(QUrl(PvTexts::RingtonePage), OpenFailureReport(PvTexts::RingtonePage));
}

void TForm1::N8Click() {
  // The text is the window title, a blank line, then the maker line.
  FServices.MessageBox(this, QMessageBox::Information, PvTexts::AboutTitle,
                       windowTitle() + QStringLiteral("\n\n") + PvTexts::AboutMaker,
                       QMessageBox::Ok);
}
