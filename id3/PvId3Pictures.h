#pragma once
// The pictures of a tag as 21 picture objects, one per picture type, and the descriptions of
// the picture frames. The objects mirror the tag: the component fills them on activation and
// empties them on deactivation, and a change of an object goes into its picture frame.
#include <array>
#include <functional>
#include <memory>
#include <string>

#include "id3/PvId3Accessors.h"
#include "id3/PvId3Picture.h"
#include "id3/PvId3PictureFrame.h"

inline constexpr int PvID3PictureTypeCount = ptPublisherLogotype + 1;

// Makes the picture objects; the window puts in picture objects of its own toolkit.
using TPvID3PictureFactory = std::function<std::unique_ptr<TPvPicture>()>;

// The MIME type a picture frame gets from its graphic (the graphic's class tells it: "image/jpeg",
// "image/bitmap", "image/gif", "image/png", or "image/" for a class that knows none); empty for none.
std::string GraphicMIMEType(const TPvGraphic* AGraphic);

// X(Name) for every picture type, in ordinal order.
#define PV_ID3_PICTURE_TYPES(X)                                                                   \
  X(Other) X(FileIcon) X(OtherFileIcon) X(CoverFront) X(CoverBack) X(LeafletPage) X(Media)        \
  X(LeadArtist) X(Artist) X(Conductor) X(Band) X(Composer) X(Lyricist) X(RecordingLocation)       \
  X(DuringRecording) X(DuringPerformance) X(MovieVideoScreenCapture) X(BrightColouredFish)         \
  X(Illustration) X(BandLogotype) X(PublisherLogotype)

class TPvID3Pictures : public TPvID3Persistent {
public:
  // An empty factory makes the engine's plain picture objects.
  TPvID3Pictures(TPvID3Controller* AController, const TPvID3PictureFactory& AFactory = {});
  ~TPvID3Pictures() override;
  TPvID3Pictures(const TPvID3Pictures&) = delete;
  TPvID3Pictures& operator=(const TPvID3Pictures&) = delete;

  // The owned object of that type. Changing it changes the tag while the controller is active.
  TPvPicture& Picture(TPvID3PictureType AIndex) const;
  // Copies AValue into the object of that type.
  void SetPicture(TPvID3PictureType AIndex, const TPvPicture& AValue);

  // Every object takes its frame's picture (active) or is emptied (inactive); the tag is
  // not touched meanwhile.
  void Mirror(bool AActive);
  bool Updating() const { return FUpdating; }

#define PV_ID3_PICTURE(AName)                                                   \
  TPvPicture& AName() const { return Picture(pt##AName); }                      \
  void Set##AName(const TPvPicture& AValue) { SetPicture(pt##AName, AValue); }
  PV_ID3_PICTURE_TYPES(PV_ID3_PICTURE)
#undef PV_ID3_PICTURE

private:
  // The picture-change rule: the object's picture goes into the frame of its type, with the
  // MIME type of its graphic; an empty picture empties an existing frame's data and MIME type,
  // so that a commit drops the frame unless it still has a description or a link.
  void PictureChanged(TPvID3PictureType AType);

  std::array<std::unique_ptr<TPvPicture>, PvID3PictureTypeCount> FPictures;
  bool FUpdating = false;
};

// The descriptions of the picture frames, by picture type.
class TPvID3PicturesDesc : public TPvID3Persistent {
public:
  using TPvID3Persistent::TPvID3Persistent;

  std::u16string Info(TPvID3PictureType AIndex) const;
  void SetInfo(TPvID3PictureType AIndex, const std::u16string& AValue);

#define PV_ID3_PICTURE_INFO(AName)                                              \
  std::u16string AName() const { return Info(pt##AName); }                      \
  void Set##AName(const std::u16string& AValue) { SetInfo(pt##AName, AValue); }
  PV_ID3_PICTURE_TYPES(PV_ID3_PICTURE_INFO)
#undef PV_ID3_PICTURE_INFO
};

#undef PV_ID3_PICTURE_TYPES

class TPvID3Images : public TPvID3Persistent {
public:
  TPvID3Images(TPvID3Controller* AController, const TPvID3PictureFactory& AFactory = {});
  ~TPvID3Images() override;

  TPvID3Pictures& Pictures() const { return *FPictures; }
  TPvID3PicturesDesc& Infos() const { return *FInfos; }

private:
  std::unique_ptr<TPvID3Pictures> FPictures;
  std::unique_ptr<TPvID3PicturesDesc> FInfos;
};
