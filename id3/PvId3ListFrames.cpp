/*
 * Keeps list text frames as a string list and converts between that list and the frame's text or
 * body values, choosing the form by frame ID and by version. The splitting helpers append pieces
 * inside one update. The check helpers report or repair entries that hold the separator, a U+0000
 * or a bad language code. SetText and TakeValues fill the list, and GetText and BodyValues read it
 * out. ListVersion follows the write version only while the controller writes, so the same list
 * gives a different text for a different target version.
 */
#include "id3/PvId3ListFrames.h"

#include <algorithm>

#include "id3/PvId3BinaryFrames.h"
#include "id3/PvId3ContentFrames.h"
#include "id3/PvId3Controller.h"
#include "id3/PvId3Errors.h"
#include "platform/PvCodePage.h"

const TPvID3FrameClassInfo TPvID3SimpleListFrame::ClassInfo =
    PvID3FrameClassInfo<TPvID3SimpleListFrame>("TPvID3SimpleListFrame");

namespace {
constexpr int LanguageCodeLength = 3;

// One change report for a run of list edits.
class TListUpdate {
public:
  // The constructor begins an update and the destructor ends it, so the end also runs when an Add
  // throws.
  explicit TListUpdate(TPvID3StringList& AList) : FList(AList) { FList.BeginUpdate(); }
  ~TListUpdate() { FList.EndUpdate(); }
  TListUpdate(const TListUpdate&) = delete;
  TListUpdate& operator=(const TListUpdate&) = delete;

private:
  TPvID3StringList& FList;
};
}  // namespace

// --- Unit routines ---------------------------------------------------------------------------

void SplitAtSeparator(char16_t ASeparator, std::u16string_view AText, TPvID3StringList& AList) {
  TListUpdate Update(AList);
  if (ASeparator == 0) {
    AList.Add(std::u16string(AText));
    return;
  }
  size_t Start = 0;
  // Example with '/': "a//b/" gives "a", "", "b" and a final empty piece. A text without the
  // separator gives one entry.
  for (size_t At; (At = AText.find(ASeparator, Start)) != std::u16string_view::npos; Start = At + 1)
    AList.Add(std::u16string(AText.substr(Start, At - Start)));
  AList.Add(std::u16string(AText.substr(Start)));
}

void SplitAtValueEnds(std::u16string_view AText, TPvID3StringList& AList) {
  TListUpdate Update(AList);
  size_t Start = 0;
  // Example: "a", U+0000, "b" gives "a" and "b". A trailing U+0000 adds one final empty entry.
  for (size_t At; (At = AText.find(u'\0', Start)) != std::u16string_view::npos; Start = At + 1)
    AList.Add(std::u16string(AText.substr(Start, At - Start)));
  AList.Add(std::u16string(AText.substr(Start)));
}

void SplitFixedLength(std::u16string_view AText, int ALength, TPvID3StringList& AList) {
  // Returns before the update starts, so a non-positive length leaves the list untouched.
  if (ALength <= 0) return;
  TListUpdate Update(AList);
  // Example with length 3: "engde" gives "eng", and the two-character tail is dropped.
  const auto Length = static_cast<size_t>(ALength);
  for (size_t At = 0; At + Length <= AText.size(); At += Length) AList.Add(std::u16string(AText.substr(At, Length)));
}

bool CheckLanguageList(const TPvID3Frame& AFrame, TPvID3StringList& AList, TPvID3HandleError AHandleError) {
  bool Valid = true;
  for (int I = 0; I < AList.Count(); ++I) {
    std::string Code = UnicodeToAnsi(AList.Strings(I));
    // Valid entries stay as they are: no lower-casing here.
    if (CheckLanguage(AFrame, Code, AHandleError == heRaise ? heRaise : heBoolean)) continue;
    Valid = false;
    // heBoolean stops at the first bad entry; the other modes go on and mark every bad entry
    // "XXX".
    if (AHandleError == heBoolean) break;
    AList.SetStrings(I, u"XXX");
  }
  return Valid;
}

namespace {
bool RemoveListChar(const TPvID3Frame& AFrame, TPvID3StringList& AList, char16_t AChar, TPvID3HandleError AHandleError) {
  bool Valid = true;
  for (int I = 0; I < AList.Count(); ++I) {
    std::u16string Entry = AList.Strings(I);
    if (Entry.find(AChar) == std::u16string::npos) continue;
    Valid = false;
    // Hands CheckRoutineResult both the repair and the message text. The repair erases each AChar
    // from the copied entry and stores the copy back.
    CheckRoutineResult(
        AFrame, false, AHandleError,
        [&] {
          std::erase(Entry, AChar);
          AList.SetStrings(I, Entry);
        },
        [&] { return PvFormat(PvID3Msg::InvalidListChar, {std::u16string(1, AChar), Entry}); });
    if (AHandleError == heBoolean) break;
  }
  return Valid;
}

// Reading the body back splits such an entry at each U+0000 and drops a trailing empty value;
// the repair makes those values entries of their own now, leaving out empty ones.
bool SplitEntriesAtValueEnds(const TPvID3Frame& AFrame, TPvID3StringList& AList, TPvID3HandleError AHandleError) {
  bool Valid = true;
  for (int I = 0; I < AList.Count(); ++I) {
    const std::u16string Entry = AList.Strings(I);
    if (Entry.find(u'\0') == std::u16string::npos) continue;
    Valid = false;
    CheckRoutineResult(
        AFrame, false, AHandleError,
        [&] {
          // Works on a copy of all items and sets them back at once, because the entry is replaced
          // by several or none.
          std::vector<std::u16string> Items = AList.Items();
          std::vector<std::u16string> Values = SplitValues(Entry);
          std::erase_if(Values, [](const std::u16string& AValue) { return AValue.empty(); });
          Items.erase(Items.begin() + I);
          Items.insert(Items.begin() + I, Values.begin(), Values.end());
          AList.SetItems(std::move(Items));
          I += static_cast<int>(Values.size()) - 1;
        },
        [&] { return PvFormat(PvID3Msg::InvalidListChar, {std::u16string(1, u'\0'), Entry}); });
    if (AHandleError == heBoolean) break;
  }
  return Valid;
}
}  // namespace

bool CheckListChar(const TPvID3Frame& AFrame, TPvID3StringList& AList, char16_t AChar, TPvID3HandleError AHandleError) {
  // Separator 0 is never searched for; the list passes at once.
  return AChar == 0 || RemoveListChar(AFrame, AList, AChar, AHandleError);
}

// --- TPvID3SimpleListFrame -------------------------------------------------------------------

TPvID3SimpleListFrame::TPvID3SimpleListFrame(TPvID3Controller* AOwner, TKey AKey)
    : TPvID3CustomTextFrame(AOwner, AKey) {
  // Every list change goes through ListChanged, which may drop it.
  FList.OnChange = [this] { ListChanged(); };
}

void TPvID3SimpleListFrame::ListChanged() {
  // Entries loaded while the controller reads the tag do not mark the frame changed.
  if (Controller() != nullptr && Controller()->State().Contains(icsReading)) return;
  Changed();
}

char16_t ListSeparatorIn(TPvID3Version AVersion) { return AVersion == ive2_4 ? u'\0' : u'/'; }

// While writing, the version written; else the tag's.
TPvID3Version TPvID3SimpleListFrame::ListVersion() const {
  const TPvID3Controller* C = Controller();
  // Without a controller the list counts as 2.3, so "/" joins its entries.
  if (C == nullptr) return ive2_3;
  return C->State().Contains(icsWriting) ? C->WriteVersion() : C->Version();
}

bool TPvID3SimpleListFrame::IsNullSeparator() const {
  // True for genres always, for languages never, and for other lists only in 2.4.
  return FrameID() == fiContentType || (FrameID() != fiLanguage && ListVersion() == ive2_4);
}

char16_t TPvID3SimpleListFrame::Separator() const {
  return FrameID() == fiContentType || FrameID() == fiLanguage ? u'\0' : ListSeparatorIn(ListVersion());
}

std::u16string TPvID3SimpleListFrame::GetText() const {
  // 2.4 values are joined as the body joins them; genres keep their own form.
  if (FrameID() != fiContentType && FrameID() != fiLanguage && ListVersion() == ive2_4) {
    std::u16string Result;
    for (int I = 0; I < FList.Count(); ++I) {
      // A U+0000 goes only between entries, none after the last: ["A","B"] gives "A", U+0000, "B".
      if (I > 0) Result += u'\0';
      Result += FList.Strings(I);
    }
    return Result;
  }
  return FList.GetSeparatedText(Separator());
}

int TPvID3SimpleListFrame::FixedStringLength() const { return FrameID() == fiLanguage ? LanguageCodeLength : -1; }

void TPvID3SimpleListFrame::SetText(const std::u16string& AValue) {
  // Empty text returns before any split, so it appends nothing rather than one empty entry.
  if (AValue.empty()) return;
  // Other 2.4 lists split at each U+0000. Genres go to SplitAtSeparator with separator 0, so each
  // text becomes one entry. Languages are cut into codes: "engdeu" gives "eng" and "deu".
  if (FixedStringLength() < 0 && FrameID() != fiContentType && ListVersion() == ive2_4)
    SplitAtValueEnds(AValue, FList);
  else if (FixedStringLength() < 0)
    SplitAtSeparator(Separator(), AValue, FList);
  else
    SplitFixedLength(AValue, FixedStringLength(), FList);
}

void TPvID3SimpleListFrame::Assign(const TPvPersistent* ASource) {
  if (ASource == this) return;
  if (const auto* Source = dynamic_cast<const TPvID3SimpleListFrame*>(ASource)) {
    FList.Assign(Source->FList);
    // Skips the text-frame Assign, so the copied entries are not added to again through SetText.
    TPvID3Frame::Assign(ASource);
    return;
  }
  // Assigning replaces the entries; SetText alone would add to them.
  if (dynamic_cast<const TPvID3CustomTextFrame*>(ASource) != nullptr) FList.Clear();
  TPvID3CustomTextFrame::Assign(ASource);
}

bool TPvID3SimpleListFrame::CheckFrame(TPvID3HandleError AHandleError) {
  // An encoding beyond UTF-8 is reported before any entry is checked.
  if (Encoding() > ienUTF_8) FrameError(PvID3Msg::UnknownEncoding);
  // The separator check runs first. Under heBoolean the U+0000 pass is skipped once Valid is
  // false. In the other modes Valid stands last in the conjunction, so the pass still runs and
  // repairs.
  bool Valid = FrameID() == fiLanguage ? CheckLanguageList(*this, FList, AHandleError)
                                       : CheckListChar(*this, FList, Separator(), AHandleError);
  // A U+0000 in an entry would split it into values when the body is read back, and empty
  // values are dropped there: such an entry cannot be written as it is. A joined list loses the
  // character; a list written value by value (2.4, genres) keeps the values it separates.
  if (FrameID() != fiLanguage && (Valid || AHandleError != heBoolean))
    Valid = (IsNullSeparator() ? SplitEntriesAtValueEnds(*this, FList, AHandleError)
                               : RemoveListChar(*this, FList, u'\0', AHandleError)) &&
            Valid;
  return PvCheckAnswer(*this, Valid, AHandleError);
}

void TPvID3SimpleListFrame::Clear() {
  // Clear empties the list too: an empty text would leave the entries in place.
  FList.Clear();
  TPvID3CustomTextFrame::Clear();
}

std::vector<std::u16string> TPvID3SimpleListFrame::BodyValues() const {
  // Lists written value by value give their entries; the others give their joined text as the
  // single value.
  if (IsNullSeparator()) return FList.Items();
  return {GetText()};
}

void TPvID3SimpleListFrame::TakeValues(const std::vector<std::u16string>& AValues) {
  // One change report covers all the values taken.
  TListUpdate Update(FList);
  for (const std::u16string& Value : AValues) {
    // Lists split at U+0000 take each value as one entry. The others pass each value through
    // SetText, which splits it at the separator.
    if (IsNullSeparator())
      FList.Add(Value);
    else
      SetText(Value);
  }
}
