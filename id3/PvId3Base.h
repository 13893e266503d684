#pragma once
// The common base of the tag header, the extended header and the frame list: bound to one
// controller, each reads and writes itself through the controller's current stream.
#include "id3/PvId3Component.h"
#include "id3/PvId3Enums.h"

class TPvID3Controller;
class TPvID3Stream;

class TPvID3Base : public TPvPersistent {
public:
  // Derived constructors call Reset once their own fields exist.
  explicit TPvID3Base(TPvID3Controller* AController) : FController(AController) {}

  TPvID3Controller* Controller() const { return FController; }

  virtual void Read() = 0;
  virtual void Write() = 0;
  virtual void Reset() = 0;
  virtual void ChangeToVersion(TPvID3Version ANewVersion) = 0;

  // No source resets; otherwise the classes copy their own fields.
  void Assign(const TPvPersistent* ASource) override;

protected:
  // The temp stream while the controller uses it, else its main stream;
  // "No controller specified" without a controller.
  TPvID3Stream& CurrentStream() const;

private:
  TPvID3Controller* FController;
};
