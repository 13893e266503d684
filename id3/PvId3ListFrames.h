#pragma once
// Text frames that hold a list: composers, lyricists, lead and original artists joined by "/",
// languages as 3-character codes (TLAN) and genres as strings of their own (TCON).
#include <string>

#include "id3/PvId3TextFrames.h"

class TPvID3SimpleListFrame : public TPvID3CustomTextFrame {
public:
  TPvID3SimpleListFrame(TPvID3Controller* AOwner, TKey AKey);
  static const TPvID3FrameClassInfo ClassInfo;
  TPvID3FrameClass FrameClass() const override { return &ClassInfo; }
  static TPvID3SimpleListFrame* Find(TPvID3Controller* AController, TPvID3FrameID AFrameID) {
    return FindAs<TPvID3SimpleListFrame>(AController, AFrameID);
  }
  static TPvID3SimpleListFrame* FindOrCreate(TPvID3Controller* AController, TPvID3FrameID AFrameID) {
    return FindOrCreateAs<TPvID3SimpleListFrame>(AController, AFrameID);
  }

  // Every change of the list is a change of the frame (not while the tag is read).
  TPvID3StringList& List() { return FList; }
  const TPvID3StringList& List() const { return FList; }
  void SetList(const TPvID3StringList& AList) { FList.Assign(AList); }
  // Character 0 for genres and languages, and in a 2.4 tag (whose values end at U+0000 and
  // where "/" is text), else "/".
  char16_t Separator() const;
  // 3 for languages, else -1.
  int FixedStringLength() const;
  // Genres, and every list of a 2.4 tag but languages: each entry a string of its own in the body.
  bool IsNullSeparator() const;

  std::u16string GetText() const override;
  // Appends the pieces of AValue (cut at the separator, or into codes); empty appends nothing.
  void SetText(const std::u16string& AValue) override;
  // From another list frame the entries are copied, from another text frame the text is split.
  void Assign(const TPvPersistent* ASource) override;
  // Languages must be codes; other entries must not hold the separator.
  bool CheckFrame(TPvID3HandleError AHandleError) override;
  void Clear() override;

protected:
  std::vector<std::u16string> BodyValues() const override;
  bool TerminateLastValue() const override { return FrameID() == fiContentType; }
  void TakeValues(const std::vector<std::u16string>& AValues) override;

private:
  void ListChanged();
  TPvID3Version ListVersion() const;
  TPvID3StringList FList;
};

// Appends the pieces of AText around each ASeparator, empty ones included; with separator 0
// the whole text is one piece.
void SplitAtSeparator(char16_t ASeparator, std::u16string_view AText, TPvID3StringList& AList);
// Appends the values of AText that U+0000 ends (the last one ends with the text).
void SplitAtValueEnds(std::u16string_view AText, TPvID3StringList& AList);
// The separator of list entries in a text of AVersion: "/" before 2.4, U+0000 in it.
char16_t ListSeparatorIn(TPvID3Version AVersion);
// Appends each complete ALength-character piece of AText; a shorter tail is dropped.
void SplitFixedLength(std::u16string_view AText, int ALength, TPvID3StringList& AList);
// Every entry "XXX" or a known language code; a repair makes invalid entries "XXX".
bool CheckLanguageList(const TPvID3Frame& AFrame, TPvID3StringList& AList, TPvID3HandleError AHandleError);
// No entry holds AChar (character 0 always passes); a repair removes it from the entries.
// heRaise: "Invalid char '%0:s' in string '%1:s' in list".
bool CheckListChar(const TPvID3Frame& AFrame, TPvID3StringList& AList, char16_t AChar, TPvID3HandleError AHandleError);
