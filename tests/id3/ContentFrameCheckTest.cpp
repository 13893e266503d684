// The checks of the language-tagged frames (comments, lyrics, terms of use), and of the
// classes whose check has nothing to find.
#include <gtest/gtest.h>

#include "BinaryFrameTestSupport.h"

using namespace pvtest;

namespace {

// Reuses FramesTest for its controller C, which uses the real frame classes, and for Start and
// Add.
class ContentFrameCheckTest : public FramesTest {};

// Autocorrect lowercases "ENG", uppercases "xxx", and turns any other invalid value (wrong length,
// empty) into "XXX"; Boolean and Raise accept "ENG" and "XXX" as given, never change the value,
// and refuse the rest, Raise by throwing.
TEST_F(ContentFrameCheckTest, LanguagesAreCheckedInEveryMode) {
  struct TCase {
    std::string Language;
    TPvID3HandleError Mode;
    bool Answer;
    std::string After;  // empty for a raise
  };
  const TCase Cases[] = {
      {"eng", heAutoCorrect, true, "eng"},     {"eng", heBoolean, true, "eng"},   {"eng", heRaise, true, "eng"},
      {"ENG", heAutoCorrect, true, "eng"},     {"ENG", heBoolean, true, "ENG"},   {"ENG", heRaise, true, "ENG"},
      {"XXX", heAutoCorrect, true, "XXX"},     {"XXX", heRaise, true, "XXX"},     {"xxx", heAutoCorrect, true, "XXX"},
      {"xxx", heBoolean, false, "xxx"},        {"xxx", heRaise, false, ""},       {"en", heAutoCorrect, true, "XXX"},
      {"en", heBoolean, false, "en"},          {"english", heAutoCorrect, true, "XXX"},
      {"english", heRaise, false, ""},         {"", heAutoCorrect, true, "XXX"},  {"", heBoolean, false, ""},
      {"", heRaise, false, ""},
  };
  // USER has its own terms-of-use class rather than the content-frame class, hence the two casts
  // below.
  const std::pair<TPvID3FrameID, const char*> Frames[] = {
      {fiComment, "COMM"}, {fiUnsyncedLyrics, "USLT"}, {fiTermsOfUse, "USER"}};
  for (const auto& [ID, Name] : Frames) {
    for (const TCase& K : Cases) {
      SCOPED_TRACE(std::string(Name) + " '" + K.Language + "' mode " + std::to_string(K.Mode));
      Start(ive2_4);
      TPvID3Frame* Frame = C.AddFrame(ID);
      auto* Content = dynamic_cast<TPvID3ContentFrame*>(Frame);
      auto* Terms = dynamic_cast<TPvID3TermsOfUseFrame*>(Frame);
      Content ? Content->SetLanguage(K.Language) : Terms->SetLanguage(K.Language);
      const auto Language = [&] { return Content ? Content->Language() : Terms->Language(); };
      // A refused language under Raise must throw with the frame and the value in the message;
      // there is no value left to compare, so the case ends here.
      if (K.Mode == heRaise && !K.Answer) {
        ExpectID3Error([&] { Frame->CheckFrame(heRaise); }, std::string("PvID3v21: Error in frame ") + Name +
                                                                " (PvID3v21" + Name + "), '" + K.Language +
                                                                "' is an invalid language value");
        continue;
      }
      EXPECT_EQ(Frame->CheckFrame(K.Mode), K.Answer);
      EXPECT_EQ(Language(), K.After);
    }
  }
}

// A new comment has no valid language, so writing it fails until an autocorrecting check sets
// "XXX"; the body is then encoding 0, "XXX", an empty description ended by zero, and the text.
TEST_F(ContentFrameCheckTest, CommitRepairsOrRefusesAnInvalidLanguage) {
  Start(ive2_3);
  auto* Comment = Add<TPvID3ContentFrame>(fiComment);
  Comment->SetText(u"text");
  // Unchecked, the language cannot be written at all.
  ExpectID3Error([&] { C.SaveFrames(); }, "Language is not of length 3");
  EXPECT_TRUE(C.Frames().CheckFrames(heAutoCorrect));
  EXPECT_EQ(C.SaveFrames(), Frame23("COMM", B({0}) + "XXX" + B({0}) + "text"));

  Comment->SetLanguage("english");
  EXPECT_FALSE(C.Frames().CheckFrames(heBoolean));
  ExpectID3Error([&] { C.Frames().CheckFrames(heRaise); },
                 "PvID3v21: Error in frame COMM (PvID3v21COMM), 'english' is an invalid language value");
}

// Each of these frame classes passes its check in every mode, even when freshly added with its
// default contents.
TEST_F(ContentFrameCheckTest, OtherClassesHaveNothingToFind) {
  Start(ive2_4);
  for (TPvID3FrameID ID : {fiCDID, fiGeneralObject, fiAudioCrypto, fiPlayCounter, fiPopularimeter, fiOwnership}) {
    TPvID3Frame* Frame = C.AddFrame(ID);
    for (TPvID3HandleError Mode : {heAutoCorrect, heRaise, heBoolean})
      EXPECT_TRUE(Frame->CheckFrame(Mode)) << FrameIDToText(ID, 4);
  }
}

}  // namespace
