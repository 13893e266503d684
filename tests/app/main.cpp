// Window tests need the application object before the first test.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "app/PvApplication.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // No display is needed, even when CTest lists the tests outside the test's environment.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // What the window remembers goes to a folder of this run's own, never the user's.
  QTemporaryDir Config;
  qputenv("XDG_CONFIG_HOME", QFile::encodeName(Config.path()));
  TPvApplication App(argc, argv);
  App.setApplicationName(QStringLiteral("Parvolin"));
  return RUN_ALL_TESTS();
}
