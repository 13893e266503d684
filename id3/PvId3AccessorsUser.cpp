/*
 * Implements the position-based accessors. TPvID3UserItems keeps a mutable position that is
 * clamped against the controller's count of frames of AFrameID on each read. Reads reach the frame
 * through Current, writes through CurrentToWrite, which works only while the controller is active,
 * and AddItem appends a new frame. TPvID3UDText and TPvID3UDUrl add the value or URL on top of
 * that position. TPvID3Ipl instead indexes the entries of one involved-people list, chosen by
 * ListID on every call, and rewrites an entry as one "person=job" string.
 */
#include "id3/PvId3AccessorsUser.h"

#include <algorithm>

#include "id3/PvId3Controller.h"
#include "id3/PvId3Errors.h"
#include "id3/PvId3PeopleFrames.h"

// --- TPvID3UserItems -------------------------------------------------------------------------

template <class TFrame, TPvID3FrameID AFrameID>
int32_t TPvID3UserItems<TFrame, AFrameID>::ItemCount() const {
  // Each call asks the controller, so frames added or removed elsewhere show up at once.
  return Active() ? static_cast<int32_t>(Controller()->GetFrameCountFor(AFrameID)) : 0;
}

template <class TFrame, TPvID3FrameID AFrameID>
int32_t TPvID3UserItems<TFrame, AFrameID>::ItemIndex() const {
  // The clamped value is stored back through the mutable field, so later reads and writes use it.
  // For example, a stored 5 with 3 frames becomes 2, and with no frames it becomes -1.
  if (!Active()) return FItemIndex = -1;
  return FItemIndex = std::min(FItemIndex, ItemCount() - 1);
}

template <class TFrame, TPvID3FrameID AFrameID>
void TPvID3UserItems<TFrame, AFrameID>::SetItemIndex(int32_t AValue) {
  if (AValue == FItemIndex) return;
  // The clamp uses the count at this moment. A negative value is kept and means no current item.
  FItemIndex = AValue < 0 ? AValue : std::min(AValue, ItemCount() - 1);
}

template <class TFrame, TPvID3FrameID AFrameID>
TFrame* TPvID3UserItems<TFrame, AFrameID>::Current() const {
  const int32_t Index = ItemIndex();
  // Find takes a negative position for the first frame; here it means none.
  return Index >= 0 ? FrameToRead<TFrame>(Index) : nullptr;
}

template <class TFrame, TPvID3FrameID AFrameID>
std::u16string TPvID3UserItems<TFrame, AFrameID>::Description() const {
  const TFrame* Frame = Current();
  // Without a current frame the description reads as empty.
  return Frame != nullptr ? Frame->Description() : std::u16string();
}

template <class TFrame, TPvID3FrameID AFrameID>
void TPvID3UserItems<TFrame, AFrameID>::SetDescription(const std::u16string& AValue) {
  // Dropped while inactive or when the position names no frame.
  if (TFrame* Frame = CurrentToWrite()) Frame->SetDescription(AValue);
}

template <class TFrame, TPvID3FrameID AFrameID>
TFrame* TPvID3UserItems<TFrame, AFrameID>::AddItem(const std::u16string& ADescription) {
  if (Controller() == nullptr) throw EPvID3Error(PvID3Msg::NoController);
  // Without a frame of TFrame the cast yields nothing, so no description is set and the caller
  // gets nothing back.
  auto* Frame = dynamic_cast<TFrame*>(Controller()->AddFrame(AFrameID));
  if (Frame != nullptr) Frame->SetDescription(ADescription);
  return Frame;
}

// The template members are defined only in this file, so these two instantiations are the only
// ones that will link.
template class TPvID3UserItems<TPvID3UserFrame, fiUserText>;
template class TPvID3UserItems<TPvID3URLUserFrame, fiWWWUser>;

// --- TPvID3UDText ----------------------------------------------------------------------------

std::u16string TPvID3UDText::Value() const {
  const TPvID3UserFrame* Frame = Current();
  return Frame != nullptr ? Frame->Value() : std::u16string();
}

void TPvID3UDText::SetValue(const std::u16string& AValue) {
  // Like SetDescription, dropped while inactive or without a current frame.
  if (TPvID3UserFrame* Frame = CurrentToWrite()) Frame->SetValue(AValue);
}

void TPvID3UDText::Add(const std::u16string& ADescription, const std::u16string& AValue) {
  // The value is set after AddItem has stored the description, and only when a typed frame came
  // back.
  if (TPvID3UserFrame* Frame = AddItem(ADescription)) Frame->SetValue(AValue);
}

// --- TPvID3UDUrl -----------------------------------------------------------------------------

std::string TPvID3UDUrl::URL() const {
  const TPvID3URLUserFrame* Frame = Current();
  return Frame != nullptr ? Frame->URL() : std::string();
}

void TPvID3UDUrl::SetURL(const std::string& AValue) {
  if (TPvID3URLUserFrame* Frame = CurrentToWrite()) Frame->SetURL(AValue);
}

void TPvID3UDUrl::Add(const std::u16string& ADescription, const std::string& AURL) {
  if (TPvID3URLUserFrame* Frame = AddItem(ADescription)) Frame->SetURL(AURL);
}

// --- TPvID3Ipl -------------------------------------------------------------------------------

TPvID3FrameID TPvID3Ipl::ListID() const {
  const TPvID3Controller* C = Controller();
  // An existing fiInvolvedPeople list is preferred, then an existing fiInvolvedPeople2. Without a
  // controller the answer is fiInvolvedPeople.
  if (C == nullptr || C->HasFrame(fiInvolvedPeople)) return fiInvolvedPeople;
  if (C->HasFrame(fiInvolvedPeople2)) return fiInvolvedPeople2;
  // A list added to a tag written as 2.4 would otherwise be left out of the file.
  return C->WriteVersion() == ive2_4 ? fiInvolvedPeople2 : fiInvolvedPeople;
}

int32_t TPvID3Ipl::ItemCount() const {
  const TPvID3DoubleListFrame* Frame = FrameToRead<TPvID3DoubleListFrame>(ListID());
  return Frame != nullptr ? Frame->List().Count() : 0;
}

void TPvID3Ipl::SetItemIndex(int32_t AValue) {
  // With an empty list the stored value becomes -1. Negative values pass through unchanged.
  if (AValue != FItemIndex) FItemIndex = std::min(AValue, ItemCount() - 1);
}

const TPvID3DoubleListFrame* TPvID3Ipl::EntryList() const {
  const TPvID3DoubleListFrame* Frame = FrameToRead<TPvID3DoubleListFrame>(ListID());
  // The bounds are checked on every read because the list can shrink after SetItemIndex stored the
  // position.
  return Frame != nullptr && FItemIndex >= 0 && FItemIndex < Frame->List().Count() ? Frame : nullptr;
}

std::u16string TPvID3Ipl::Person() const {
  const TPvID3DoubleListFrame* Frame = EntryList();
  return Frame != nullptr ? Frame->Names(FItemIndex) : std::u16string();
}

std::u16string TPvID3Ipl::Job() const {
  const TPvID3DoubleListFrame* Frame = EntryList();
  return Frame != nullptr ? Frame->Values(FItemIndex) : std::u16string();
}

// The other half is read first so it survives the rewrite. Without an entry it is empty.
void TPvID3Ipl::SetPerson(const std::u16string& AValue) { SetEntry(AValue, Job()); }

void TPvID3Ipl::SetJob(const std::u16string& AValue) { SetEntry(Person(), AValue); }

void TPvID3Ipl::SetEntry(const std::u16string& APerson, const std::u16string& AJob) {
  if (FItemIndex < 0) return;
  TPvID3DoubleListFrame* Frame = FrameToWrite<TPvID3DoubleListFrame>(ListID());
  // FrameToWrite may create the list, but an entry is replaced only when FItemIndex lies within
  // the entries. For example, "Ann" and "drums" become "Ann=drums".
  if (Frame != nullptr && FItemIndex < Frame->List().Count()) Frame->List().SetStrings(FItemIndex, APerson + u"=" + AJob);
}
