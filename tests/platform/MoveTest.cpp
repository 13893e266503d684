/*
 * Tests the PvMove functions in a temporary folder. PvMoveFileNoReplace and PvRenameFile raise
 * EPvOSError carrying an errno. PvMoveByLink and PvMoveAfterCheck return the errno, or 0 on
 * success. ErrorOf folds the raising kind into the same int form, so one table drives all four.
 * Also covered are PvIsSameFile and PvMoveToUniqueName.
 */
#include "platform/PvMove.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>

#include "platform/PvStreams.h"
#include "tests/platform/TempFolder.h"

namespace fs = std::filesystem;

namespace {

class MoveTest : public ::testing::Test {
protected:
  std::string Make(const std::string& AName, const std::string& AContent) {
    return FFolder.Make(AName, AContent);
  }
  std::string At(const std::string& AName) const { return FFolder.At(AName); }
  static std::string Content(const std::string& APath) { return TTempFolder::Content(APath); }
  std::vector<std::string> Names() const { return FFolder.Names(); }
  // The errno value the move raised, 0 when it went through.
  static int ErrorOf(const std::function<void()>& AMove) {
    try {
      AMove();
      return 0;
    } catch (const EPvOSError& E) {
      return E.ErrorCode();
    }
  }

  TTempFolder FFolder;
  // Members are initialised in declaration order, so this reference binds to FFolder after FFolder
  // is constructed. Moving it above FFolder would bind to an unconstructed object.
  const fs::path& FRoot = FFolder.Path();
};

TEST_F(MoveTest, MovesToAFreeNameKeepingTheBytes) {
  // The explicit length of 12 keeps the embedded NUL byte and everything after it in the string.
  const std::string Bytes("ID3\0\x01\xff audio", 12);
  const std::string Source = Make("track01.MP3", Bytes);
  // The target name is not ASCII, so the bytes of a multibyte name must reach the file system
  // intact.
  PvMoveFileNoReplace(Source, At("Кино - Группа крови.mp3"));
  EXPECT_EQ(Names(), std::vector<std::string>{"Кино - Группа крови.mp3"});
  EXPECT_EQ(Content(At("Кино - Группа крови.mp3")), Bytes);
}

// Every way of moving must leave whatever holds the target's path alone.
TEST_F(MoveTest, NeverReplacesWhatHoldsTheTarget) {
  using TMove = std::function<int(const std::string&, const std::string&)>;
  // Adapts the raising functions to the int signature shared by PvMoveByLink and PvMoveAfterCheck.
  const auto Raising = [](const std::string& S, const std::string& T) {
    return ErrorOf([&] { PvMoveFileNoReplace(S, T); });
  };
  const auto Renaming = [](const std::string& S, const std::string& T) {
    return ErrorOf([&] { PvRenameFile(S, T); });
  };
  const std::pair<const char*, TMove> Moves[] = {{"no-replace", Raising},
                                                 {"rename", Renaming},
                                                 {"link", PvMoveByLink},
                                                 {"check", PvMoveAfterCheck}};
  // A dangling link leads nowhere when followed, yet it still holds the name. A check that follows
  // links would miss it.
  const std::pair<const char*, std::function<void(const std::string&)>> Holders[] = {
      {"file", [](const std::string& P) { std::ofstream(P) << "other"; }},
      {"folder", [](const std::string& P) { fs::create_directory(P); }},
      {"dangling link", [](const std::string& P) { fs::create_symlink("/nonexistent/x", P); }},
  };
  for (const auto& [MoveName, Move] : Moves) {
    for (const auto& [HolderName, MakeHolder] : Holders) {
      SCOPED_TRACE(std::string(MoveName) + " over a " + HolderName);
      const std::string Source = Make("a.mp3", "mine");
      const std::string Target = At("b.mp3");
      MakeHolder(Target);
      // Every move must report EEXIST whatever holds the name.
      EXPECT_EQ(Move(Source, Target), EEXIST);
      EXPECT_EQ(Content(Source), "mine");
      // Both names remain, so the source was neither moved nor removed.
      EXPECT_EQ(Names(), (std::vector<std::string>{"a.mp3", "b.mp3"}));
      if (std::string(HolderName) == "file") {
        EXPECT_EQ(Content(Target), "other");
      }
      // remove_all clears a file, a folder or a link alike before the next round.
      fs::remove_all(Target);
    }
  }
}

TEST_F(MoveTest, FallbacksMoveToAFreeName) {
  // On success the fallbacks return 0 rather than raising.
  for (const auto& Move : {PvMoveByLink, PvMoveAfterCheck}) {
    const std::string Source = Make("a.mp3", "mine");
    EXPECT_EQ(Move(Source, At("b.mp3")), 0);
    EXPECT_EQ(Names(), std::vector<std::string>{"b.mp3"});
    EXPECT_EQ(Content(At("b.mp3")), "mine");
    fs::remove(At("b.mp3"));
  }
}

TEST_F(MoveTest, FailuresLeaveTheSourceWhereItWas) {
  const std::string Source = Make("a.mp3", "mine");
  const struct {
    std::string Target;
    int Error;
  } Cases[] = {
      {At(std::string(300, 'x') + ".mp3"), ENAMETOOLONG},
      {At("no such folder/b.mp3"), ENOENT},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Target);
    EXPECT_EQ(ErrorOf([&] { PvRenameFile(Source, C.Target); }), C.Error);
    EXPECT_EQ(Names(), std::vector<std::string>{"a.mp3"});
  }
  // A missing source is reported as ENOENT.
  EXPECT_EQ(ErrorOf([&] { PvRenameFile(At("gone.mp3"), At("b.mp3")); }), ENOENT);
}

TEST_F(MoveTest, ReadOnlyFolderIsAFailure) {
  // Permission bits do not stop root, so the test cannot produce EACCES there.
  if (::geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
  const std::string Source = Make("a.mp3", "mine");
  // Without write permission on the folder, no entry can be added, which gives EACCES.
  fs::permissions(FRoot, fs::perms::owner_read | fs::perms::owner_exec);
  EXPECT_EQ(ErrorOf([&] { PvRenameFile(Source, At("b.mp3")); }), EACCES);
  EXPECT_EQ(Content(Source), "mine");
}

TEST_F(MoveTest, TargetEqualToTheSourceMovesNothing) {
  const std::string Source = Make("a.mp3", "mine");
  // Renaming a file to its own name must neither raise nor lose the file.
  PvRenameFile(Source, Source);
  EXPECT_EQ(Names(), std::vector<std::string>{"a.mp3"});
}

TEST_F(MoveTest, SameFileIsToldApartFromAnotherFile) {
  const std::string Source = Make("a.mp3", "mine");
  const std::string Other = Make("b.mp3", "mine");
  fs::create_hard_link(Source, At("hard.mp3"));
  fs::create_symlink(Source, At("soft.mp3"));
  // A hard link shares the inode, so it is the same file.
  EXPECT_TRUE(PvIsSameFile(Source, At("hard.mp3")));
  EXPECT_FALSE(PvIsSameFile(Source, Other));
  EXPECT_FALSE(PvIsSameFile(Source, At("soft.mp3")));  // the link is an entry of its own
  EXPECT_FALSE(PvIsSameFile(Source, At("missing.mp3")));
}

// A second name of the source's own file takes the intermediate route; as that name is a real
// entry here, the last step fails and the file must come back under its old name.
TEST_F(MoveTest, IntermediateRouteGoesBackWhenTheTargetIsTaken) {
  const std::string Source = Make("a.mp3", "mine");
  fs::create_hard_link(Source, At("A.mp3"));
  try {
    // "A.mp3" differs from the source only in case, and on this file system it is a hard link to
    // the same file.
    PvRenameFile(Source, At("A.mp3"));
    FAIL() << "moved over a taken name";
  } catch (const EPvOSError& E) {
    EXPECT_EQ(E.ErrorCode(), EEXIST);
    // The message names the move from a.mp3 to the target.
    EXPECT_NE(std::string(E.what()).find("a.mp3\" to \""), std::string::npos) << E.what();
  }
  // Both names are present again, uppercase first as the expected list orders them.
  EXPECT_EQ(Names(), (std::vector<std::string>{"A.mp3", "a.mp3"}));
}

TEST_F(MoveTest, UniqueNameSkipsTakenNamesAndStaysInTheFolder) {
  const std::string First = Make("a.mp3", "1");
  const std::string Second = Make("b.mp3", "2");
  // Each file moves to a new name that starts with a dot, in the same folder, and no two moves get
  // the same name.
  const std::string FirstName = PvMoveToUniqueName(First);
  const std::string SecondName = PvMoveToUniqueName(Second);
  EXPECT_NE(FirstName, SecondName);
  for (const std::string& Name : {FirstName, SecondName}) {
    EXPECT_EQ(fs::path(Name).parent_path(), FRoot);
    EXPECT_EQ(fs::path(Name).filename().string()[0], '.');
  }
  EXPECT_EQ(Content(FirstName), "1");
  EXPECT_EQ(Content(SecondName), "2");
  // Only the two moved files are left, so the original names are gone.
  EXPECT_EQ(Names().size(), 2u);
}

}  // namespace
