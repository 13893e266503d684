#include "app/PvErrors.h"

#include <exception>

#include "app/PvTexts.h"

void PvGuard(const std::function<void()>& ACommand, const TPvErrorReport& AReport) {
  QString Message;
  try {
    ACommand();
    return;
  } catch (const std::exception& E) {
    Message = QString::fromUtf8(E.what());
  } catch (...) {
    Message = PvTexts::UnknownError;
  }
  // Reported outside the handler so a failing report cannot rethrow into it.
  AReport(Message);
}
