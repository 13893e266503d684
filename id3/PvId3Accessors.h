#pragma once
// Accessors that show the frames of the tag in memory as typed properties. They hold no tag
// data: every read finds the frame at that moment (the empty value without one) and works on
// an inactive controller; a write finds or creates the frame and is dropped while the
// controller is inactive.
#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>

#include "id3/PvId3Component.h"
#include "id3/PvId3FrameIds.h"
#include "id3/PvId3TextFrames.h"
#include "platform/PvDate.h"

class TPvID3Controller;

class TPvID3Persistent : public TPvPersistent {
public:
  explicit TPvID3Persistent(TPvID3Controller* AController) : FController(AController) {}

  TPvID3Controller* Controller() const { return FController; }

protected:
  bool Active() const;
  // TFrame::Find of the controller with AArgs; nothing on an inactive controller.
  template <class TFrame, class... TArgs>
  TFrame* FrameToRead(TArgs... AArgs) const {
    return TFrame::Find(FController, AArgs...);
  }
  // TFrame::FindOrCreate while the controller is active, else nothing: the write is dropped.
  template <class TFrame, class... TArgs>
  TFrame* FrameToWrite(TArgs... AArgs) const {
    return Active() ? TFrame::FindOrCreate(FController, AArgs...) : nullptr;
  }
  // AGet of the frame FrameToRead finds, or the empty value.
  template <class TFrame, class TGet, class... TArgs>
  auto ReadValue(TGet AGet, TArgs... AArgs) const {
    using TValue = std::decay_t<std::invoke_result_t<TGet, const TFrame&>>;
    const TFrame* Frame = FrameToRead<TFrame>(AArgs...);
    return Frame != nullptr ? TValue(std::invoke(AGet, *Frame)) : TValue{};
  }
  // ASet with AValue on the frame FrameToWrite gives.
  template <class TFrame, class TSet, class TValue, class... TArgs>
  void WriteValue(TSet ASet, const TValue& AValue, TArgs... AArgs) const {
    if (TFrame* Frame = FrameToWrite<TFrame>(AArgs...)) std::invoke(ASet, *Frame, AValue);
  }

private:
  TPvID3Controller* FController;
};

// Texts, lists, numbers and dates by frame identifier. The named properties stand for the
// identifier of their name (BPMStr for fiBPM); BPM is the tempo text read as a number.
class TPvID3Text : public TPvID3Persistent {
public:
  using TPvID3Persistent::TPvID3Persistent;

  // Text frames.
  std::u16string Text(TPvID3FrameID AIndex) const;
  void SetText(TPvID3FrameID AIndex, const std::u16string& AValue);
  // List frames. Active: the frame's own list, the frame created when there is none, so
  // changing the list changes the tag. Inactive: an empty list that belongs to no tag.
  TPvID3StringList& List(TPvID3FrameID AIndex);
  void SetList(TPvID3FrameID AIndex, const TPvID3StringList& AValue);
  // Number frames. A year missing from a 2.4 tag is read from its timestamp, and a year
  // written to a tag that is written as 2.4 goes into the timestamp: 2.4 has no year frames.
  uint32_t Number(TPvID3FrameID AIndex) const;
  void SetNumber(TPvID3FrameID AIndex, uint32_t AValue);
  // Timestamp frames.
  TPvDateTime DateTime(TPvID3FrameID AIndex) const;
  void SetDateTime(TPvID3FrameID AIndex, TPvDateTime AValue);

  // The tempo text with "." or "," as decimal point, truncated; 0 when it is no number.
  uint32_t BPM() const;
  void SetBPM(uint32_t AValue);

#define PV_ID3_TEXT(AName, AID)                                           \
  std::u16string AName() const { return Text(AID); }                      \
  void Set##AName(const std::u16string& AValue) { SetText(AID, AValue); }
#define PV_ID3_LIST(AName)                                                \
  TPvID3StringList& AName() { return List(fi##AName); }                   \
  void Set##AName(const TPvID3StringList& AValue) { SetList(fi##AName, AValue); }
#define PV_ID3_NUMBER(AName)                                              \
  uint32_t AName() const { return Number(fi##AName); }                    \
  void Set##AName(uint32_t AValue) { SetNumber(fi##AName, AValue); }
#define PV_ID3_DATETIME(AName)                                            \
  TPvDateTime AName() const { return DateTime(fi##AName); }               \
  void Set##AName(TPvDateTime AValue) { SetDateTime(fi##AName, AValue); }

  PV_ID3_TEXT(Album, fiAlbum)
  PV_ID3_TEXT(AlbumSortOrder, fiAlbumSortOrder)
  PV_ID3_TEXT(Band, fiBand)
  PV_ID3_TEXT(BPMStr, fiBPM)
  PV_ID3_TEXT(Conductor, fiConductor)
  PV_ID3_TEXT(ContentGroup, fiContentGroup)
  PV_ID3_TEXT(Copyright, fiCopyright)
  PV_ID3_TEXT(Date, fiDate)
  PV_ID3_TEXT(EncodedBy, fiEncodedBy)
  PV_ID3_TEXT(EncoderSettings, fiEncoderSettings)
  PV_ID3_TEXT(FileOwner, fiFileOwner)
  PV_ID3_TEXT(FileType, fiFileType)
  PV_ID3_TEXT(InitialKey, fiInitialKey)
  PV_ID3_TEXT(ISRC, fiISRC)
  PV_ID3_TEXT(MediaType, fiMediaType)
  PV_ID3_TEXT(MixArtist, fiMixArtist)
  PV_ID3_TEXT(Mood, fiMood)
  PV_ID3_TEXT(NetRadioOwner, fiNetRadioOwner)
  PV_ID3_TEXT(NetRadioStation, fiNetRadioStation)
  PV_ID3_TEXT(OrigAlbum, fiOrigAlbum)
  PV_ID3_TEXT(OrigFileName, fiOrigFileName)
  PV_ID3_TEXT(PartInSet, fiPartInSet)
  PV_ID3_TEXT(PerformerSortOrder, fiPerformerSortOrder)
  PV_ID3_TEXT(ProducedNotice, fiProducedNotice)
  PV_ID3_TEXT(Publisher, fiPublisher)
  PV_ID3_TEXT(RecordingDates, fiRecordingDates)
  PV_ID3_TEXT(SetSubTitle, fiSetSubTitle)
  PV_ID3_TEXT(SubTitle, fiSubTitle)
  PV_ID3_TEXT(Time, fiTime)
  PV_ID3_TEXT(Title, fiTitle)
  PV_ID3_TEXT(TitleSortOrder, fiTitleSortOrder)
  PV_ID3_TEXT(TrackNum, fiTrackNum)

  PV_ID3_LIST(Composer)
  PV_ID3_LIST(ContentType)
  PV_ID3_LIST(Language)
  PV_ID3_LIST(LeadArtist)
  PV_ID3_LIST(Lyricist)
  PV_ID3_LIST(OrigArtist)
  PV_ID3_LIST(OrigLyricist)

  PV_ID3_NUMBER(OrigYear)
  PV_ID3_NUMBER(PlaylistDelay)
  PV_ID3_NUMBER(Size)
  PV_ID3_NUMBER(SongLen)
  PV_ID3_NUMBER(Year)

  PV_ID3_DATETIME(EncodingTime)
  PV_ID3_DATETIME(OrigReleaseTime)
  PV_ID3_DATETIME(RecordingTime)
  PV_ID3_DATETIME(ReleaseTime)
  PV_ID3_DATETIME(TaggingTime)

#undef PV_ID3_TEXT
#undef PV_ID3_LIST
#undef PV_ID3_NUMBER
#undef PV_ID3_DATETIME

private:
  TPvID3StringList FDummyList;
};

// The year of a timestamp; 0 for no date.
int TimestampYear(TPvDateTime AValue);

// The tempo text as a number: the first "." taken as the decimal point (as is a "," when
// there is no "."), blanks around it allowed, truncated toward zero; 0 for anything else,
// negative values included.
uint32_t BPMTextToNumber(std::u16string_view AText);

// The URL of one link frame per property.
class TPvID3Web : public TPvID3Persistent {
public:
  using TPvID3Persistent::TPvID3Persistent;

  std::string URL(TPvID3FrameID AIndex) const;
  void SetURL(TPvID3FrameID AIndex, const std::string& AValue);

#define PV_ID3_WEB(AName)                                                 \
  std::string AName() const { return URL(fiWWW##AName); }                 \
  void Set##AName(const std::string& AValue) { SetURL(fiWWW##AName, AValue); }

  PV_ID3_WEB(Artist)
  PV_ID3_WEB(AudioFile)
  PV_ID3_WEB(AudioSource)
  PV_ID3_WEB(CommercialInfo)
  PV_ID3_WEB(Copyright)
  PV_ID3_WEB(Payment)
  PV_ID3_WEB(Publisher)
  PV_ID3_WEB(RadioPage)

#undef PV_ID3_WEB
};

// The ownership frame.
class TPvID3Owner : public TPvID3Persistent {
public:
  using TPvID3Persistent::TPvID3Persistent;

  std::string Price() const;
  void SetPrice(const std::string& AValue);
  TPvDateTime DatePurchased() const;
  void SetDatePurchased(TPvDateTime AValue);
  std::u16string Seller() const;
  void SetSeller(const std::u16string& AValue);
};

// The first popularimeter frame.
class TPvID3Popularimeter : public TPvID3Persistent {
public:
  using TPvID3Persistent::TPvID3Persistent;

  std::string EMailAddress() const;
  void SetEMailAddress(const std::string& AValue);
  uint8_t Rating() const;
  void SetRating(uint8_t AValue);
  uint32_t Counter() const;
  void SetCounter(uint32_t AValue);
};
