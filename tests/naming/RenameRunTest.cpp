#include "naming/RenameRun.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>

#include "naming/RenameTexts.h"
#include "platform/PvStreams.h"
#include "tests/platform/TempFolder.h"

namespace fs = std::filesystem;

namespace {

using R = TPvRenameResult;

// Tags by file name; a file without an entry reads as artist "A", title "T", no year.
class TFakeTags : public TPvRenameTagSource {
public:
  TPvRenameTags ReadTags(const std::string& AFileName) override {
    const std::string Name = fs::path(AFileName).filename();
    FRead.push_back(Name);
    if (Name == FBroken) throw EPvOSError("Cannot open file \"" + AFileName + "\"", EACCES);
    const auto Found = FTags.find(Name);
    return Found != FTags.end() ? Found->second : TPvRenameTags{u"A", u"T", u"", u"0"};
  }

  std::map<std::string, TPvRenameTags> FTags;
  std::string FBroken;
  std::vector<std::string> FRead;
};

struct TRowReport {
  size_t Row;
  R Result;
  std::string RowName;
  bool operator==(const TRowReport&) const = default;
};

void PrintTo(const TRowReport& AReport, std::ostream* AOut) {
  *AOut << AReport.Row << ":" << static_cast<int>(AReport.Result) << ":" << AReport.RowName;
}

class RenameRunTest : public ::testing::Test {
protected:
  std::string At(const std::string& AName) const { return FFolder.At(AName); }
  void Make(const std::string& AName, const std::string& AContent = "audio") {
    FFolder.Make(AName, AContent);
  }
  std::string Content(const std::string& AName) const { return TTempFolder::Content(At(AName)); }
  std::vector<std::string> Names() const { return FFolder.Names(); }
  // Runs over the named rows (all in the temp folder) and records what the callback heard.
  void Run(const std::vector<std::string>& ARows, const std::u16string& APattern,
           const TPvPatternOptions& AOptions = {}) {
    std::vector<std::string> Paths;
    for (const std::string& Row : ARows) Paths.push_back(At(Row));
    FRun = std::make_unique<TPvRenameRun>(FTags, APattern, AOptions);
    FHeard.clear();
    FRun->Run(Paths, [this](size_t ARow, const TPvRenameItem& AItem) {
      FHeard.push_back({ARow, AItem.Result, fs::path(AItem.RowPath()).filename()});
    });
  }
  const TPvRenameItem& Item(size_t ARow) const { return FRun->Items().at(ARow); }

  TTempFolder FFolder;
  TFakeTags FTags;
  std::unique_ptr<TPvRenameRun> FRun;
  std::vector<TRowReport> FHeard;
};

TEST_F(RenameRunTest, IndexIsTheRowPositionAndMissingRowsAreSkipped) {
  Make("a.mp3");
  Make("c.mp3", "third");
  FTags.FTags["c.mp3"] = {u"C", u"U", u"", u"0"};
  Run({"a.mp3", "b.mp3", "c.mp3"}, u"%index%. %artist% - %title%");

  EXPECT_EQ(FHeard, (std::vector<TRowReport>{{0, R::rrRenamed, "1. A - T.mp3"},
                                             {1, R::rrMissing, "b.mp3"},
                                             {2, R::rrRenamed, "3. C - U.mp3"}}));
  EXPECT_EQ(Names(), (std::vector<std::string>{"1. A - T.mp3", "3. C - U.mp3"}));
  EXPECT_EQ(Content("3. C - U.mp3"), "third");
  EXPECT_EQ(FTags.FRead, (std::vector<std::string>{"a.mp3", "c.mp3"}));
  EXPECT_EQ(FRun->Count(R::rrRenamed), 2u);
  EXPECT_EQ(FRun->Count(R::rrMissing), 1u);
  EXPECT_FALSE(FRun->Stopped());
}

// One file per case, renamed in a folder of its own.
TEST_F(RenameRunTest, OneFileCases) {
  const struct {
    std::string Source;
    TPvRenameTags Tags;
    std::u16string Pattern;
    R Result;
    std::string After;  // the only name in the folder afterwards
  } Cases[] = {
      {"track01.MP3", {u"Кино", u"Группа крови", u"", u"0"}, u"%artist% - %title% (%year%)",
       R::rrRenamed, "Кино - Группа крови (0).mp3"},
      {"track", {u"A", u"T", u"", u"1999"}, u"%title% %year%", R::rrRenamed, "T 1999"},
      {"x.mp3", {u"A", u"T", u"", u"0"}, u"", R::rrRenamed, ".mp3"},
      {"x.mp3", {u"AC/DC", u"Back\nin/Black", u"", u"0"}, u"%artist% - %title%", R::rrRenamed,
       "AC_DC - Back_in_Black.mp3"},
      {"x", {u"A", u"..", u"", u"0"}, u"%title%", R::rrRenamed, "__"},
      {"A - T.mp3", {u"A", u"T", u"", u"0"}, u"%artist% - %title%", R::rrUnchanged, "A - T.mp3"},
      {"x.mp3", {u"A", u"T", u"", u"0"}, u"%artist%/%title%", R::rrFailed, "x.mp3"},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.After);
    FFolder.Clear();
    Make(C.Source, "bytes");
    FTags.FTags[C.Source] = C.Tags;
    Run({C.Source}, C.Pattern);
    EXPECT_EQ(Item(0).Result, C.Result);
    EXPECT_EQ(Names(), std::vector<std::string>{C.After});
    EXPECT_EQ(Content(C.After), "bytes");
    EXPECT_EQ(FHeard.size(), 1u);
    EXPECT_EQ(Item(0).RowPath(), At(C.After));
    EXPECT_EQ(Item(0).CountsAsRenamed(), C.Result != R::rrFailed);
    EXPECT_EQ(Item(0).Reason.empty(), C.Result != R::rrFailed);
  }
}

TEST_F(RenameRunTest, SecondFileGivenTheSameNameKeepsItsOwn) {
  Make("a.mp3", "first");
  Make("b.mp3", "second");
  Make("c.mp3", "third");
  FTags.FTags["c.mp3"] = {u"C", u"T", u"", u"0"};
  Run({"a.mp3", "b.mp3", "c.mp3"}, u"%artist% - %title%");

  EXPECT_EQ(FHeard, (std::vector<TRowReport>{{0, R::rrRenamed, "A - T.mp3"},
                                             {1, R::rrFailed, "b.mp3"},
                                             {2, R::rrRenamed, "C - T.mp3"}}));
  EXPECT_EQ(Item(1).Reason, RenameDuplicateText(1));
  EXPECT_EQ(Content("A - T.mp3"), "first");
  EXPECT_EQ(Content("b.mp3"), "second");
  EXPECT_EQ(FRun->Count(R::rrFailed), 1u);
}

TEST_F(RenameRunTest, AnExistingTargetIsNeverReplacedAndTheRunGoesOn) {
  Make("A - T.mp3", "someone else's");
  Make("a.mp3", "mine");
  Make("c.mp3");
  FTags.FTags["c.mp3"] = {u"C", u"T", u"", u"0"};
  Run({"a.mp3", "c.mp3"}, u"%artist% - %title%");

  EXPECT_EQ(FHeard, (std::vector<TRowReport>{{0, R::rrFailed, "a.mp3"},
                                             {1, R::rrRenamed, "C - T.mp3"}}));
  EXPECT_EQ(Item(0).Reason, RenameFailureText(EEXIST));
  EXPECT_EQ(Item(0).Target, At("A - T.mp3"));
  EXPECT_EQ(Content("A - T.mp3"), "someone else's");
  EXPECT_EQ(Content("a.mp3"), "mine");
}

// The same path twice: the first row moves the file, so the second finds it gone.
TEST_F(RenameRunTest, ARowWhoseFileAnEarlierRowMovedIsMissing) {
  Make("a.mp3");
  Run({"a.mp3", "a.mp3"}, u"%index%");
  EXPECT_EQ(FHeard, (std::vector<TRowReport>{{0, R::rrRenamed, "1.mp3"},
                                             {1, R::rrMissing, "a.mp3"}}));
  EXPECT_EQ(Names(), std::vector<std::string>{"1.mp3"});
}

TEST_F(RenameRunTest, ATagErrorEndsTheRunAtThatFile) {
  for (const char* Name : {"a.mp3", "b.mp3", "c.mp3"}) Make(Name);
  FTags.FBroken = "b.mp3";
  TPvRenameRun Run(FTags, u"%index%", {});
  std::vector<size_t> Planned;
  Run.Plan({At("a.mp3"), At("b.mp3"), At("c.mp3")},
           [&](size_t ARow, const TPvRenameItem&) { Planned.push_back(ARow); });
  // Planning alone (a dry run) moves nothing and reads no tag past the broken one.
  EXPECT_EQ(Planned, std::vector<size_t>{0});
  EXPECT_TRUE(Run.Stopped());
  EXPECT_EQ(Run.StopFileName(), At("b.mp3"));
  EXPECT_EQ(Run.Items().size(), 1u);
  EXPECT_EQ(Run.Items()[0].Target, At("1.mp3"));
  EXPECT_EQ(Names(), (std::vector<std::string>{"a.mp3", "b.mp3", "c.mp3"}));
  EXPECT_EQ(FTags.FRead, (std::vector<std::string>{"a.mp3", "b.mp3"}));

  std::vector<size_t> Heard;
  try {
    Run.Execute([&](size_t ARow, const TPvRenameItem&) { Heard.push_back(ARow); });
    FAIL() << "the tag error was swallowed";
  } catch (const EPvOSError& E) {
    EXPECT_NE(std::string(E.what()).find("b.mp3"), std::string::npos);
  }
  EXPECT_EQ(Heard, std::vector<size_t>{0});
  EXPECT_EQ(Names(), (std::vector<std::string>{"1.mp3", "b.mp3", "c.mp3"}));
}

}  // namespace
