/*
 * Frame IDs form a dense enum whose values index two parallel tables. FrameIDTexts holds each ID's
 * 2.2 identifier and its identifier shared by 2.3 and 2.4. FrameClassTable holds the ID's class
 * kind and the tag versions that kind keeps it in. FrameClassKind and FrameKeptInVersion read the
 * class table by ID and answer fckNone or false past its end. TPvID3FrameIDs is a bitset of two
 * 64-bit words over the IDs, and FrameClassNames names each class kind by its ordinal.
 */
#pragma once
// Frame kinds of the tag engine, the set over them, and their identifier and class tables.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <string>
#include <string_view>

#include "id3/PvId3Enums.h"

// One value per frame kind; fiErrorFrame and fiPaddingFrame are reading results, never frames.
enum TPvID3FrameID : uint8_t {
  // Each value is its row's index in FrameIDTexts and FrameClassTable, and the compile-time checks
  // fail when a row is out of place, so a new value goes into both tables at the same position.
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

// Two 64-bit words hold 128 bits, enough for these 97 values; the set's AID / 64 indexing relies
// on the count staying at or below 128.
inline constexpr std::size_t PvID3FrameIDCount = fiMetaCompression + 1;
static_assert(PvID3FrameIDCount == 97);
// Pins a few ordinals, so inserting or removing a value before them fails the build.
static_assert(fiTitle == 49 && fiEncoderSettings == 79 && fiWWWUser == 94);

// A set of frame kinds, one bit per value.
class TPvID3FrameIDs {
public:
  constexpr TPvID3FrameIDs() = default;
  // Repeated IDs in the list set the same bit again, so {fiTitle, fiTitle} has Count 1.
  constexpr TPvID3FrameIDs(std::initializer_list<TPvID3FrameID> AIDs) {
    for (TPvID3FrameID ID : AIDs) Include(ID);
  }

  // AID / 64 picks the word and AID % 64 the bit: fiTitle (49) is bit 49 of word 0, and fiWWWUser
  // (94) is bit 30 of word 1.
  constexpr void Include(TPvID3FrameID AID) { FBits[AID / 64] |= Bit(AID); }
  constexpr void Exclude(TPvID3FrameID AID) { FBits[AID / 64] &= ~Bit(AID); }
  constexpr bool Contains(TPvID3FrameID AID) const { return (FBits[AID / 64] & Bit(AID)) != 0; }
  constexpr bool Empty() const { return FBits[0] == 0 && FBits[1] == 0; }
  constexpr void Clear() { FBits[0] = FBits[1] = 0; }
  // Adds the popcounts of the two words; {fiTitle, fiWWWUser} gives 1 + 1 = 2.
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
  // Set difference: keeps only the bits of this set that AOther lacks.
  constexpr TPvID3FrameIDs& operator-=(const TPvID3FrameIDs& AOther) {
    FBits[0] &= ~AOther.FBits[0];
    FBits[1] &= ~AOther.FBits[1];
    return *this;
  }
  // Takes the left operand by value and applies the compound operator to that copy, leaving both
  // arguments unchanged.
  friend constexpr TPvID3FrameIDs operator|(TPvID3FrameIDs A, const TPvID3FrameIDs& B) {
    return A |= B;
  }
  friend constexpr TPvID3FrameIDs operator&(TPvID3FrameIDs A, const TPvID3FrameIDs& B) {
    return A &= B;
  }
  friend constexpr TPvID3FrameIDs operator-(TPvID3FrameIDs A, const TPvID3FrameIDs& B) {
    return A -= B;
  }
  // The defaulted comparison compares the word array element by element, so two sets are equal
  // exactly when they hold the same IDs.
  friend constexpr bool operator==(const TPvID3FrameIDs&, const TPvID3FrameIDs&) = default;

private:
  // uint64_t{1} keeps the shift 64-bit; shifting a plain int 1 by 32 or more would be undefined.
  static constexpr uint64_t Bit(TPvID3FrameID AID) { return uint64_t{1} << (AID % 64); }
  uint64_t FBits[2] = {0, 0};
};

// Frame classes of the engine, one per row of FrameClassTable. The frames code maps each kind
// to its class in one place, so a new class is a new kind here and an entry there.
enum TPvID3FrameClassKind : uint8_t {
  // Each ordinal indexes FrameClassNames, so a new kind needs its name at the same position there.
  fckNone, fckSkip, fckAudioEncryption, fckPicture, fckContent, fckGeneralObj, fckDoubleList,
  fckBinary, fckOwnership, fckPlayCounter, fckPopularimeter, fckText, fckSimpleList,
  fckTimestamp, fckNumber, fckUser, fckTermsOfUse, fckURL, fckURLUser
};

// Indexed by TPvID3FrameClassKind; the empty first entry belongs to fckNone, which has no class of
// its own.
inline constexpr std::string_view FrameClassNames[] = {
    "", "TPvID3SkipFrame", "TPvID3AudioEncryptionFrame", "TPvID3PictureFrame",
    "TPvID3ContentFrame", "TPvID3GeneralObjFrame", "TPvID3DoubleListFrame", "TPvID3BinaryFrame",
    "TPvID3OwnershipFrame", "TPvID3PlayCounterFrame", "TPvID3PopularimeterFrame",
    "TPvID3TextFrame", "TPvID3SimpleListFrame", "TPvID3TimestampFrame", "TPvID3NumberFrame",
    "TPvID3UserFrame", "TPvID3TermsOfUseFrame", "TPvID3URLFrame", "TPvID3URLUserFrame"};
// Fails the build when a kind has no name.
static_assert(std::size(FrameClassNames) == fckURLUser + 1);

using TPvID3Versions = TPvID3Set<TPvID3Version>;

// Tag versions a frame class keeps a value in.
inline constexpr TPvID3Versions vkNone{};
// A set can be narrower than the identifiers: fiYear has both TYE and TYER, yet vk22_23 keeps it
// out of 2.4, since the Long column serves 2.3 and 2.4 alike.
inline constexpr TPvID3Versions vk24{ive2_4};
inline constexpr TPvID3Versions vk22_23{ive2_2, ive2_3};
inline constexpr TPvID3Versions vk23_24{ive2_3, ive2_4};
inline constexpr TPvID3Versions vkAll{ive2_2, ive2_3, ive2_4};

// The v2.2 and the v2.3/v2.4 identifier of each value; empty where the version has none.
struct TPvID3FrameIDText {
  // Must equal the row's position; TextsInOrdinalOrder checks it.
  TPvID3FrameID ID;
  // Three characters for v2.2; empty where v2.2 has none, as for fiAudioSeekPoint.
  std::string_view Short;
  // Four characters for v2.3 and v2.4; empty only for fiErrorFrame, fiPaddingFrame,
  // fiUnknownFrame, fiMetaCrypto and fiMetaCompression, so 92 of the 97 rows carry one.
  std::string_view Long;
};

inline constexpr TPvID3FrameIDText FrameIDTexts[] = {
    {fiErrorFrame, "", ""},
    {fiPaddingFrame, "", ""},
    {fiUnknownFrame, "", ""},
    {fiAudioCrypto, "CRA", "AENC"},
    {fiPicture, "PIC", "APIC"},
    {fiAudioSeekPoint, "", "ASPI"},
    {fiComment, "COM", "COMM"},
    {fiCommercial, "", "COMR"},
    {fiCryptoReg, "", "ENCR"},
    {fiEqualization2, "", "EQU2"},
    {fiEqualization, "EQU", "EQUA"},
    {fiEventTiming, "ETC", "ETCO"},
    {fiGeneralObject, "GEO", "GEOB"},
    {fiGroupingReg, "", "GRID"},
    {fiInvolvedPeople, "IPL", "IPLS"},
    {fiLinkedInfo, "LNK", "LINK"},
    {fiCDID, "MCI", "MCDI"},
    {fiMPEGLookup, "MLL", "MLLT"},
    {fiOwnership, "", "OWNE"},
    {fiPrivate, "", "PRIV"},
    {fiPlayCounter, "CNT", "PCNT"},
    {fiPopularimeter, "POP", "POPM"},
    {fiPositionsync, "", "POSS"},
    {fiBufferSize, "BUF", "RBUF"},
    {fiVolumeAdj2, "", "RVA2"},
    {fiVolumeAdj, "RVA", "RVAD"},
    {fiReverb, "REV", "RVRB"},
    {fiSeekFrame, "", "SEEK"},
    {fiSignature, "", "SIGN"},
    {fiSyncedLyrics, "SLT", "SYLT"},
    {fiSyncedTempo, "STC", "SYTC"},
    {fiAlbum, "TAL", "TALB"},
    {fiBPM, "TBP", "TBPM"},
    {fiComposer, "TCM", "TCOM"},
    {fiContentType, "TCO", "TCON"},
    {fiCopyright, "TCR", "TCOP"},
    {fiDate, "TDA", "TDAT"},
    {fiEncodingTime, "", "TDEN"},
    {fiPlaylistDelay, "TDY", "TDLY"},
    {fiOrigReleaseTime, "", "TDOR"},
    {fiRecordingTime, "", "TDRC"},
    {fiReleaseTime, "", "TDRL"},
    {fiTaggingTime, "", "TDTG"},
    {fiInvolvedPeople2, "", "TIPL"},
    {fiEncodedBy, "TEN", "TENC"},
    {fiLyricist, "TXT", "TEXT"},
    {fiFileType, "TFT", "TFLT"},
    {fiTime, "TIM", "TIME"},
    {fiContentGroup, "TT1", "TIT1"},
    {fiTitle, "TT2", "TIT2"},
    {fiSubTitle, "TT3", "TIT3"},
    {fiInitialKey, "TKE", "TKEY"},
    {fiLanguage, "TLA", "TLAN"},
    {fiSongLen, "TLE", "TLEN"},
    {fiMusicianCreditList, "", "TMCL"},
    {fiMediaType, "TMT", "TMED"},
    {fiMood, "", "TMOO"},
    {fiOrigAlbum, "TOT", "TOAL"},
    {fiOrigFileName, "TOF", "TOFN"},
    {fiOrigLyricist, "TOL", "TOLY"},
    {fiOrigArtist, "TOA", "TOPE"},
    {fiOrigYear, "TOR", "TORY"},
    {fiFileOwner, "", "TOWN"},
    {fiLeadArtist, "TP1", "TPE1"},
    {fiBand, "TP2", "TPE2"},
    {fiConductor, "TP3", "TPE3"},
    {fiMixArtist, "TP4", "TPE4"},
    {fiPartInSet, "TPA", "TPOS"},
    {fiProducedNotice, "", "TPRO"},
    {fiPublisher, "TPB", "TPUB"},
    {fiTrackNum, "TRK", "TRCK"},
    {fiRecordingDates, "TRD", "TRDA"},
    {fiNetRadioStation, "TRN", "TRSN"},
    {fiNetRadioOwner, "TRO", "TRSO"},
    {fiSize, "TSI", "TSIZ"},
    {fiAlbumSortOrder, "", "TSOA"},
    {fiPerformerSortOrder, "", "TSOP"},
    {fiTitleSortOrder, "", "TSOT"},
    {fiISRC, "TRC", "TSRC"},
    {fiEncoderSettings, "TSS", "TSSE"},
    {fiSetSubTitle, "", "TSST"},
    {fiUserText, "TXX", "TXXX"},
    {fiYear, "TYE", "TYER"},
    {fiUniqueFileID, "UFI", "UFID"},
    {fiTermsOfUse, "", "USER"},
    {fiUnsyncedLyrics, "ULT", "USLT"},
    {fiWWWCommercialInfo, "WCM", "WCOM"},
    {fiWWWCopyright, "WCP", "WCOP"},
    {fiWWWAudioFile, "WAF", "WOAF"},
    {fiWWWArtist, "WAR", "WOAR"},
    {fiWWWAudioSource, "WAS", "WOAS"},
    {fiWWWRadioPage, "WRA", "WORS"},
    {fiWWWPayment, "WPY", "WPAY"},
    {fiWWWPublisher, "WPB", "WPUB"},
    {fiWWWUser, "WXX", "WXXX"},
    {fiMetaCrypto, "CRM", ""},
    {fiMetaCompression, "CDM", ""},
};

// The class of each value (fckNone: held as unparsed bytes) and the tag versions its class
// keeps it in; for skip frames the frames code decides.
struct TPvID3FrameClassEntry {
  TPvID3FrameID ID;
  // fckNone means no class of its own; FrameClassOf then falls back to TPvID3SkipFrame, as it does
  // for fckSkip.
  TPvID3FrameClassKind Kind;
  // Checked against FrameIDTexts: ive2_2 here needs a non-empty Short identifier, and ive2_3 or
  // ive2_4 a non-empty Long one. Rows of kind fckNone and fckSkip are exempt from this check.
  TPvID3Versions Versions;
};

// fiErrorFrame and fiPaddingFrame keep no version because they are never frames; every other row
// names its versions, and fckNone rows claim all three although they have no class of their own.
inline constexpr TPvID3FrameClassEntry FrameClassTable[] = {
    {fiErrorFrame, fckNone, vkNone},
    {fiPaddingFrame, fckNone, vkNone},
    {fiUnknownFrame, fckSkip, vkAll},
    {fiAudioCrypto, fckAudioEncryption, vkAll},
    {fiPicture, fckPicture, vkAll},
    {fiAudioSeekPoint, fckNone, vkAll},
    {fiComment, fckContent, vkAll},
    {fiCommercial, fckNone, vkAll},
    {fiCryptoReg, fckNone, vkAll},
    {fiEqualization2, fckNone, vkAll},
    {fiEqualization, fckNone, vkAll},
    {fiEventTiming, fckNone, vkAll},
    {fiGeneralObject, fckGeneralObj, vkAll},
    {fiGroupingReg, fckNone, vkAll},
    {fiInvolvedPeople, fckDoubleList, vk22_23},
    {fiLinkedInfo, fckNone, vkAll},
    {fiCDID, fckBinary, vkAll},
    {fiMPEGLookup, fckNone, vkAll},
    {fiOwnership, fckOwnership, vk23_24},
    {fiPrivate, fckNone, vkAll},
    {fiPlayCounter, fckPlayCounter, vkAll},
    {fiPopularimeter, fckPopularimeter, vkAll},
    {fiPositionsync, fckNone, vkAll},
    {fiBufferSize, fckNone, vkAll},
    {fiVolumeAdj2, fckNone, vkAll},
    {fiVolumeAdj, fckNone, vkAll},
    {fiReverb, fckNone, vkAll},
    {fiSeekFrame, fckNone, vkAll},
    {fiSignature, fckNone, vkAll},
    {fiSyncedLyrics, fckNone, vkAll},
    {fiSyncedTempo, fckNone, vkAll},
    {fiAlbum, fckText, vkAll},
    {fiBPM, fckText, vkAll},
    {fiComposer, fckSimpleList, vkAll},
    {fiContentType, fckSimpleList, vkAll},
    {fiCopyright, fckText, vkAll},
    {fiDate, fckText, vk22_23},
    {fiEncodingTime, fckTimestamp, vk24},
    {fiPlaylistDelay, fckNumber, vkAll},
    {fiOrigReleaseTime, fckTimestamp, vk24},
    {fiRecordingTime, fckTimestamp, vk24},
    {fiReleaseTime, fckTimestamp, vk24},
    {fiTaggingTime, fckTimestamp, vk24},
    {fiInvolvedPeople2, fckDoubleList, vk24},
    {fiEncodedBy, fckText, vkAll},
    {fiLyricist, fckSimpleList, vkAll},
    {fiFileType, fckText, vkAll},
    {fiTime, fckText, vk22_23},
    {fiContentGroup, fckText, vkAll},
    {fiTitle, fckText, vkAll},
    {fiSubTitle, fckText, vkAll},
    {fiInitialKey, fckText, vkAll},
    {fiLanguage, fckSimpleList, vkAll},
    {fiSongLen, fckNumber, vkAll},
    {fiMusicianCreditList, fckDoubleList, vk24},
    {fiMediaType, fckText, vkAll},
    {fiMood, fckText, vk24},
    {fiOrigAlbum, fckText, vkAll},
    {fiOrigFileName, fckText, vkAll},
    {fiOrigLyricist, fckSimpleList, vkAll},
    {fiOrigArtist, fckSimpleList, vkAll},
    {fiOrigYear, fckNumber, vk22_23},
    {fiFileOwner, fckText, vk23_24},
    {fiLeadArtist, fckSimpleList, vkAll},
    {fiBand, fckText, vkAll},
    {fiConductor, fckText, vkAll},
    {fiMixArtist, fckText, vkAll},
    {fiPartInSet, fckText, vkAll},
    {fiProducedNotice, fckText, vk24},
    {fiPublisher, fckText, vkAll},
    {fiTrackNum, fckText, vkAll},
    {fiRecordingDates, fckText, vk22_23},
    {fiNetRadioStation, fckText, vkAll},
    {fiNetRadioOwner, fckText, vkAll},
    {fiSize, fckNumber, vk22_23},
    {fiAlbumSortOrder, fckText, vk24},
    {fiPerformerSortOrder, fckText, vk24},
    {fiTitleSortOrder, fckText, vk24},
    {fiISRC, fckText, vkAll},
    {fiEncoderSettings, fckText, vkAll},
    {fiSetSubTitle, fckText, vk24},
    {fiUserText, fckUser, vkAll},
    {fiYear, fckNumber, vk22_23},
    {fiUniqueFileID, fckNone, vkAll},
    {fiTermsOfUse, fckTermsOfUse, vk23_24},
    {fiUnsyncedLyrics, fckContent, vkAll},
    {fiWWWCommercialInfo, fckURL, vkAll},
    {fiWWWCopyright, fckURL, vkAll},
    {fiWWWAudioFile, fckURL, vkAll},
    {fiWWWArtist, fckURL, vkAll},
    {fiWWWAudioSource, fckURL, vkAll},
    {fiWWWRadioPage, fckURL, vkAll},
    {fiWWWPayment, fckURL, vkAll},
    {fiWWWPublisher, fckURL, vkAll},
    {fiWWWUser, fckURLUser, vkAll},
    {fiMetaCrypto, fckNone, vkAll},
    {fiMetaCompression, fckNone, vkAll},
};

// Identifiers consist of digits and upper-case letters.
constexpr bool IsFrameIDChar(char C) { return (C >= '0' && C <= '9') || (C >= 'A' && C <= 'Z'); }

// Any value past the table, such as a stored byte of 97 or more cast to the enum, answers fckNone
// instead of reading beyond FrameClassTable.
constexpr TPvID3FrameClassKind FrameClassKind(TPvID3FrameID AFrameID) {
  return AFrameID < PvID3FrameIDCount ? FrameClassTable[AFrameID].Kind : fckNone;
}

// Also false past the table. fiDate in ive2_4 is false because its row is vk22_23, even though
// TDAT serves as its v2.3/v2.4 identifier.
constexpr bool FrameKeptInVersion(TPvID3FrameID AFrameID, TPvID3Version AVersion) {
  return AFrameID < PvID3FrameIDCount && FrameClassTable[AFrameID].Versions.Contains(AVersion);
}

// The identifier of ASize bytes (3: v2.2, 4: v2.3/v2.4), all zero where the version has none.
// Another size raises EPvException.
std::string FrameIDToText(TPvID3FrameID AFrameID, int ASize);

// fiPaddingFrame for empty or all-zero text, fiErrorFrame for a malformed one,
// fiUnknownFrame for a well-formed one the table lacks.
TPvID3FrameID TextToFrameID(std::string_view AText);

// 3 for ive2_2, 4 for ive2_3 and ive2_4; "Unknown version" otherwise.
int FrameIDLength(TPvID3Version AVersion);
