/*
 * Implements the people-list frame. Entries are held as "name=value" strings, split into
 * alternating name and value strings for the body, and rejoined on reading. Each kind may appear
 * once per tag. On a version change the entries of every source list are copied into one target
 * frame, turning the 2.4 lists and the older single list into one another.
 */
#include "id3/PvId3PeopleFrames.h"

#include <vector>

#include "id3/PvId3Controller.h"

const TPvID3FrameClassInfo TPvID3DoubleListFrame::ClassInfo =
    PvID3FrameClassInfo<TPvID3DoubleListFrame>("TPvID3DoubleListFrame");

namespace {
bool IsPeopleListID(TPvID3FrameID AFrameID) {
  return AFrameID == fiInvolvedPeople || AFrameID == fiInvolvedPeople2 || AFrameID == fiMusicianCreditList;
}
}  // namespace

TPvID3DoubleListFrame::TPvID3DoubleListFrame(TPvID3Controller* AOwner, TKey AKey) : TPvID3Frame(AOwner, AKey) {
  // Unlike the simple list frame, every change marks the frame changed, also while the tag is
  // read.
  FList.OnChange = [this] { Changed(); };
}

std::u16string TPvID3DoubleListFrame::Names(int AIndex) const {
  if (AIndex < 0 || AIndex >= FList.Count()) return {};
  const std::u16string& Entry = FList.Strings(AIndex);
  const size_t Equals = Entry.find(u'=');
  // Example: "Guitar=Ann=B" gives "Guitar", and "Ann" gives an empty name.
  return Equals == std::u16string::npos ? std::u16string() : Entry.substr(0, Equals);
}

std::u16string TPvID3DoubleListFrame::Values(int AIndex) const {
  if (AIndex < 0 || AIndex >= FList.Count()) return {};
  const std::u16string& Entry = FList.Strings(AIndex);
  // Example: "Guitar=Ann=B" gives "Ann=B".
  const size_t Equals = Entry.find(u'=');
  // An entry without "=" loses none of its characters.
  return Equals == std::u16string::npos ? Entry : Entry.substr(Equals + 1);
}

bool TPvID3DoubleListFrame::CanAddFrame(TPvID3Controller* AController, TPvID3FrameID AFrameID) {
  return IsPeopleListID(AFrameID) && !AController->HasFrame(AFrameID);
}

void TPvID3DoubleListFrame::Assign(const TPvPersistent* ASource) {
  if (const auto* Source = dynamic_cast<const TPvID3DoubleListFrame*>(ASource)) FList.Assign(Source->FList);
  TPvID3Frame::Assign(ASource);
}

bool TPvID3DoubleListFrame::IsEmpty() const {
  // A single empty entry counts as empty, just like no entries.
  return FList.Count() == 0 || (FList.Count() == 1 && FList.Strings(0).empty());
}

bool TPvID3DoubleListFrame::NeedsUnicode() const {
  for (const std::u16string& Entry : FList.Items())
    if (TextNeedsUnicode(Entry)) return true;
  return false;
}

bool TPvID3DoubleListFrame::HasSameIdentityAs(const TPvID3Frame* AFrame) const {
  // Only the ID is compared, so two frames of one kind are the same frame whatever their entries
  // hold.
  return AFrame != nullptr && AFrame->FrameID() == FrameID();
}

bool TPvID3DoubleListFrame::IsVersionSupported(TPvID3Version AVersion) const {
  return FrameKeptInVersion(FrameID(), AVersion);
}

void TPvID3DoubleListFrame::AdaptToVersion(TPvID3Version ANewVersion) {
  TPvID3Controller* C = Controller();
  if (IsEmpty() || C == nullptr) return;
  // Toward 2.2 or 2.3 the sources are fiInvolvedPeople2 and fiMusicianCreditList and the target is
  // fiInvolvedPeople. Toward 2.4 it is the other way round, with fiInvolvedPeople2 as the target.
  const bool ToOld = ANewVersion == ive2_2 || ANewVersion == ive2_3;
  const auto IsSource = [ToOld](TPvID3FrameID AFrameID) {
    return ToOld ? AFrameID == fiInvolvedPeople2 || AFrameID == fiMusicianCreditList : AFrameID == fiInvolvedPeople;
  };
  // A frame that is not a source, or a version outside 2.2 to 2.4, leaves everything as it is.
  if (!IsSource(FrameID()) || (!ToOld && ANewVersion != ive2_4)) return;
  const TPvID3FrameID Target = ToOld ? fiInvolvedPeople : fiInvolvedPeople2;
  // The target gets the entries of every list it stands for, in list order, so a tag with
  // both TIPL and TMCL loses neither; each of them builds the same result.
  std::vector<std::u16string> Entries;
  for (int I = 0; I < C->Frames().Count(); ++I) {
    const auto* F = dynamic_cast<const TPvID3DoubleListFrame*>(C->Frames().Frames(I));
    if (F != nullptr && IsSource(F->FrameID()) && !F->IsEmpty())
      Entries.insert(Entries.end(), F->FList.Items().begin(), F->FList.Items().end());
  }
  // SetItems replaces the target's entries, so running once per source frame leaves the same
  // target and no doubled entries.
  FindOrCreate(C, Target)->FList.SetItems(std::move(Entries));
}

void TPvID3DoubleListFrame::Clear() {
  FList.Clear();
  TPvID3Frame::Clear();
}

void TPvID3DoubleListFrame::VisitBody(TPvID3FieldVisitor& AVisitor) {
  AVisitor.EncodingByte();
  std::vector<std::u16string> Strings;
  // On writing, each entry gives its name and then its value. An entry without "=" writes an empty
  // name and reads back as "=" followed by the entry.
  if (!AVisitor.Reading()) {
    for (int I = 0; I < FList.Count(); ++I) {
      Strings.push_back(Names(I));
      Strings.push_back(Values(I));
    }
  }
  VisitTextValues(AVisitor, Strings, true);
  if (!AVisitor.Reading()) return;
  // A name at the end without its value still makes an entry.
  std::vector<std::u16string> Entries;
  // Example: the read strings "Mix", "Ann", "Master" give "Mix=Ann" and "Master=".
  for (size_t I = 0; I < Strings.size(); I += 2)
    Entries.push_back(Strings[I] + u'=' + (I + 1 < Strings.size() ? Strings[I + 1] : std::u16string()));
  FList.SetItems(std::move(Entries));
}
