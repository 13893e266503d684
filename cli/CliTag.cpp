/*
 * Closes whatever file the tag held, then names the new file and opens it.
 */
#include "cli/CliTag.h"

#include "id3/PvId3Controller.h"

void ActivateAfresh(TPvID3Controller& ATag, const std::string& AFileName) {
  ATag.Close();
  ATag.SetFileName(AFileName);
  ATag.Open();
}
