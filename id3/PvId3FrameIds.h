#pragma once
// Frame kinds of the tag engine and the set over them.
#include <cstddef>
#include <bit>
#include <cstdint>
#include <initializer_list>

// One value per frame kind; fiErrorFrame and fiPaddingFrame are reading results, never frames.
enum TPvID3FrameID : uint8_t {
  fiErrorFrame, fiPaddingFrame, fiUnknownFrame, fiAudioCrypto, fiPicture, fiAudioSeekPoint,
  fiComment, fiCommercial, fiCryptoReg, fiEqualization2, fiEqualization, fiEventTiming,
  fiGeneralObject, fiGroupingReg, fiInvolvedPeople, fiLinkedInfo, fiCDID, fiMPEGLookup,
  fiOwnership, fiPrivate, fiPlayCounter, fiPopularimeter, fiPositionsync, fiBufferSize,
  fiVolumeAdj2, fiVolumeAdj, fiReverb, fiSeekFrame, fiSignature, fiSyncedLyrics, fiSyncedTempo,
  fiAlbum, fiBPM, fiComposer, fiContentType, fiCopyright, fiDate, fiEncodingTime,
  fiPlaylistDelay, fiOrigReleaseTime, fiRecordingTime, fiReleaseTime, fiTaggingTime,
  fiInvolvedPeople2, fiEncodedBy, fiLyricist, fiFileType, fiTime, fiContentGroup, fiTitle,
  fiSubTitle, fiInitialKey, fiLanguage, fiSongLen, fiMusicianCreditList, fiMediaType, fiMood,
  fiOrigAlbum, fiOrigFileName, fiOrigLyricist, fiOrigArtist, fiOrigYear, fiFileOwner,
  fiLeadArtist, fiBand, fiConductor, fiMixArtist, fiPartInSet, fiProducedNotice, fiPublisher,
  fiTrackNum, fiRecordingDates, fiNetRadioStation, fiNetRadioOwner, fiSize, fiAlbumSortOrder,
  fiPerformerSortOrder, fiTitleSortOrder, fiISRC, fiEncoderSettings, fiSetSubTitle, fiUserText,
  fiYear, fiUniqueFileID, fiTermsOfUse, fiUnsyncedLyrics, fiWWWCommercialInfo, fiWWWCopyright,
  fiWWWAudioFile, fiWWWArtist, fiWWWAudioSource, fiWWWRadioPage, fiWWWPayment, fiWWWPublisher,
  fiWWWUser, fiMetaCrypto, fiMetaCompression
};

inline constexpr std::size_t PvID3FrameIDCount = fiMetaCompression + 1;
static_assert(PvID3FrameIDCount == 97);
static_assert(fiTitle == 49 && fiEncoderSettings == 79 && fiWWWUser == 94);

// A set of frame kinds, one bit per value.
class TPvID3FrameIDs {
public:
  constexpr TPvID3FrameIDs() = default;
  constexpr TPvID3FrameIDs(std::initializer_list<TPvID3FrameID> AIDs) {
    for (TPvID3FrameID ID : AIDs) Include(ID);
  }

  constexpr void Include(TPvID3FrameID AID) { FBits[AID / 64] |= Bit(AID); }
  constexpr void Exclude(TPvID3FrameID AID) { FBits[AID / 64] &= ~Bit(AID); }
  constexpr bool Contains(TPvID3FrameID AID) const { return (FBits[AID / 64] & Bit(AID)) != 0; }
  constexpr bool Empty() const { return FBits[0] == 0 && FBits[1] == 0; }
  constexpr void Clear() { FBits[0] = FBits[1] = 0; }
  constexpr std::size_t Count() const {
    return static_cast<std::size_t>(std::popcount(FBits[0]) + std::popcount(FBits[1]));
  }

  constexpr TPvID3FrameIDs& operator|=(const TPvID3FrameIDs& AOther) {
    FBits[0] |= AOther.FBits[0];
    FBits[1] |= AOther.FBits[1];
    return *this;
  }
  constexpr TPvID3FrameIDs& operator&=(const TPvID3FrameIDs& AOther) {
    FBits[0] &= AOther.FBits[0];
    FBits[1] &= AOther.FBits[1];
    return *this;
  }
  constexpr TPvID3FrameIDs& operator-=(const TPvID3FrameIDs& AOther) {
    FBits[0] &= ~AOther.FBits[0];
    FBits[1] &= ~AOther.FBits[1];
    return *this;
  }
  friend constexpr TPvID3FrameIDs operator|(TPvID3FrameIDs A, const TPvID3FrameIDs& B) { return A |= B; }
  friend constexpr TPvID3FrameIDs operator&(TPvID3FrameIDs A, const TPvID3FrameIDs& B) { return A &= B; }
  friend constexpr TPvID3FrameIDs operator-(TPvID3FrameIDs A, const TPvID3FrameIDs& B) { return A -= B; }
  friend constexpr bool operator==(const TPvID3FrameIDs&, const TPvID3FrameIDs&) = default;

private:
  static constexpr uint64_t Bit(TPvID3FrameID AID) { return uint64_t{1} << (AID % 64); }
  uint64_t FBits[2] = {0, 0};
};
