// What the binary and structured frame classes answer the frame list: how many may be added,
// which are duplicates, which are empty, and how their Find and FindOrCreate locate them.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <functional>

#include "BinaryFrameTestSupport.h"

using namespace pvtest;

namespace {

using TFill = std::function<void(TPvID3Frame&)>;

// Same wrapping as Filling in the layout tests; a wrong class throws std::bad_cast.
template <class TFrame>
TFill Set(std::function<void(TFrame&)> AFill) {
  return [AFill](TPvID3Frame& F) { AFill(dynamic_cast<TFrame&>(F)); };
}

// The data "x" keeps the picture from counting as empty, so only type and description decide
// duplicates.
TFill Picture(TPvID3PictureType AType, std::u16string ADescription) {
  return Set<TPvID3PictureFrame>([=](auto& F) {
    F.SetPictureType(AType);
    F.SetDescription(ADescription);
    F.SetData("x");
  });
}

TFill Content(std::string ALanguage, std::u16string ADescription) {
  return Set<TPvID3ContentFrame>([=](auto& F) {
    F.SetLanguage(ALanguage);
    F.SetDescription(ADescription);
    // The text "t" makes the frame non-empty, leaving language and description to decide identity.
    F.SetText(u"t");
  });
}

TFill Object(std::u16string ADescription) {
  return Set<TPvID3GeneralObjFrame>([=](auto& F) { F.SetContentDescription(ADescription); });
}

TFill Rating(std::string AEmail) {
  return Set<TPvID3PopularimeterFrame>([=](auto& F) { F.SetEMailAddress(AEmail); });
}

TFill Crypto(std::string AOwner) {
  return Set<TPvID3AudioEncryptionFrame>([=](auto& F) { F.SetOwnerID(AOwner); });
}

class FrameRulesTest : public FramesTest {
protected:
  // The bytes of one frame of AFrameID filled by AFill, in a 2.3 tag.
  Bytes FrameBytes(TPvID3FrameID AFrameID, const TFill& AFill) {
    Start(ive2_3);
    AFill(*C.AddFrame(AFrameID));
    return C.SaveFrames();
  }
};

// The first frame of any kind may always be added; kinds marked false refuse a second one and
// AddFrame raises with the four-letter ID.
TEST_F(FrameRulesTest, OnlySomeKindsTakeASecondFrame) {
  struct TCase {
    TPvID3FrameID ID;
    bool SecondAllowed;
  };
  const TCase Cases[] = {
      {fiPlayCounter, false},  {fiOwnership, false},     {fiTermsOfUse, false}, {fiCDID, false},
      {fiPicture, true},       {fiComment, true},        {fiUnsyncedLyrics, true}, {fiGeneralObject, true},
      {fiPopularimeter, true}, {fiAudioCrypto, true},
  };
  for (const TCase& K : Cases) {
    SCOPED_TRACE(FrameIDToText(K.ID, 4));
    Start(ive2_4);
    EXPECT_TRUE(C.CanAddFrame(K.ID));
    C.AddFrame(K.ID);
    EXPECT_EQ(C.CanAddFrame(K.ID), K.SecondAllowed);
    if (K.SecondAllowed)
      C.AddFrame(K.ID);
    else
      ExpectID3Error([&] { C.AddFrame(K.ID); }, "Tag already contains a '" + FrameIDToText(K.ID, 4) + "' frame");
  }
}

// Only the later of two equal frames is marked: the first stays unique whatever the second one is.
TEST_F(FrameRulesTest, LaterFramesWithTheSameIdentityAreDuplicates) {
  struct TCase {
    const char* Name;
    TPvID3FrameID ID;
    TFill First, Second;
    bool Duplicate;
  };
  const TFill Any = [](TPvID3Frame&) {};
  const TFill Terms = Set<TPvID3TermsOfUseFrame>([](auto& F) { F.SetLanguage("eng"); });
  const TFill Owner = Set<TPvID3OwnershipFrame>([](auto& F) { F.SetPricePayed("EUR1"); });
  const TFill CD = Set<TPvID3BinaryFrame>([](auto& F) { F.SetData("cd"); });
  const TCase Cases[] = {
      {"covers a and A", fiPicture, Picture(ptCoverFront, u"a"), Picture(ptCoverFront, u"A"), false},
      {"covers a and a", fiPicture, Picture(ptCoverFront, u"a"), Picture(ptCoverFront, u"a"), true},
      {"front and back", fiPicture, Picture(ptCoverFront, u"a"), Picture(ptCoverBack, u"a"), false},
      {"file icons", fiPicture, Picture(ptFileIcon, u"x"), Picture(ptFileIcon, u"y"), true},
      {"other file icons", fiPicture, Picture(ptOtherFileIcon, u"x"), Picture(ptOtherFileIcon, u"y"), true},
      {"comments eng eng", fiComment, Content("eng", u"d"), Content("eng", u"d"), true},
      {"comments eng deu", fiComment, Content("eng", u"d"), Content("deu", u"d"), false},
      {"comments d e", fiComment, Content("eng", u"d"), Content("eng", u"e"), false},
      {"lyrics", fiUnsyncedLyrics, Content("eng", u""), Content("eng", u""), true},
      {"objects x x", fiGeneralObject, Object(u"x"), Object(u"x"), true},
      {"objects x X", fiGeneralObject, Object(u"x"), Object(u"X"), false},
      {"ratings", fiPopularimeter, Rating("a@b"), Rating("a@b"), true},
      {"ratings by case", fiPopularimeter, Rating("a@b"), Rating("A@b"), false},
      {"encryption", fiAudioCrypto, Crypto("own"), Crypto("own"), true},
      {"encryption owners", fiAudioCrypto, Crypto("own"), Crypto("Own"), false},
      {"counters", fiPlayCounter, Any, Any, true},
      {"ownership", fiOwnership, Owner, Owner, true},
      {"terms of use", fiTermsOfUse, Terms, Terms, true},
      {"CD identifiers", fiCDID, CD, CD, true},
  };
  for (const TCase& K : Cases) {
    SCOPED_TRACE(K.Name);
    const Bytes Both = FrameBytes(K.ID, K.First) + FrameBytes(K.ID, K.Second);
    C.LoadTag(Tag(3, Both));
    ASSERT_EQ(C.FrameCount(), 2);
    EXPECT_TRUE(C.Frames().Frames(0)->IsUnique());
    EXPECT_EQ(C.Frames().Frames(1)->IsUnique(), !K.Duplicate);
    // heBoolean only reports; heAutoCorrect removes the later duplicate and then reports success,
    // leaving one frame.
    EXPECT_EQ(C.Frames().CheckFrames(heBoolean), !K.Duplicate);
    EXPECT_TRUE(C.Frames().CheckFrames(heAutoCorrect));
    EXPECT_EQ(C.FrameCount(), K.Duplicate ? 1 : 2);
  }
}

TEST_F(FrameRulesTest, DuplicateIsReportedWithTheFrameName) {
  const Bytes Cover = FrameBytes(fiPicture, Picture(ptCoverFront, u"a"));
  C.LoadTag(Tag(3, Cover + Cover));
  // The message gives the component name, the frame ID and the frame's own name, which ends in a
  // counter (2 for the second frame).
  ExpectID3Error([&] { C.Frames().CheckFrames(heRaise); },
                 "PvID3v21: Error in frame APIC (PvID3v21APIC2), Frame is a duplicate of another frame in the tag");
}

// IsEmpty decides what RemoveEmptyFrames throws away, so each case checks both.
TEST_F(FrameRulesTest, EmptyMeansNothingWorthWriting) {
  struct TCase {
    const char* Name;
    TPvID3FrameID ID;
    TFill Fill;
    bool Empty;
  };
  const TFill Nothing = [](TPvID3Frame&) {};
  const TCase Cases[] = {
      {"new picture", fiPicture, Nothing, true},
      {"link marker only", fiPicture, Set<TPvID3PictureFrame>([](auto& F) { F.SetMIMEType("-->"); }), true},
      {"MIME type only", fiPicture, Set<TPvID3PictureFrame>([](auto& F) { F.SetMIMEType("image/png"); }), false},
      {"link only", fiPicture, Set<TPvID3PictureFrame>([](auto& F) { F.SetURL("http://a"); }), false},
      {"description only", fiPicture, Set<TPvID3PictureFrame>([](auto& F) { F.SetDescription(u"d"); }), false},
      {"picture data only", fiPicture, Set<TPvID3PictureFrame>([](auto& F) { F.SetData("x"); }), false},
      {"comment XXX", fiComment, Set<TPvID3ContentFrame>([](auto& F) { F.SetLanguage("XXX"); }), true},
      {"comment eng", fiComment, Set<TPvID3ContentFrame>([](auto& F) { F.SetLanguage("eng"); }), false},
      {"comment text", fiComment, Set<TPvID3ContentFrame>([](auto& F) { F.SetText(u"t"); }), false},
      {"terms XXX", fiTermsOfUse, Set<TPvID3TermsOfUseFrame>([](auto& F) { F.SetLanguage("XXX"); }), false},
      {"new terms", fiTermsOfUse, Nothing, true},
      {"new counter", fiPlayCounter, Nothing, false},
      {"new object", fiGeneralObject, Nothing, true},
      {"object MIME type", fiGeneralObject, Set<TPvID3GeneralObjFrame>([](auto& F) { F.SetMIMEType("a/b"); }), false},
      {"new encryption", fiAudioCrypto, Nothing, true},
      {"preview start", fiAudioCrypto, Set<TPvID3AudioEncryptionFrame>([](auto& F) { F.SetPreviewStart(1); }), false},
      {"new rating", fiPopularimeter, Nothing, true},
      {"rating", fiPopularimeter, Set<TPvID3PopularimeterFrame>([](auto& F) { F.SetRating(1); }), false},
      {"new ownership", fiOwnership, Nothing, true},
      {"purchase date", fiOwnership, Set<TPvID3OwnershipFrame>([](auto& F) { F.SetDateOfPurch(1); }), false},
      {"new CD identifier", fiCDID, Nothing, true},
  };
  for (const TCase& K : Cases) {
    SCOPED_TRACE(K.Name);
    Start(ive2_4);
    TPvID3Frame* Frame = C.AddFrame(K.ID);
    K.Fill(*Frame);
    EXPECT_EQ(Frame->IsEmpty(), K.Empty);
    C.Frames().RemoveEmptyFrames();
    EXPECT_EQ(C.FrameCount(), K.Empty ? 0 : 1);
  }
}

TEST_F(FrameRulesTest, FindLocatesByKeyAndFindOrCreateAddsWithIt) {
  Start(ive2_4);
  EXPECT_EQ(TPvID3PictureFrame::Find(&C, ptCoverFront), nullptr);
  // Back is created first, so it is the first picture in the list, which the binary-class lookups
  // below rely on.
  auto* Back = TPvID3PictureFrame::FindOrCreate(&C, ptCoverBack);
  auto* Front = TPvID3PictureFrame::FindOrCreate(&C, ptCoverFront);
  EXPECT_EQ(Front->PictureType(), ptCoverFront);
  EXPECT_EQ(TPvID3PictureFrame::Find(&C, ptCoverFront), Front);
  // A second FindOrCreate with the same key returns the existing frame instead of adding one.
  EXPECT_EQ(TPvID3PictureFrame::FindOrCreate(&C, ptCoverBack), Back);
  // The binary class finds any binary frame, but creates only its own IDs.
  EXPECT_EQ(TPvID3BinaryFrame::Find(&C, fiPicture), Back);
  EXPECT_EQ(TPvID3BinaryFrame::FindOrCreate(&C, fiPicture), Back);
  EXPECT_NE(TPvID3BinaryFrame::FindOrCreate(&C, fiCDID), nullptr);

  // Without a description, Find returns the first object frame; lookups by description are
  // case-sensitive.
  auto* Object = TPvID3GeneralObjFrame::FindOrCreate(&C, u"first");
  auto* Second = TPvID3GeneralObjFrame::FindOrCreate(&C, u"second");
  EXPECT_EQ(Second->ContentDescription(), u"second");
  EXPECT_EQ(TPvID3GeneralObjFrame::Find(&C), Object);
  EXPECT_EQ(TPvID3GeneralObjFrame::Find(&C, u"second"), Second);
  EXPECT_EQ(TPvID3GeneralObjFrame::Find(&C, u"SECOND"), nullptr);

  auto* Rating = TPvID3PopularimeterFrame::FindOrCreate(&C, "a@b");
  EXPECT_EQ(TPvID3PopularimeterFrame::FindOrCreate(&C, "c@d")->EMailAddress(), "c@d");
  EXPECT_EQ(TPvID3PopularimeterFrame::Find(&C), Rating);
  EXPECT_EQ(TPvID3PopularimeterFrame::Find(&C, "A@b"), nullptr);

  auto* Crypto = TPvID3AudioEncryptionFrame::FindOrCreate(&C, "own");
  EXPECT_EQ(Crypto->OwnerID(), "own");
  EXPECT_EQ(TPvID3AudioEncryptionFrame::Find(&C, "own"), Crypto);

  auto* Comment = TPvID3ContentFrame::FindOrCreate(&C, fiComment);
  EXPECT_EQ(TPvID3ContentFrame::Find(&C, fiComment), Comment);
  EXPECT_EQ(TPvID3ContentFrame::Find(&C, fiUnsyncedLyrics), nullptr);

  // Single-instance kinds are created once; the second round finds them, so these three add only
  // one frame each.
  for (int Round = 0; Round < 2; ++Round) {
    TPvID3PlayCounterFrame::FindOrCreate(&C);
    TPvID3OwnershipFrame::FindOrCreate(&C);
    TPvID3TermsOfUseFrame::FindOrCreate(&C);
  }
  EXPECT_EQ(C.GetFrameCountFor(fiPlayCounter) + C.GetFrameCountFor(fiOwnership) + C.GetFrameCountFor(fiTermsOfUse), 3u);
  // Two pictures, the CD identifier, two objects, two ratings, one encryption frame, one comment
  // and the three single frames make 12.
  EXPECT_EQ(C.FrameCount(), 12);
}

TEST_F(FrameRulesTest, FindOrCreateRefusesWhatItCannotServe) {
  using TAction = std::function<void(TPvID3Controller*)>;
  // A null controller raises before anything else is checked, for every class.
  const std::pair<TAction, const char*> Bare[] = {
      {[](TPvID3Controller* A) { TPvID3PictureFrame::FindOrCreate(A, ptOther); }, "No controller specified"},
      {[](TPvID3Controller* A) { TPvID3BinaryFrame::FindOrCreate(A, fiCDID); }, "No controller specified"},
      {[](TPvID3Controller* A) { TPvID3ContentFrame::FindOrCreate(A, fiComment); }, "No controller specified"},
      {[](TPvID3Controller* A) { TPvID3GeneralObjFrame::FindOrCreate(A, u"d"); }, "No controller specified"},
      {[](TPvID3Controller* A) { TPvID3PopularimeterFrame::FindOrCreate(A, "a"); }, "No controller specified"},
      {[](TPvID3Controller* A) { TPvID3AudioEncryptionFrame::FindOrCreate(A, "a"); }, "No controller specified"},
      {[](TPvID3Controller* A) { TPvID3OwnershipFrame::FindOrCreate(A); }, "No controller specified"},
  };
  for (const auto& [Action, Message] : Bare) ExpectID3Error([&] { Action(nullptr); }, Message);

  // Inactive: nothing is found and nothing can be added.
  EXPECT_EQ(TPvID3PictureFrame::Find(&C, ptOther), nullptr);
  EXPECT_EQ(TPvID3PlayCounterFrame::Find(&C), nullptr);
  ExpectID3Error([&] { TPvID3PictureFrame::FindOrCreate(&C, ptOther); }, "PvID3v21: Controller is not active");

  Start(ive2_3);
  // Asking a class for an ID it is not registered for raises with both names.
  ExpectID3Error([&] { TPvID3ContentFrame::FindOrCreate(&C, fiTitle); },
                 "PvID3v21: Frame class 'TPvID3ContentFrame' cannot be used to represent frame ID 'TIT2'");
  ExpectID3Error([&] { TPvID3BinaryFrame::FindOrCreate(&C, fiGeneralObject); },
                 "PvID3v21: Frame class 'TPvID3BinaryFrame' cannot be used to represent frame ID 'GEOB'");
}

TEST_F(FrameRulesTest, EveryClassIsRegisteredForItsIdentifiers) {
  const std::pair<TPvID3FrameID, const char*> Cases[] = {
      {fiCDID, "TPvID3BinaryFrame"},           {fiPicture, "TPvID3PictureFrame"},
      {fiGeneralObject, "TPvID3GeneralObjFrame"}, {fiAudioCrypto, "TPvID3AudioEncryptionFrame"},
      {fiComment, "TPvID3ContentFrame"},       {fiUnsyncedLyrics, "TPvID3ContentFrame"},
      {fiPlayCounter, "TPvID3PlayCounterFrame"}, {fiPopularimeter, "TPvID3PopularimeterFrame"},
      {fiOwnership, "TPvID3OwnershipFrame"},   {fiTermsOfUse, "TPvID3TermsOfUseFrame"},
  };
  Start(ive2_3);
  // The class registered for an ID and the class of the frame AddFrame creates must agree.
  for (const auto& [ID, Name] : Cases) {
    EXPECT_STREQ(FrameClassOf(ID)->Name, Name);
    EXPECT_EQ(C.AddFrame(ID)->ClassName(), Name);
  }
}

// --- Raw data of binary frames ---------------------------------------------------------------

TEST_F(FrameRulesTest, SetDataAndGetData) {
  Start(ive2_3);
  auto* Frame = Add<TPvID3BinaryFrame>(fiCDID);
  // A CD identifier has no other fields, so FrameSize equals the data length.
  EXPECT_TRUE(Frame->SetData("abc", 3));
  EXPECT_EQ(Frame->FrameSize(), 3);
  // A null pointer with a nonzero size is refused and the old data is kept.
  EXPECT_FALSE(Frame->SetData(nullptr, 5));
  EXPECT_EQ(Frame->Data(), "abc");

  char Buffer[8] = "-------";
  // Only the three data bytes are copied, with no terminator, so the rest of the buffer keeps its
  // dashes.
  EXPECT_TRUE(Frame->GetData(Buffer, sizeof Buffer));
  EXPECT_STREQ(Buffer, "abc----");
  // A buffer smaller than the data still succeeds.
  EXPECT_TRUE(Frame->GetData(Buffer, 1));
  EXPECT_FALSE(Frame->GetData(nullptr, 3));

  // Null with size 0 is accepted and clears the data.
  EXPECT_TRUE(Frame->SetData(nullptr, 0));
  EXPECT_EQ(Frame->DataSize(), 0u);
  EXPECT_EQ(Frame->FrameSize(), 0);
}

TEST_F(FrameRulesTest, DataGoesThroughStreamsAndFiles) {
  Start(ive2_3);
  auto* Frame = Add<TPvID3BinaryFrame>(fiCDID);
  TPvMemoryStream Source(Bytes("\0\1\2\3", 4));
  Source.SetPosition(4);
  // The position is at the end, yet all four bytes are loaded, so the stream is read from its
  // start.
  Frame->LoadFromStream(Source);
  EXPECT_EQ(Frame->Data(), Bytes("\0\1\2\3", 4));

  TPvMemoryStream Dest(Bytes("xy"));
  Dest.SetPosition(1);
  // Writing starts at the current position, so "y" is overwritten and the stream grows to five
  // bytes.
  Frame->SaveToStream(Dest);
  EXPECT_EQ(Dest.Bytes(), Bytes("x\0\1\2\3", 5));

  char Template[] = "/tmp/pvbinXXXXXX";
  ASSERT_NE(mkdtemp(Template), nullptr);
  const std::string File = std::string(Template) + "/data.bin";
  Frame->SaveToFile(File);
  auto* Other = Add<TPvID3PictureFrame>(fiPicture);
  // Files work across binary classes: a picture frame loads data saved by the CD identifier.
  Other->LoadFromFile(File);
  EXPECT_EQ(Other->Data(), Frame->Data());
  EXPECT_THROW(Other->LoadFromFile(File + ".missing"), EPvOSError);
  // Removes the temporary directory made by mkdtemp together with the file.
  std::filesystem::remove_all(Template);
}

TEST_F(FrameRulesTest, AssignCopiesTheFieldsOfItsOwnClass) {
  Start(ive2_4);
  auto* Source = Add<TPvID3PictureFrame>(fiPicture);
  Source->SetMIMEType("image/png");
  Source->SetPictureType(ptMedia);
  Source->SetDescription(u"Диск");
  Source->SetURL("http://a");
  Source->SetData("PNG");
  Source->SetEncoding(ienUTF_8);
  auto* Dest = Add<TPvID3PictureFrame>(fiPicture);
  // Assigning between two picture frames copies every field, the encoding included.
  Dest->Assign(Source);
  EXPECT_EQ(Dest->MIMEType(), "image/png");
  EXPECT_EQ(Dest->PictureType(), ptMedia);
  EXPECT_EQ(Dest->Description(), u"Диск");
  EXPECT_EQ(Dest->URL(), "http://a");
  EXPECT_EQ(Dest->Data(), "PNG");
  EXPECT_EQ(Dest->Encoding(), ienUTF_8);

  // Between classes only what they share: the data of binary frames.
  auto* CD = Add<TPvID3BinaryFrame>(fiCDID);
  // Between different binary classes only the data is copied.
  CD->Assign(Source);
  EXPECT_EQ(CD->Data(), "PNG");
  // Assigning null clears the frame, leaving it empty.
  Dest->Assign(nullptr);
  EXPECT_TRUE(Dest->IsEmpty());

  auto* Rating = TPvID3PopularimeterFrame::FindOrCreate(&C, "a@b");
  Rating->SetRating(5);
  auto* Copy = Add<TPvID3PopularimeterFrame>(fiPopularimeter);
  Copy->Assign(Rating);
  EXPECT_EQ(Copy->EMailAddress(), "a@b");
  EXPECT_EQ(Copy->Rating(), 5);
  TPvPicture Unrelated;
  // A source that is not a frame at all raises instead of being ignored.
  EXPECT_THROW(Copy->Assign(&Unrelated), EPvException);
}

}  // namespace
