// Window tests need the application object before the first test.
#include <gtest/gtest.h>

#include <QStandardPaths>

#include "app/PvApplication.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // No display is needed, even when CTest lists the tests outside the test's environment.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // Settings the window remembers go to a test folder, not the user's.
  QStandardPaths::setTestModeEnabled(true);
  TPvApplication App(argc, argv);
  App.setApplicationName(QStringLiteral("Parvolin"));
  return RUN_ALL_TESTS();
}
