#pragma once
// Accessors over frames a tag may hold several of: user-defined texts and links, reached by
// a current position (ItemIndex), and the entries of the involved-people list.
#include <cstdint>
#include <string>

#include "id3/PvId3Accessors.h"
#include "id3/PvId3UserFrames.h"

class TPvID3DoubleListFrame;

// The position, count and description shared by the user-defined texts and links.
template <class TFrame, TPvID3FrameID AFrameID>
class TPvID3UserItems : public TPvID3Persistent {
public:
  using TPvID3Persistent::TPvID3Persistent;

  // The frames of the kind in the tag (0 while inactive); writes are ignored.
  int32_t ItemCount() const;
  void SetItemCount(int32_t AValue) { FDummyI = AValue; }
  // Reading lowers the stored position to ItemCount - 1 (to -1 while inactive).
  int32_t ItemIndex() const;
  // A different value is stored, lowered to ItemCount - 1 (negative values as they are).
  void SetItemIndex(int32_t AValue);

  std::u16string Description() const;
  void SetDescription(const std::u16string& AValue);

protected:
  // The frame at ItemIndex, or nothing.
  TFrame* Current() const;
  // The frame at ItemIndex when the controller is active and one is there.
  TFrame* CurrentToWrite() const { return Active() ? Current() : nullptr; }
  // A new frame of the kind at the end of the tag; "No controller specified" without a
  // controller, the controller's "Controller is not active" while inactive.
  TFrame* AddItem(const std::u16string& ADescription);

private:
  int32_t FDummyI = 0;
  mutable int32_t FItemIndex = 0;
};

// User-defined texts (TXXX).
class TPvID3UDText : public TPvID3UserItems<TPvID3UserFrame, fiUserText> {
public:
  using TPvID3UserItems::TPvID3UserItems;

  std::u16string Value() const;
  void SetValue(const std::u16string& AValue);
  void Add(const std::u16string& ADescription, const std::u16string& AValue);
};

// User-defined links (WXXX).
class TPvID3UDUrl : public TPvID3UserItems<TPvID3URLUserFrame, fiWWWUser> {
public:
  using TPvID3UserItems::TPvID3UserItems;

  std::string URL() const;
  void SetURL(const std::string& AValue);
  void Add(const std::u16string& ADescription, const std::string& AURL);
};

// The entries "person=job" of the involved-people list. A 2.4 tag keeps them in TIPL; the
// accessor uses the list the tag has, or the one of the version the tag is written in.
class TPvID3Ipl : public TPvID3Persistent {
public:
  using TPvID3Persistent::TPvID3Persistent;

  // Entries of the list (0 while inactive or without one); writes are ignored.
  int32_t ItemCount() const;
  void SetItemCount(int32_t AValue) { FDummyI = AValue; }
  int32_t ItemIndex() const { return FItemIndex; }
  // A different value is stored, lowered to ItemCount - 1.
  void SetItemIndex(int32_t AValue);

  // The parts of entry ItemIndex; empty without one.
  std::u16string Person() const;
  std::u16string Job() const;
  // Replace that half of entry ItemIndex (active only; the list is created when missing).
  void SetPerson(const std::u16string& AValue);
  void SetJob(const std::u16string& AValue);

private:
  TPvID3FrameID ListID() const;
  // The list when it has an entry at ItemIndex.
  const TPvID3DoubleListFrame* EntryList() const;
  void SetEntry(const std::u16string& APerson, const std::u16string& AJob);

  int32_t FDummyI = 0;
  int32_t FItemIndex = 0;
};
