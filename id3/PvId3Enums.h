/*
 * Shared enumerations plus TPvID3Set, a bit set over any of them; the set keys each member on its
 * underlying value, so an enumerator's ordinal is also its bit position, and sets of encodings,
 * options, states and flags all share one representation that converts to and from plain integers.
 */
#pragma once
// Enumerations and small sets shared across the tag engine.
#include <cstdint>
#include <initializer_list>
#include <type_traits>

// A set over an enumeration with at most 32 values; bit n stands for the value of ordinal n.
template <class E>
class TPvID3Set {
public:
  using Bits = uint32_t;

  constexpr TPvID3Set() = default;
  // Each listed value is included in turn, so a duplicate sets the same bit once and an empty list
  // gives the empty set.
  constexpr TPvID3Set(std::initializer_list<E> AValues) {
    for (E V : AValues) Include(V);
  }
  // Takes stored bits as they are, with no check against the enumeration; for example 0b101 over
  // TPvID3Encoding holds ienISO_8859_1 and ienUTF_16BE.
  static constexpr TPvID3Set FromBits(Bits ABits) {
    TPvID3Set S;
    S.FBits = ABits;
    return S;
  }

  constexpr void Include(E AValue) { FBits |= Bit(AValue); }
  constexpr void Exclude(E AValue) { FBits &= ~Bit(AValue); }
  constexpr bool Contains(E AValue) const { return (FBits & Bit(AValue)) != 0; }
  constexpr bool Empty() const { return FBits == 0; }
  constexpr Bits ToBits() const { return FBits; }

  constexpr TPvID3Set& operator|=(TPvID3Set A) { FBits |= A.FBits; return *this; }
  constexpr TPvID3Set& operator&=(TPvID3Set A) { FBits &= A.FBits; return *this; }
  // Set difference: keeps this set's members not in A, so {0,1,2} - {1} leaves {0,2}.
  constexpr TPvID3Set& operator-=(TPvID3Set A) { FBits &= ~A.FBits; return *this; }
  friend constexpr TPvID3Set operator|(TPvID3Set A, TPvID3Set B) { return A |= B; }
  friend constexpr TPvID3Set operator&(TPvID3Set A, TPvID3Set B) { return A &= B; }
  friend constexpr TPvID3Set operator-(TPvID3Set A, TPvID3Set B) { return A -= B; }
  // Compares only FBits, so two sets are equal when they hold the same members, whatever order
  // they were built in.
  friend constexpr bool operator==(TPvID3Set, TPvID3Set) = default;

private:
  // Shifts 1 left by the ordinal, so ordinal 3 gives 8; ordinals must stay below 32 to fit the
  // 32-bit word.
  static constexpr Bits Bit(E AValue) {
    return Bits{1} << static_cast<std::underlying_type_t<E>>(AValue);
  }
  Bits FBits = 0;
};

// Ordinals are the encoding bytes of ID3v2 frames.
enum TPvID3Encoding : uint8_t { ienISO_8859_1, ienUTF_16, ienUTF_16BE, ienUTF_8 };
using TPvID3Encodings = TPvID3Set<TPvID3Encoding>;

enum TPvID3Version : uint8_t { iveLowerThan2_2, ive2_2, ive2_3, ive2_4, iveHigherThan2_4 };

// The four middle values name ienISO_8859_1 .. ienUTF_8 in that order.
enum TPvID3ForceEncoding : uint8_t {
  // With ifeDontCare at ordinal 0, the encoding for a middle value is its ordinal minus one:
  // ifeUTF_16 is 2 and ienUTF_16 is 1.
  ifeDontCare, ifeISO_8859_1, ifeUTF_16, ifeUTF_16BE, ifeUTF_8, ifeAuto
};

enum TPvID3ForceVersion : uint8_t { ifvDontCare, ifv2_2, ifv2_3, ifv2_4 };

enum TPvID3ControllerOption : uint8_t { coAutoCorrect, coRemoveEmptyFrames };
using TPvID3ControllerOptions = TPvID3Set<TPvID3ControllerOption>;

enum TPvID3ControllerState : uint8_t { icsReading, icsWriting, icsUsingTempStream };
using TPvID3ControllerStates = TPvID3Set<TPvID3ControllerState>;

enum TPvID3Event : uint8_t { ideFrameChange, ideID3Change, ideFrameListChange };

enum TPvID3HandleError : uint8_t { heAutoCorrect, heRaise, heBoolean };

enum TPvID3HeaderFlag : uint8_t {
  hfUnsynchronisation, hfExtendedHeader, hfExperimentalIndicator, hfFooterPresent
};
using TPvID3HeaderFlags = TPvID3Set<TPvID3HeaderFlag>;

enum TPvID3HeaderExtendedFlag : uint8_t { hefTagIsAnUpdate, hefCRCDataPresent, hefTagRestrictions };
using TPvID3HeaderExtendedFlags = TPvID3Set<TPvID3HeaderExtendedFlag>;

// Bit n of the stored byte stands for ordinal n.
enum TPvID3FrameHeaderFlag : uint8_t {
  fhfOnTagAlterDiscardFrame,
  fhfOnFileAlterDiscardFrame,
  fhfReadOnly,
  fhfIsCompressed,
  fhfIsEncrypted,
  fhfContainsGroupInformation,
  fhfUnsynchronisationApplied,
  fhfDataLengthIndicator
};
using TPvID3FrameHeaderFlags = TPvID3Set<TPvID3FrameHeaderFlag>;

// ID3v2.4 tag restrictions; the engine stores and writes them, it does not enforce them.
enum TPvID3TagSizeRestriction : uint8_t {
  tsrMax128Frames_1MB, tsrMax64Frames_128KB, tsrMax32Frames_40KB, tsrMax32Frames_4KB
};
enum TPvID3TextEncodingRestriction : uint8_t { terNoRestrictions, terOnlyISO_8859_1orUTF8 };
enum TPvID3TextFieldsSizeRestriction : uint8_t {
  tfszNoRestrictions, tfszMax1024Char, tfszMax128Char, tfszMax30Char
};
enum TPvID3ImageEncodingRestriction : uint8_t { ierNoRestrictions, ierOnlyPNGorJPEG };
enum TPvID3ImageSizeRestriction : uint8_t {
  isrNoRestrictions, isrMax256x256, isrMax64x64, isr64x64UnlessRequired
};

// Every field defaults to the first enumerator of its type, and the defaulted equality compares
// all five fields.
struct TPvID3Restrictions {
  TPvID3TagSizeRestriction RTagSize = tsrMax128Frames_1MB;
  TPvID3TextEncodingRestriction RTextEncoding = terNoRestrictions;
  TPvID3TextFieldsSizeRestriction RTextFieldsSize = tfszNoRestrictions;
  TPvID3ImageEncodingRestriction RImageEncoding = ierNoRestrictions;
  TPvID3ImageSizeRestriction RImageSize = isrNoRestrictions;
  friend constexpr bool operator==(const TPvID3Restrictions&, const TPvID3Restrictions&) = default;
};
