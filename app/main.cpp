#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "app/MainForm.h"
#include "app/PvApplication.h"
#include "app/PvDesktopServices.h"
#include "app/PvTexts.h"

int PvMain(int argc, char* argv[]) {
  TPvApplication App(argc, argv);
  App.setApplicationName(PvTexts::AppName);
  // The desktop ties the window to the installed entry (its name and icon) by this name.
  App.setDesktopFileName(QStringLiteral("parvolin"));
  App.setWindowIcon(QIcon::fromTheme(QStringLiteral("parvolin"), QIcon(QStringLiteral(":/parvolin.svg"))));
  // The window speaks Russian whatever the desktop's language: so do Qt's own dialogs.
  QTranslator QtTexts;
  if (QtTexts.load(QLocale(QLocale::Russian), QStringLiteral("qtbase"), QStringLiteral("_"),
                   QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    App.installTranslator(&QtTexts);

  TPvDesktopServices Services;
  TForm1 Form1(Services, App.arguments().mid(1));
  App.SetErrorReport([&Form1](const QString& AMessage) { Form1.ReportError(AMessage); });
  Form1.show();
  return App.exec();
}
