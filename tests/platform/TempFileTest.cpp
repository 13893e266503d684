/*
 * Tests TPvTempFile and its helpers. A temporary file is made beside its target as
 * ".<name>.parvolin-<16 letters or digits>" with mode 0600, and removed when destroyed unless
 * ReplaceFile succeeded. ReplaceFile compares the target with an identity from PvFileIdentityOf
 * and keeps mode and owner. A flock separates live temporary files from stale ones.
 * PvSetTempFileWriteLimit forces a full-disk error, and PvReplacementTarget and PvFolderOf choose
 * where replacement happens.
 */
#include "platform/PvTempFile.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <fstream>
#include <regex>

#include "tests/platform/TempFolder.h"

namespace {

// A failing stat is recorded as a test failure and returns a zeroed struct instead of aborting.
struct stat StatOf(const std::string& APath) {
  struct stat St {};
  EXPECT_EQ(::stat(APath.c_str(), &St), 0) << APath;
  return St;
}

// Returns 0 when the action raises nothing.
int ErrorOf(const std::function<void()>& AAction) {
  try {
    AAction();
  } catch (const EPvOSError& E) {
    return E.ErrorCode();
  }
  return 0;
}

TEST(TempFile, UniqueOwnerOnlyFileNamedAfterItsTargetThatGoesAwayUnlessItReplacedIt) {
  TTempFolder Folder;
  std::string First;
  {
    TPvTempFile A(Folder.At("song.mp3"));
    // A second temporary file for the same target must get a different random suffix.
    TPvTempFile B(Folder.At("song.mp3"));
    First = A.FileName();
    EXPECT_NE(A.FileName(), B.FileName());
    EXPECT_EQ(std::filesystem::path(First).parent_path(), Folder.Path());
    EXPECT_TRUE(std::regex_match(std::filesystem::path(First).filename().string(),
                                 std::regex("\\.song\\.mp3\\.parvolin-[A-Za-z0-9]{16}")));
    EXPECT_EQ(StatOf(First).st_mode & 07777, 0600u);
    EXPECT_EQ(A.Size(), 0);
    // The target itself was never made, so the two names are the two temporary files.
    EXPECT_EQ(Folder.Names().size(), 2u);
  }
  EXPECT_TRUE(Folder.Names().empty());
  // A temporary file in a missing folder fails with ENOENT.
  EXPECT_EQ(ErrorOf([&] { TPvTempFile(Folder.At("missing/x.mp3")); }), ENOENT);
}

// A name near the limit is cut so the temporary name still fits, and never inside a letter.
TEST(TempFile, ALongNameIsCutAtALetter) {
  TTempFolder Folder;
  std::string Name;
  while (Name.size() < 240) Name += "я";
  Name = "a" + Name + ".mp3";
  const TPvTempFile Temp(Folder.At(Name));
  const std::string TempName = std::filesystem::path(Temp.FileName()).filename().string();
  EXPECT_LE(TempName.size(), 255u);
  EXPECT_GE(TempName.size(), 254u);
  // Skips the leading dot and drops ".parvolin-" (10) and the suffix (16). A 254-byte name keeps
  // 227 bytes, the "a" and 113 letters, because cutting to 228 would split a letter.
  const std::string Kept = TempName.substr(1, TempName.size() - 1 - 10 - 16);
  EXPECT_EQ(Name.rfind(Kept, 0), 0u);
  EXPECT_EQ(Kept.size() % 2, 1u) << "an 'a' and whole two-byte letters";
}

// What a killed process left beside a file goes when that file is written again; what a
// running process is writing, and what belongs to another file, stays.
TEST(TempFile, StaleTemporaryFilesOfDeadProcessesAreRemoved) {
  TTempFolder Folder;
  // Stale has no lock and goes. Live is locked below and stays. Other belongs to another target,
  // and Unlike's suffix is not 16 characters.
  const std::string Stale = Folder.Make(".song.mp3.parvolin-AAAAAAAAAAAAAAAA", "left by a kill");
  const std::string Live = Folder.Make(".song.mp3.parvolin-BBBBBBBBBBBBBBBB", "being written");
  const std::string Other = Folder.Make(".other.mp3.parvolin-CCCCCCCCCCCCCCCC", "another file's");
  const std::string Unlike = Folder.Make(".song.mp3.parvolin-short", "not ours");
  const int Held = ::open(Live.c_str(), O_RDONLY);
  // An exclusive flock on the file marks it as in use by a running process.
  ASSERT_EQ(::flock(Held, LOCK_EX), 0);
  PvRemoveStaleTempFiles(Folder.At("song.mp3"));
  EXPECT_EQ(Folder.Names(), (std::vector<std::string>{".other.mp3.parvolin-CCCCCCCCCCCCCCCC",
                                                      ".song.mp3.parvolin-BBBBBBBBBBBBBBBB",
                                                      ".song.mp3.parvolin-short"}));
  ::close(Held);
  { const TPvTempFile Temp(Folder.At("song.mp3")); }
  // Once unlocked, the file counts as stale. Creating a temporary file for song.mp3 sweeps it, and
  // that temporary file is removed at the end of its scope.
  EXPECT_EQ(Folder.Names(), (std::vector<std::string>{".other.mp3.parvolin-CCCCCCCCCCCCCCCC",
                                                      ".song.mp3.parvolin-short"}));
  // One of this process's own temporary files is live too.
  const TPvTempFile Mine(Folder.At("other.mp3"));
  // Creating Mine already swept the unlocked CCCC file, leaving Mine and the short one. Mine stays
  // because this process holds it.
  PvRemoveStaleTempFiles(Folder.At("other.mp3"));
  EXPECT_EQ(Folder.Names().size(), 2u);
  EXPECT_TRUE(std::filesystem::exists(Mine.FileName()));
}

TEST(TempFile, ReplaceKeepsTheTargetsPermissionsAndOwner) {
  TTempFolder Folder;
  const std::string Target = Folder.Make("song.mp3", "old");
  // 02754 includes the set-group-ID bit, so the replacement must carry special bits too.
  ASSERT_EQ(::chmod(Target.c_str(), 02754), 0);
  const bool Root = ::geteuid() == 0;
  if (Root) {
    ASSERT_EQ(::chown(Target.c_str(), 1234, 4321), 0);
    ASSERT_EQ(::chmod(Target.c_str(), 02754), 0);  // chown drops the set-group-ID bit
  }
  ino_t NewInode = 0;
  {
    TPvTempFile Temp(Folder.At("song.mp3"));
    Temp.WriteBuffer("new content", 11);
    NewInode = StatOf(Temp.FileName()).st_ino;
    // The identity is taken just before replacing, so the target counts as unchanged.
    EXPECT_TRUE(Temp.ReplaceFile(Target, PvFileIdentityOf(Target)));
    EXPECT_TRUE(Temp.Replaced());
  }
  EXPECT_EQ(Folder.Names(), std::vector<std::string>{"song.mp3"});
  EXPECT_EQ(TTempFolder::Content(Target), "new content");
  const struct stat St = StatOf(Target);
  // The target now has the temporary file's inode, so it was replaced by renaming, not by copying
  // content.
  EXPECT_EQ(St.st_ino, NewInode);
  EXPECT_EQ(St.st_mode & 07777, 02754u);
  if (Root) {
    EXPECT_EQ(St.st_uid, 1234u);
    EXPECT_EQ(St.st_gid, 4321u);
  }
}

TEST(TempFile, FailuresLeaveNoTemporaryFile) {
  TTempFolder Folder;
  {
    TPvTempFile Temp(Folder.At("song.mp3"));
    // Replacing a missing target raises ENOENT even with an empty identity.
    EXPECT_EQ(ErrorOf([&] { Temp.ReplaceFile(Folder.At("missing.mp3"), {}); }), ENOENT);
    EXPECT_FALSE(Temp.Replaced());
  }
  EXPECT_TRUE(Folder.Names().empty());

  // With a limit of 5 bytes, the sixth byte fails as a full disk would.
  PvSetTempFileWriteLimit(5);
  {
    TPvTempFile Temp(Folder.At("song.mp3"));
    Temp.WriteBuffer("12345", 5);
    EXPECT_EQ(ErrorOf([&] { Temp.WriteBuffer("6", 1); }), ENOSPC);
  }
  // The limit is set back to -1 so it does not carry into later writes.
  PvSetTempFileWriteLimit(-1);
  EXPECT_TRUE(Folder.Names().empty());
}

// A target that another program wrote to or replaced since it was read is left as it is.
TEST(TempFile, AChangedTargetIsNotReplaced) {
  TTempFolder Folder;
  // The three changes are appended content, a different file renamed into place, and only a new
  // modification time, which UTIME_OMIT keeps the access time out of.
  const std::function<void(const std::string&)> Changes[] = {
      [](const std::string& APath) { std::ofstream(APath, std::ios::app) << "+"; },
      [&](const std::string& APath) { std::filesystem::rename(Folder.Make("other", "old"), APath); },
      [](const std::string& APath) {
        const timespec Times[2] = {{0, UTIME_OMIT}, {1000000, 0}};
        ::utimensat(AT_FDCWD, APath.c_str(), Times, 0);
      },
  };
  for (const auto& Change : Changes) {
    const std::string Target = Folder.Make("song.mp3", "old");
    const TPvFileIdentity Read = PvFileIdentityOf(Target);
    Change(Target);
    // The content is taken after the change, so the check below proves the refused replace wrote
    // nothing.
    const std::string Now = TTempFolder::Content(Target);
    {
      TPvTempFile Temp(Target);
      Temp.WriteBuffer("new", 3);
      // A changed target makes ReplaceFile return false rather than raise.
      EXPECT_FALSE(Temp.ReplaceFile(Target, Read));
      EXPECT_FALSE(Temp.Replaced());
    }
    EXPECT_EQ(TTempFolder::Content(Target), Now);
    EXPECT_EQ(Folder.Names(), std::vector<std::string>{"song.mp3"});
  }
}

TEST(TempFile, ReplacementTargetAndFolder) {
  TTempFolder Folder;
  const std::string Real = Folder.Make("real.mp3", "x");
  std::filesystem::create_symlink("real.mp3", Folder.At("link.mp3"));
  std::filesystem::create_symlink("link.mp3", Folder.At("link2.mp3"));
  std::filesystem::create_symlink("gone.mp3", Folder.At("dangling.mp3"));
  const std::string Canonical = std::filesystem::canonical(Real).string();
  // A chain of two links resolves to the canonical path of the real file.
  EXPECT_EQ(PvReplacementTarget(Folder.At("link2.mp3")), Canonical);
  EXPECT_EQ(PvReplacementTarget(Real), Real);
  // A dangling link is returned as given, since it leads to no file.
  EXPECT_EQ(PvReplacementTarget(Folder.At("dangling.mp3")), Folder.At("dangling.mp3"));
  EXPECT_EQ(PvFolderOf("/music/a.mp3"), "/music");
  // A bare file name has "." as its folder.
  EXPECT_EQ(PvFolderOf("a.mp3"), ".");
}

}  // namespace
