#include "app/PvErrors.h"

#include <exception>

#include "app/PvPaths.h"
#include "app/PvTexts.h"
#include "id3/PvId3Errors.h"

void PvGuard(const std::function<void()>& ACommand, const TPvErrorReport& AReport) {
  QString Message;
  try {
    ACommand();
    return;
  } catch (const EPvID3FileChanged& E) {
    Message = PvTexts::FileChanged.arg(PathFromNative(E.FileName()));
  } catch (const std::exception& E) {
    Message = QString::fromUtf8(E.what());
  } catch (...) {
    Message = PvTexts::UnknownError;
  }
  // Reported outside the handler so a failing report cannot rethrow into it.
  AReport(Message);
}
