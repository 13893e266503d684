#pragma once
// Link frames (W???): one link of 8-bit bytes, no encoding byte, no terminator.
#include <string>

#include "id3/PvId3Frame.h"

class TPvID3URLFrame : public TPvID3Frame {
public:
  using TPvID3Frame::TPvID3Frame;
  static const TPvID3FrameClassInfo ClassInfo;
  TPvID3FrameClass FrameClass() const override { return &ClassInfo; }
  static TPvID3URLFrame* Find(TPvID3Controller* AController, TPvID3FrameID AFrameID) {
    return FindAs<TPvID3URLFrame>(AController, AFrameID);
  }
  static TPvID3URLFrame* FindOrCreate(TPvID3Controller* AController, TPvID3FrameID AFrameID) {
    return FindOrCreateAs<TPvID3URLFrame>(AController, AFrameID);
  }

  // Taken and written byte for byte.
  const std::string& URL() const { return FURL; }
  void SetURL(const std::string& AValue);

  // Any number of commercial and artist links (each link once); one of every other kind.
  static bool CanAddFrame(TPvID3Controller* AController, TPvID3FrameID AFrameID);
  void Assign(const TPvPersistent* ASource) override;
  bool IsEmpty() const override { return FURL.empty(); }
  bool HasSameIdentityAs(const TPvID3Frame* AFrame) const override;
  bool CheckFrame(TPvID3HandleError AHandleError) override;
  void Clear() override;

protected:
  void VisitBody(TPvID3FieldVisitor& AVisitor) override { AVisitor.ByteString(FURL, false); }

private:
  // The kinds a tag may hold several of, as long as their links differ.
  bool IsMultiple() const { return FrameID() == fiWWWCommercialInfo || FrameID() == fiWWWArtist; }
  std::string FURL;
};

// Every link passes; nothing is changed.
bool CheckURL(const TPvID3Frame& AFrame, const std::string& AURL, TPvID3HandleError AHandleError);
