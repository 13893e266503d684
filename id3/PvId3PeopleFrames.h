#pragma once
// People lists: involved people (IPLS; TIPL in ID3v2.4) and musician credits (TMCL), a list
// of name/value pairs kept as "name=value" entries.
#include <string>

#include "id3/PvId3TextFrames.h"

class TPvID3DoubleListFrame : public TPvID3Frame {
public:
  TPvID3DoubleListFrame(TPvID3Controller* AOwner, TKey AKey);
  static const TPvID3FrameClassInfo ClassInfo;
  TPvID3FrameClass FrameClass() const override { return &ClassInfo; }
  static TPvID3DoubleListFrame* Find(TPvID3Controller* AController, TPvID3FrameID AFrameID) {
    return FindAs<TPvID3DoubleListFrame>(AController, AFrameID);
  }
  static TPvID3DoubleListFrame* FindOrCreate(TPvID3Controller* AController, TPvID3FrameID AFrameID) {
    return FindOrCreateAs<TPvID3DoubleListFrame>(AController, AFrameID);
  }

  // Every change of the list is a change of the frame.
  TPvID3StringList& List() { return FList; }
  const TPvID3StringList& List() const { return FList; }
  void SetList(const TPvID3StringList& AList) { FList.Assign(AList); }
  // The part of an entry before its first "=" (empty without one).
  std::u16string Names(int AIndex) const;
  // The part after the first "=" (the whole entry without one); empty outside the list.
  std::u16string Values(int AIndex) const;

  // One frame of each kind.
  static bool CanAddFrame(TPvID3Controller* AController, TPvID3FrameID AFrameID);
  void Assign(const TPvPersistent* ASource) override;
  bool IsEmpty() const override;
  bool NeedsUnicode() const override;
  bool HasSameIdentityAs(const TPvID3Frame* AFrame) const override;
  bool IsVersionSupported(TPvID3Version AVersion) const override;
  bool CheckFrame(TPvID3HandleError) override { return true; }
  // IPLS becomes TIPL in 2.4; TIPL and TMCL become IPLS in 2.2 and 2.3.
  void AdaptToVersion(TPvID3Version ANewVersion) override;
  void Clear() override;

protected:
  void VisitBody(TPvID3FieldVisitor& AVisitor) override;

private:
  TPvID3StringList FList;
};
