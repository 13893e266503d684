#pragma once
// The controller's ordered frame list: read order, then order of addition, is the write order.
#include <string>
#include <vector>

#include "id3/PvId3Base.h"
#include "id3/PvId3FrameIds.h"

class TPvID3Frame;

class TPvID3Frames : public TPvID3Base {
public:
  explicit TPvID3Frames(TPvID3Controller* AController);
  ~TPvID3Frames() override;

  int Count() const { return static_cast<int>(FList.size()); }
  TPvID3Frame* Frames(int AIndex) const { return FList.at(static_cast<size_t>(AIndex)); }
  // Assigns AFrame to the frame at AIndex.
  void SetFrames(int AIndex, const TPvID3Frame* AFrame);

  // Appends AFrame and binds it to the list's controller; "Tag already contains a '%s'
  // frame" when the controller refuses it.
  void Add(TPvID3Frame* AFrame);
  // Takes AFrame out of the list; it stays bound to its controller.
  void Remove(TPvID3Frame* AFrame);
  // Frees every frame.
  void Clear();
  int IndexOf(const TPvID3Frame* AFrame) const;
  TPvID3Frame* FindFrame(TPvID3FrameID AFrameID) const;
  // Without regard to letter case.
  TPvID3Frame* FindFrame(const std::string& AFrameName) const;
  // As FindFrame, raising "Frame not found" without a match.
  TPvID3Frame* FrameByID(TPvID3FrameID AFrameID) const;
  TPvID3Frame* FrameByName(const std::string& AFrameName) const;
  void GetFrameNames(std::vector<std::string>& AList) const;
  TPvID3FrameIDs GetFrameIDs() const;
  // True when AFrame is empty or no earlier frame with its ID has the same identity.
  bool CheckIsUnique(const TPvID3Frame* AFrame) const;
  // Checks every frame, then drops (or reports) the duplicates.
  bool CheckFrames(TPvID3HandleError AHandleError);
  void RemoveEmptyFrames();
  // The index is clamped to the list.
  void MoveFrame(TPvID3Frame* AFrame, int ANewIndex);
  void NotifyListChanged();
  void CheckCanAdd(TPvID3FrameID AFrameID);

  void Read() override;
  void Write() override;
  void Reset() override { Clear(); }
  void ChangeToVersion(TPvID3Version ANewVersion) override;
  // Another list's frames are re-created through the controller, in order.
  void Assign(const TPvPersistent* ASource) override;

private:
  std::vector<TPvID3Frame*> FList;
};
