/*
 * Runs the rename command in process on MP3 files built in a temporary folder, tagged through Tag,
 * and checks its printed plan, its JSON rows, its error lines and the folder's names afterwards.
 * Most tests run the same options twice, once with --dry-run and once without. The dry run must
 * leave every name as it was, and the real run must report the same targets and reasons. The last
 * test also points XDG_STATE_HOME at a temporary folder, so the journal the rename writes is its
 * own, and then checks that undo reverses the moves and the folders.
 */
#include "CliTestSupport.h"
#include "platform/PvUtf8.h"

using namespace pvclitest;
using namespace pvmp3;

namespace {

// Builds a 2.3 tag of UTF-16 frames in the order TPE1, TPE2, TIT2, leaving out any frame whose
// value is empty, so Tag(u"", ...) yields a file with no artist frame at all.
TBytes Tag(const std::u16string& ALead, const std::u16string& ATitle, const std::u16string& ABand = {}) {
  TBytes Frames;
  if (!ALead.empty()) Frames += Id3Frame(3, "TPE1", Utf16TextBody(ALead));
  if (!ABand.empty()) Frames += Id3Frame(3, "TPE2", Utf16TextBody(ABand));
  if (!ATitle.empty()) Frames += Id3Frame(3, "TIT2", Utf16TextBody(ATitle));
  return Id3Tag(3, Frames, 0, 16);
}

// Options go before the files, and RunCli adds the program name in front, so Rename({"--dry-run"},
// {F}) runs "parvolin-cli rename --dry-run F".
TCliResult Rename(const std::vector<std::string>& AOptions, const std::vector<std::string>& AFiles) {
  std::vector<std::string> Args{"rename"};
  Args.insert(Args.end(), AOptions.begin(), AOptions.end());
  Args.insert(Args.end(), AFiles.begin(), AFiles.end());
  return RunCli(Args);
}

}  // namespace

TEST(CliRename, DryRunPlansAndTheRealRunAgrees) {
  TTempFolder Folder;
  const std::vector<std::string> Files{
      MakeMp3(Folder, "track01.MP3", Tag(u"Кино", u"Группа крови")),
      MakeMp3(Folder, "b.mp3", Tag(u"", u"Воздух", u"Ария")),
      MakeMp3(Folder, "c", Tag(u"A/B", u"Song")),
  };
  // None of the files has a year frame, so %year% becomes 0 in every name. b.mp3 has no TPE1, and
  // its artist comes from TPE2 ("Ария"). The "/" inside "A/B" turns into "_". ".MP3" comes out as
  // ".mp3", and "c", which has no extension, gets none.
  const std::vector<std::string> Options{"--pattern", "%artist% - %title% (%year%)"};
  const std::string Expected = Files[0] + " -> " + Folder.At("Кино - Группа крови (0).mp3") + "\n" +
                               Files[1] + " -> " + Folder.At("Ария - Воздух (0).mp3") + "\n" +
                               Files[2] + " -> " + Folder.At("A_B - Song (0)") + "\n";
  const TCliResult Dry = Rename({Options[0], Options[1], "--dry-run"}, Files);
  EXPECT_EQ(Dry.Code, 0) << Dry.Err;
  EXPECT_EQ(Dry.Out, Expected);
  // Folder.Names() is sorted, and after the dry run it still lists the three original names.
  EXPECT_EQ(Folder.Names(), (std::vector<std::string>{"b.mp3", "c", "track01.MP3"}));

  const TCliResult Real = Rename(Options, Files);
  EXPECT_EQ(Real.Code, 0) << Real.Err;
  EXPECT_EQ(Real.Out, Expected);
  EXPECT_EQ(Folder.Names(), (std::vector<std::string>{"A_B - Song (0)", "Ария - Воздух (0).mp3",
                                                      "Кино - Группа крови (0).mp3"}));

  // A second run finds every file already at its target.
  const std::vector<std::string> Renamed{Folder.At("Кино - Группа крови (0).mp3")};
  // The target equals the current path, yet the row is still printed as "path -> path" with code
  // 0.
  const TCliResult Again = Rename(Options, Renamed);
  EXPECT_EQ(Again.Code, 0) << Again.Err;
  EXPECT_EQ(Again.Out, Renamed[0] + " -> " + Renamed[0] + "\n");
}

// The whole scenario runs once as a dry run and once for real, each time in a fresh folder.
TEST(CliRename, FailedRowsAreReportedAndTheOthersKeepTheirIndex) {
  for (const bool DryRun : {true, false}) {
    TTempFolder Folder;
    const std::vector<std::string> Files{
        MakeMp3(Folder, "1.mp3", Tag(u"A", u"T")),
        Folder.At("2.mp3"),  // missing
        Folder.Make("3.mp3", Id3Tag(3, Id3Frame(3, "TIT2", TBytes("\x07" "abc", 4)))),  // its tag cannot be read
        MakeMp3(Folder, "4.mp3", Tag(u"A", u"T")),  // the same name as row 1
        MakeMp3(Folder, "5.mp3", Tag(u"X", u"../up")),
    };
    std::vector<std::string> Options{"--pattern", "%index%. %title%"};
    // Both files get the name "A.mp3" under %artist%, so the second one fails with code 1 and
    // names row 1. Rows are counted from 1, in argument order.
    const TCliResult Same = Rename({"--pattern", "%artist%", "--dry-run"}, {Files[0], Files[3]});
    EXPECT_EQ(Same.Code, 1);
    EXPECT_EQ(Same.Err, "parvolin-cli: " + Files[3] + ": Такое же имя получает файл в строке 1\n");

    if (DryRun) Options.push_back("--dry-run");
    // %index% is the row number, counted over failed rows too, so the fifth file becomes "5." even
    // though rows 2 and 3 fail. Rows 1 and 4 share a title but their indexes differ, so they do
    // not collide. The "/" in "../up" becomes "_" while its dots stay, giving ".._up".
    const TCliResult R = Rename(Options, Files);
    EXPECT_EQ(R.Code, 1);
    EXPECT_EQ(R.Out, Files[0] + " -> " + Folder.At("1. T.mp3") + "\n" + Files[3] + " -> " +
                         Folder.At("4. T.mp3") + "\n" + Files[4] + " -> " + Folder.At("5. .._up.mp3") + "\n");
    // Only the two failures reach stderr, in row order. The unreadable tag's message names the
    // file by its bare name. Both runs end with code 1.
    EXPECT_EQ(R.Err, "parvolin-cli: " + Files[1] + ": Файл не найден\n" + "parvolin-cli: " + Files[2] +
                         ": Не удалось прочитать тег файла «3.mp3»: Unknown encoding\n");
    // 2.mp3 never existed and 3.mp3 keeps its name in both runs. Only the real run renames rows 1,
    // 4 and 5.
    const std::vector<std::string> Names =
        DryRun ? std::vector<std::string>{"1.mp3", "3.mp3", "4.mp3", "5.mp3"}
               : std::vector<std::string>{"1. T.mp3", "3.mp3", "4. T.mp3", "5. .._up.mp3"};
    EXPECT_EQ(Folder.Names(), Names);
  }
}

TEST(CliRename, NameOptions) {
  struct Case {
    std::vector<std::string> Options;
    const char* Name;
  };
  // The first case shows the default pattern yields "artist - title". --case=words is accepted in
  // its "=" form. The translit case lowercases and transliterates, so "Тихо" becomes "tikho". A
  // literal pattern with --translit cyrillic comes out in Cyrillic. The ".mp3" extension is kept
  // in every case.
  const Case Cases[] = {
      {{}, "Ива Нова - Тихо тихо.mp3"},
      {{"--replace-spaces", "_"}, "Ива_Нова_-_Тихо_тихо.mp3"},
      {{"--case", "upper"}, "ИВА НОВА - ТИХО ТИХО.mp3"},
      {{"--case", "lower", "--translit", "latin"}, "iva nova - tikho tikho.mp3"},
      {{"--case=words", "--pattern", "%title%"}, "Тихо Тихо.mp3"},
      {{"--translit", "cyrillic", "--pattern", "privet"}, "привет.mp3"},
  };
  TTempFolder Folder;
  const std::string File = MakeMp3(Folder, "x.mp3", Tag(u"Ива Нова", u"Тихо тихо"));
  // Every case adds --dry-run, so x.mp3 never moves and each case starts from the same file.
  for (const Case& K : Cases) {
    std::vector<std::string> Options = K.Options;
    Options.push_back("--dry-run");
    const TCliResult R = Rename(Options, {File});
    EXPECT_EQ(R.Code, 0) << R.Err;
    EXPECT_EQ(R.Out, File + " -> " + Folder.At(K.Name) + "\n");
  }
}

// The plan a dry run prints is what the real run does, file by file.
TEST(CliRename, JsonDryRunAndRealRunAgree) {
  TTempFolder Folder;
  const std::vector<std::string> Files{
      MakeMp3(Folder, "1.mp3", Tag(u"Кино", u"Звезда по имени Солнце")),
      MakeMp3(Folder, "2.mp3", Tag(u"Кино", u"Звезда по имени Солнце")),  // collides with 1
      MakeMp3(Folder, "3.mp3"),                                            // no tag
      Folder.Make("4.mp3", Id3Tag(3, Id3Frame(3, "TIT2", TBytes("\x07" "abc", 4)))),  // damaged
      MakeMp3(Folder, "5.mp3", Tag(u"", u"Что? Где: Когда*", u"AC/DC")),
      MakeMp3(Folder, "6.mp3", Tag(u"", std::u16string(300, u'Я'))),
      MakeMp3(Folder, "7.mp3", Tag(u"", u"8")),  // swaps with 8
      MakeMp3(Folder, "8.mp3", Tag(u"", u"7")),
      Folder.At("9.mp3"),
  };
  // --windows-safe turns the characters "?", ":", "*" and the "/" of "AC/DC" into "_" (see the
  // check on DryPlan[4]). %artist%%title% has no separator, so an empty artist leaves only the
  // title.
  const std::vector<std::string> Options{"--json", "--windows-safe", "--pattern", "%artist%%title%"};
  std::vector<std::string> DryOptions = Options;
  DryOptions.push_back("--dry-run");
  const TCliResult Dry = Rename(DryOptions, Files);
  // The contents of 7.mp3 and 8.mp3 are read between the two runs. The real run must swap them,
  // because each file's target is the name the other one holds.
  const std::string Seven = TTempFolder::Content(Files[6]);
  const std::string Eight = TTempFolder::Content(Files[7]);
  const TCliResult Real = Rename(Options, Files);
  EXPECT_EQ(Dry.Code, 1);
  EXPECT_EQ(Real.Code, 1);
  json DryPlan = json::parse(Dry.Out);
  const json RealRun = json::parse(Real.Out);
  ASSERT_EQ(DryPlan.size(), Files.size());
  ASSERT_EQ(RealRun.size(), Files.size());
  // Row 2 collides with row 1, row 3 has no tag, row 4's TIT2 starts with an encoding byte the
  // reader rejects, and row 9 does not exist. The 300-character title is still planned, but
  // shortened.
  const std::vector<std::string> Statuses{"planned",       "collision", "no-tag-values", "tag-error", "planned",
                                          "planned",       "planned",   "planned",       "missing"};
  for (size_t I = 0; I < Files.size(); ++I) {
    SCOPED_TRACE(Files[I]);
    EXPECT_EQ(DryPlan[I]["file"], Files[I]);
    EXPECT_EQ(DryPlan[I]["status"], Statuses[I]);
    const bool Planned = DryPlan[I]["status"] == "planned";
    // A planned row becomes "renamed" in the real run. Every other row keeps its status. Targets
    // and reasons must match the dry run row for row.
    EXPECT_EQ(RealRun[I]["status"], Planned ? "renamed" : DryPlan[I]["status"]);
    EXPECT_EQ(RealRun[I]["target"], DryPlan[I]["target"]);
    EXPECT_EQ(RealRun[I].value("reason", ""), DryPlan[I].value("reason", ""));
    // Only rows that are not planned carry a reason.
    EXPECT_EQ(DryPlan[I].contains("reason"), !Planned);
  }
  EXPECT_EQ(DryPlan[1]["with"], Files[0]);
  EXPECT_EQ(DryPlan[4]["target"], Folder.At("AC_DCЧто_ Где_ Когда_.mp3"));
  EXPECT_EQ(DryPlan[5]["shortened"], true);
  EXPECT_EQ(DryPlan[3]["reason"], "Не удалось прочитать тег файла «4.mp3»: Unknown encoding");
  // Row 6 ends with 125 copies of "Я", which is 250 UTF-8 bytes, plus ".mp3", for 254 bytes in
  // all. 2.mp3, 3.mp3 and 4.mp3 stay, and 7.mp3 and 8.mp3 exist again under swapped contents.
  EXPECT_EQ(Folder.Names(), (std::vector<std::string>{"2.mp3", "3.mp3", "4.mp3", "7.mp3", "8.mp3",
                                                      "AC_DCЧто_ Где_ Когда_.mp3",
                                                      "КиноЗвезда по имени Солнце.mp3",
                                                      Utf16ToUtf8(std::u16string(125, u'Я')) + ".mp3"}));
  EXPECT_EQ(TTempFolder::Content(Folder.At("8.mp3")), Seven);
  EXPECT_EQ(TTempFolder::Content(Folder.At("7.mp3")), Eight);
}

// Folders of the pattern: the dry run shows the paths below each file's folder and the refusals,
// the real run makes exactly those moves and folders, and undo takes the folders away again.
TEST(CliRename, FoldersDryRunRealRunAndUndoAgree) {
  TTempFolder Folder;
  TTempFolder State;
  // The caller's XDG_STATE_HOME is kept, and the journal goes to State, so undo below sees only
  // this test's run. An unset variable comes back as an empty string at the end.
  const std::string Before = std::getenv("XDG_STATE_HOME") != nullptr ? std::getenv("XDG_STATE_HOME") : "";
  ::setenv("XDG_STATE_HOME", State.Path().c_str(), 1);
  // A plain file named "Ария" occupies the name a folder from the pattern would need.
  Folder.Make("Ария", "a file where a folder would go");
  const std::vector<std::string> Files{
      MakeMp3(Folder, "1.mp3", Tag(u"Кино", u"Звезда")),
      MakeMp3(Folder, "2.mp3", Tag(u"Кино", u"Война")),
      MakeMp3(Folder, "3.mp3", Tag(u"", u"Осень")),        // no artist: an empty folder part
      MakeMp3(Folder, "4.mp3", Tag(u"Ария", u"Штиль")),    // "Ария" is a file
      MakeMp3(Folder, "5.mp3", Tag(u"AC/DC", u"T.N.T.")),  // the value's "/" makes no folder
  };
  // The "/" written in the pattern makes a folder below each file's own folder. A "/" inside a tag
  // value does not.
  const std::vector<std::string> Options{"--json", "--pattern", "%artist%/%title%"};
  std::vector<std::string> DryOptions = Options;
  DryOptions.push_back("--dry-run");
  const TCliResult Dry = Rename(DryOptions, Files);
  EXPECT_EQ(Folder.Names(), (std::vector<std::string>{"1.mp3", "2.mp3", "3.mp3", "4.mp3", "5.mp3", "Ария"}));
  const TCliResult Real = Rename(Options, Files);
  EXPECT_EQ(Dry.Code, 1);
  EXPECT_EQ(Real.Code, 1);
  const json DryPlan = json::parse(Dry.Out);
  const json RealRun = json::parse(Real.Out);
  // Row 3's empty artist gives an empty folder part, so its status is invalid-name and its target
  // is null. Row 4 needs a folder where the file "Ария" stands. Row 5's "AC/DC" becomes one
  // folder, AC_DC.
  const std::vector<std::string> Statuses{"planned", "planned", "invalid-name", "exists", "planned"};
  const std::vector<std::string> Targets{"Кино/Звезда.mp3", "Кино/Война.mp3", "", "Ария/Штиль.mp3", "AC_DC/T.N.T..mp3"};
  for (size_t I = 0; I < Files.size(); ++I) {
    SCOPED_TRACE(Files[I]);
    EXPECT_EQ(DryPlan[I]["status"], Statuses[I]);
    EXPECT_EQ(RealRun[I]["status"], Statuses[I] == "planned" ? "renamed" : Statuses[I]);
    EXPECT_EQ(RealRun[I]["target"], DryPlan[I]["target"]);
    // An empty entry in Targets stands for a JSON null target.
    EXPECT_EQ(DryPlan[I]["target"], Targets[I].empty() ? json() : json(Folder.At(Targets[I])));
  }
  EXPECT_EQ(DryPlan[3]["reason"], "Папку «Ария» создать нельзя: под этим именем уже есть файл");
  // The real run created Кино, holding two files, and AC_DC, holding one. 3.mp3 and 4.mp3 stayed
  // where they were.
  EXPECT_EQ(Folder.Names(), (std::vector<std::string>{"3.mp3", "4.mp3", "AC_DC", "Ария", "Кино"}));

  // Undo with no argument moves the three renamed files back and removes both folders the rename
  // made. The file "Ария" stays.
  const TCliResult Undo = RunCli({"undo"});
  EXPECT_EQ(Undo.Code, 0) << Undo.Err;
  EXPECT_EQ(Folder.Names(), (std::vector<std::string>{"1.mp3", "2.mp3", "3.mp3", "4.mp3", "5.mp3", "Ария"}));
  ::setenv("XDG_STATE_HOME", Before.c_str(), 1);
}
