/*
 * A null source for Assign resets the object, and reaching the current stream requires a
 * controller.
 */
#include "id3/PvId3Base.h"

#include "id3/PvId3Controller.h"
#include "id3/PvId3Errors.h"

void TPvID3Base::Assign(const TPvPersistent* ASource) {
  if (ASource == nullptr)
    Reset();
  else
    TPvPersistent::Assign(ASource);
}

TPvID3Stream& TPvID3Base::CurrentStream() const {
  if (FController == nullptr) throw EPvID3Error(PvID3Msg::NoController);
  return FController->CurrentStream();
}
