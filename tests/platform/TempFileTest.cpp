#include "platform/PvTempFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <regex>

#include "tests/platform/TempFolder.h"

namespace {

struct stat StatOf(const std::string& APath) {
  struct stat St {};
  EXPECT_EQ(::stat(APath.c_str(), &St), 0) << APath;
  return St;
}

int ErrorOf(const std::function<void()>& AAction) {
  try {
    AAction();
  } catch (const EPvOSError& E) {
    return E.ErrorCode();
  }
  return 0;
}

TEST(TempFile, UniqueOwnerOnlyFileThatGoesAwayUnlessItReplacedItsTarget) {
  TTempFolder Folder;
  std::string First;
  {
    TPvTempFile A(Folder.Path().string(), "ChangeTagSize");
    TPvTempFile B(Folder.Path().string(), "ChangeTagSize");
    First = A.FileName();
    EXPECT_NE(A.FileName(), B.FileName());
    EXPECT_TRUE(std::regex_match(std::filesystem::path(First).filename().string(),
                                 std::regex("\\.ChangeTagSize\\.[A-Za-z0-9]{16}")));
    EXPECT_EQ(StatOf(First).st_mode & 07777, 0600u);
    EXPECT_EQ(A.Size(), 0);
    EXPECT_EQ(Folder.Names().size(), 2u);
  }
  EXPECT_TRUE(Folder.Names().empty());
  EXPECT_EQ(ErrorOf([&] { TPvTempFile(Folder.At("missing"), "x"); }), ENOENT);
}

TEST(TempFile, ReplaceKeepsTheTargetsPermissionsAndOwner) {
  TTempFolder Folder;
  const std::string Target = Folder.Make("song.mp3", "old");
  ASSERT_EQ(::chmod(Target.c_str(), 02754), 0);
  const bool Root = ::geteuid() == 0;
  if (Root) {
    ASSERT_EQ(::chown(Target.c_str(), 1234, 4321), 0);
    ASSERT_EQ(::chmod(Target.c_str(), 02754), 0);  // chown drops the set-group-ID bit
  }
  ino_t NewInode = 0;
  {
    TPvTempFile Temp(Folder.Path().string(), "t");
    Temp.WriteBuffer("new content", 11);
    NewInode = StatOf(Temp.FileName()).st_ino;
    Temp.ReplaceFile(Target);
    EXPECT_TRUE(Temp.Replaced());
  }
  EXPECT_EQ(Folder.Names(), std::vector<std::string>{"song.mp3"});
  EXPECT_EQ(TTempFolder::Content(Target), "new content");
  const struct stat St = StatOf(Target);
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
    TPvTempFile Temp(Folder.Path().string(), "t");
    EXPECT_EQ(ErrorOf([&] { Temp.ReplaceFile(Folder.At("missing.mp3")); }), ENOENT);
    EXPECT_FALSE(Temp.Replaced());
  }
  EXPECT_TRUE(Folder.Names().empty());

  PvSetTempFileWriteLimit(5);
  {
    TPvTempFile Temp(Folder.Path().string(), "t");
    Temp.WriteBuffer("12345", 5);
    EXPECT_EQ(ErrorOf([&] { Temp.WriteBuffer("6", 1); }), ENOSPC);
  }
  PvSetTempFileWriteLimit(-1);
  EXPECT_TRUE(Folder.Names().empty());
}

TEST(TempFile, ReplacementTargetAndFolder) {
  TTempFolder Folder;
  const std::string Real = Folder.Make("real.mp3", "x");
  std::filesystem::create_symlink("real.mp3", Folder.At("link.mp3"));
  std::filesystem::create_symlink("link.mp3", Folder.At("link2.mp3"));
  std::filesystem::create_symlink("gone.mp3", Folder.At("dangling.mp3"));
  const std::string Canonical = std::filesystem::canonical(Real).string();
  EXPECT_EQ(PvReplacementTarget(Folder.At("link2.mp3")), Canonical);
  EXPECT_EQ(PvReplacementTarget(Real), Real);
  EXPECT_EQ(PvReplacementTarget(Folder.At("dangling.mp3")), Folder.At("dangling.mp3"));
  EXPECT_EQ(PvFolderOf("/music/a.mp3"), "/music");
  EXPECT_EQ(PvFolderOf("a.mp3"), ".");
}

}  // namespace
