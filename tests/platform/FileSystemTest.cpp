/*
 * Tests FindAllFiles, PvMatchesMask, PvExpandFolders, PvFileExists and PvDeleteFile in a fresh
 * folder under /tmp that the fixture makes before each test and removes after it. The Find helper
 * turns the found paths into paths relative to that folder, so the expectations stay short. The
 * expected lists show names ordered without regard to case. Each subfolder's files appear where
 * the subfolder's own name would sort.
 */
#include "platform/PvFileSystem.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/PvStreams.h"

namespace fs = std::filesystem;

namespace {

class FileSystemTest : public ::testing::Test {
protected:
  void SetUp() override {
    // mkdtemp replaces the six X characters in place, so Template holds the created folder's name
    // afterwards.
    char Template[] = "/tmp/pv_fs_XXXXXX";
    ASSERT_NE(::mkdtemp(Template), nullptr);
    FRoot = Template;
  }
  // remove_all also takes the links and subfolders that the tests create.
  void TearDown() override { fs::remove_all(FRoot); }

  // Creates any missing parent folders, writes a one-byte file and returns its full path.
  std::string Touch(const std::string& ARelative) {
    const fs::path Path = FRoot / ARelative;
    fs::create_directories(Path.parent_path());
    std::ofstream(Path) << "x";
    return Path.string();
  }
  std::vector<std::string> Find(bool ASubFolders, const std::string& AMask = "*.*") {
    std::vector<std::string> Found;
    FindAllFiles(FRoot.string(), AMask, ASubFolders, Found);
    // Strips the root and one separator, so "<root>/B/x.mp3" becomes "B/x.mp3". This relies on
    // each found path starting with the root exactly.
    for (std::string& Path : Found) Path = Path.substr(FRoot.string().size() + 1);
    return Found;
  }

  fs::path FRoot;
};

TEST_F(FileSystemTest, SubfolderFilesStandWhereTheSubfolderStands) {
  Touch("a.mp3");
  Touch("B/x.mp3");
  Touch("B/C/deep.ogg");
  Touch("B/y.txt");
  Touch("c.wav");
  Touch(".hidden");
  Touch("README");
  fs::create_directory(FRoot / "Empty");

  // "*.*" also matches names without a dot, such as README and .hidden. The empty folder adds
  // nothing.
  EXPECT_EQ(Find(true), (std::vector<std::string>{".hidden", "a.mp3", "B/C/deep.ogg", "B/x.mp3",
                                                  "B/y.txt", "c.wav", "README"}));
  // Without subfolders, only the four files directly in the root are listed.
  EXPECT_EQ(Find(false), (std::vector<std::string>{".hidden", "a.mp3", "c.wav", "README"}));
}

TEST_F(FileSystemTest, LinkedFoldersAreNotEnteredButLinkedFilesAreListed) {
  Touch("music/a.mp3");
  Touch("elsewhere/b.mp3");
  // Following this link would walk the tree again and again without end.
  fs::create_directory_symlink(FRoot, FRoot / "music" / "loop");  // a link to an ancestor
  fs::create_directory_symlink(FRoot / "elsewhere", FRoot / "music" / "other");
  fs::create_symlink(FRoot / "elsewhere" / "b.mp3", FRoot / "music" / "linked.mp3");
  fs::create_symlink(FRoot / "gone.mp3", FRoot / "music" / "dangling.mp3");

  std::vector<std::string> Found;
  // The folder is given with a trailing slash, yet the results below have a single separator.
  FindAllFiles((FRoot / "music").string() + "/", "*.*", true, Found);
  const std::string Music = (FRoot / "music").string();
  // Neither folder link (loop, other) is entered, and the dangling link is left out. The link to a
  // file is listed under its own name.
  EXPECT_EQ(Found, (std::vector<std::string>{Music + "/a.mp3", Music + "/linked.mp3"}));
}

TEST_F(FileSystemTest, MissingFolderAndEmptyFolderAddNothing) {
  // The vector starts non-empty because FindAllFiles appends to it and must not clear it.
  std::vector<std::string> Found{"kept"};
  FindAllFiles((FRoot / "nope").string(), "*.*", true, Found);
  // The root holds nothing at this point.
  FindAllFiles(FRoot.string(), "*.*", true, Found);
  EXPECT_EQ(Found, std::vector<std::string>{"kept"});
}

TEST_F(FileSystemTest, MaskSelectsFiles) {
  Touch("a.mp3");
  Touch("b.MP3");
  Touch("sub/c.mp3");
  Touch("d.ogg");
  // Matching ignores case, so "b.MP3" matches "*.mp3".
  EXPECT_EQ(Find(true, "*.mp3"), (std::vector<std::string>{"a.mp3", "b.MP3", "sub/c.mp3"}));
}

// In these masks "*" matches any run of characters, "?" exactly one, and ";" separates
// alternatives. The whole name must match, so "*.m3" rejects "list.m3u". "*.*" and "abc.*" also
// accept names without a dot.
TEST(FileSystemMaskTest, WindowsStyleMasks) {
  const struct {
    const char* Name;
    const char* Mask;
    bool Matches;
  } Cases[] = {
      {"song.mp3", "*.*", true},  {"README", "*.*", true},     {".hidden", "*.*", true},
      {"a.b.c", "*.*", true},     {"song.mp3", "*.mp3", true}, {"song.ogg", "*.mp3", false},
      {"ab", "a?", true},         {"abc", "a?", false},        {"abc", "abc.*", true},
      {"b.OGG", "*.mp3;*.ogg", true}, {"b.wav", "*.mp3;*.ogg", false}, {"abc", "*.mp3;abc.*", true},
      {"a.OGG", "*.mp3;*.ogg", true}, {"cover.jpg", "*.mp3;*.wma;*.wav;*.ogg", false},
      {"list.m3u", "*.mp3;*.m3", false}, {"x", "*.mp3;x.*", true},
  };
  for (const auto& Case : Cases)
    EXPECT_EQ(PvMatchesMask(Case.Name, Case.Mask), Case.Matches) << Case.Name << " " << Case.Mask;
}

// A folder among the paths stands for its audio files, in the folder command's order; the
// other paths keep their place whether they exist or not.
TEST_F(FileSystemTest, FoldersAmongPathsStandForTheirAudioFiles) {
  const std::string Loose = Touch("loose.txt");
  Touch("music/b.MP3");
  Touch("music/a.ogg");
  Touch("music/cover.jpg");
  Touch("music/CD2/c.wma");
  Touch("music/CD2/d.wav");
  const std::string Music = (FRoot / "music").string();
  const std::string Missing = (FRoot / "missing.mp3").string();
  fs::create_directory(FRoot / "empty");
  // The folder path carries a trailing slash, and the empty folder has none.
  const std::vector<std::string> Paths{Loose, Music + "/", Missing, (FRoot / "empty").string()};

  // Inside music, a.ogg comes before b.MP3 regardless of case. cover.jpg is dropped, the empty
  // folder yields nothing, and the missing file keeps its place.
  EXPECT_EQ(PvExpandFolders(Paths, false),
            (std::vector<std::string>{Loose, Music + "/a.ogg", Music + "/b.MP3", Missing}));
  EXPECT_EQ(PvExpandFolders(Paths, true),
            (std::vector<std::string>{Loose, Music + "/a.ogg", Music + "/b.MP3", Music + "/CD2/c.wma",
                                      Music + "/CD2/d.wav", Missing}));
  // An empty path is kept as it is.
  EXPECT_EQ(PvExpandFolders({""}, true), std::vector<std::string>{""});
}

TEST_F(FileSystemTest, FileExistsOnlyForFiles) {
  const std::string File = Touch("a.mp3");
  fs::create_symlink(File, FRoot / "link.mp3");
  EXPECT_TRUE(PvFileExists(File));
  // A symbolic link to a file counts as a file.
  EXPECT_TRUE(PvFileExists((FRoot / "link.mp3").string()));
  EXPECT_FALSE(PvFileExists(FRoot.string()));
  EXPECT_FALSE(PvFileExists((FRoot / "missing.mp3").string()));
  EXPECT_FALSE(PvFileExists(""));
}

TEST_F(FileSystemTest, DeleteRemovesTheFileAndReportsWhyItCouldNot) {
  const std::string File = Touch("a.mp3");
  PvDeleteFile(File);
  EXPECT_FALSE(fs::exists(File));

  // File is already gone and FRoot is a folder. Both must raise an EPvOSError that names the path
  // and carries a nonzero errno.
  for (const std::string& Undeletable : {File, FRoot.string()}) {
    try {
      PvDeleteFile(Undeletable);
      ADD_FAILURE() << "no error for " << Undeletable;
    } catch (const EPvOSError& E) {
      EXPECT_NE(std::string(E.what()).find(Undeletable), std::string::npos) << E.what();
      EXPECT_NE(E.ErrorCode(), 0);
    }
  }
  // The failed delete must not have removed the folder.
  EXPECT_TRUE(fs::is_directory(FRoot));
}

}  // namespace
