/*
 * Tests the "Переименовать в Parvolin..." menu item. Adding it writes a verb and its command under
 * *\Shell in a file-backed registry hive, plus a desktop entry in the applications folder.
 * Removing it takes both away, and each call reports a captioned outcome. ShellTestFolder gives
 * every test a fresh hive and folder. The cases cover repeated calls, writes blocked by a file
 * standing where a folder must go, running the refresh program without a shell, and default paths
 * taken from HOME and the XDG variables.
 */
#include "shell/PvContextMenu.h"

#include <cstdlib>

#include "shell/PvDesktopEntry.h"
#include "tests/shell/ShellTestFolder.h"

namespace {

// The space and the Cyrillic folder make any quoting or encoding mistake show up in both the verb
// command and the Exec line.
const std::u16string Exe = u"/opt/my apps/Парволин/parvolin";
const std::u16string Added = u"Пункт \"Переименовать в Parvolin...\" успешно добавлен";
const std::u16string Removed = u"Пункт \"Переименовать в Parvolin...\" удален";

class ContextMenuTest : public ShellTestFolder {
protected:
  // The third field names a program that does not exist, and the first test still expects
  // information outcomes with it.
  TPvShellPaths Paths() const { return {FHive, FApplications, "pv-no-such-tool"}; }
  std::filesystem::path EntryFile() const { return FApplications / PvDesktopEntryFileName; }

  static void ExpectInformation(const TPvShellOutcome& AOutcome, const std::u16string& AText) {
    EXPECT_TRUE(AOutcome.Succeeded);
    EXPECT_EQ(AOutcome.Caption, u"Информация");
    EXPECT_EQ(AOutcome.Text, AText);
  }
  static void ExpectError(const TPvShellOutcome& AOutcome, const std::u16string& AStart) {
    EXPECT_FALSE(AOutcome.Succeeded);
    EXPECT_EQ(AOutcome.Caption, u"Ошибка");
    // The text is converted through a path only so that gtest can print it as narrow text.
    EXPECT_TRUE(AOutcome.Text.starts_with(AStart)) << std::filesystem::path(AOutcome.Text).string();
    // The text must run at least two characters past AStart, so an error heading with no reason
    // after it fails.
    EXPECT_GT(AOutcome.Text.size(), AStart.size() + 1) << "the reason is missing";
  }
};

TEST_F(ContextMenuTest, AddsAndRemovesTheVerbAndTheDesktopEntry) {
  ExpectInformation(AddContextMenuEntry(Exe, Paths()), Added);
  EXPECT_EQ(ValueOf(u"*\\Shell\\Parvolin"), u"Переименовать в Parvolin...");
  EXPECT_EQ(ValueOf(u"*\\Shell\\Parvolin\\Command"), u"\"" + Exe + u"\" \"%1\"");
  const std::string Entry = ReadFile(EntryFile());
  EXPECT_TRUE(Entry.starts_with("[Desktop Entry]\n")) << Entry;
  for (const char* Line : {"\nType=Application\n", "\nNoDisplay=true\n", "\nName=Переименовать в Parvolin...\n",
                           "\nExec=\"/opt/my apps/Парволин/parvolin\" %f\n",
                           "\nMimeType=audio/mpeg;audio/*;application/octet-stream;\n"})
    EXPECT_NE(Entry.find(Line), std::string::npos) << Line << " not in\n" << Entry;

  // A second add still reports success, leaves exactly one desktop file and writes it byte for
  // byte the same.
  ExpectInformation(AddContextMenuEntry(Exe, Paths()), Added);
  EXPECT_EQ(Names(FApplications), std::set<std::string>{PvDesktopEntryFileName});
  EXPECT_EQ(ReadFile(EntryFile()), Entry);

  ExpectInformation(RemoveContextMenuEntry(Paths()), Removed);
  EXPECT_FALSE(std::filesystem::exists(EntryFile()));
  EXPECT_EQ(ValueOf(u"*\\Shell\\Parvolin"), std::nullopt);
  // Removal deletes only the verb key and keeps *\Shell.
  EXPECT_TRUE(TPvRegistry(FHive).KeyExists(u"*\\Shell"));
  // Removing what is not there is still "removed".
  ExpectInformation(RemoveContextMenuEntry(Paths()), Removed);
}

TEST_F(ContextMenuTest, RefusedWritesAreReportedAsErrors) {
  // Tests run as root, where permission bits refuse nothing: a file stands where a folder
  // has to be.
  const std::filesystem::path Blockers[] = {FHive, ClassesRoot() / "*" / "Shell", FApplications};
  // Both trees are wiped before each blocker, so exactly one file stands in the way per round.
  for (const auto& Blocker : Blockers) {
    SCOPED_TRACE(Blocker.string());
    std::filesystem::remove_all(FTemp / "registry");
    std::filesystem::remove_all(FTemp / "share dir");
    WriteFile(Blocker, "in the way");
    ExpectError(AddContextMenuEntry(Exe, Paths()),
                u"Не удалось добавить пункт \"Переименовать в Parvolin...\".\n");
  }
  std::filesystem::remove_all(FTemp / "share dir");
  // A folder at the entry file's path makes its deletion fail.
  WriteFile(FApplications / PvDesktopEntryFileName / "x", "a folder in the entry's place");
  ExpectError(RemoveContextMenuEntry(Paths()),
              u"Не удалось удалить пункт \"Переименовать в Parvolin...\".\n");
}

TEST_F(ContextMenuTest, RefreshesTheDesktopDatabaseWithoutAShell) {
  // The folder's name would do harm if a shell ever read it.
  FApplications = FTemp / "apps $(touch pwned); `touch pwned2`";
  const std::filesystem::path Tool = FTemp / "tool dir" / "refresh";
  const std::filesystem::path Log = FTemp / "log";
  // The script appends its argument count and first argument to the log, so a split or rewritten
  // folder name would show up there.
  WriteFile(Tool, "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" >> '" + Log.string() + "'\n");
  std::filesystem::permissions(Tool, std::filesystem::perms::owner_all);
  TPvShellPaths WithTool = {FHive, FApplications, Tool.string()};

  ExpectInformation(AddContextMenuEntry(Exe, WithTool), Added);
  ExpectInformation(RemoveContextMenuEntry(WithTool), Removed);
  // One argument equal to the folder path, logged once by the add and once by the remove.
  const std::string Once = "1\n" + FApplications.string() + "\n";
  EXPECT_EQ(ReadFile(Log), Once + Once);
  // The marker files are checked relative to the current directory, where a shell expanding the
  // name would have created them.
  EXPECT_FALSE(std::filesystem::exists("pwned"));
  EXPECT_FALSE(std::filesystem::exists("pwned2"));
}

// setenv changes the whole process, so the three variables are saved first and restored at the
// end.
TEST(ContextMenuPathsTest, DefaultsFollowTheUserFolders) {
  const char* Names[] = {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME"};
  std::optional<std::string> Saved[3];
  for (int I = 0; I < 3; ++I)
    if (const char* V = std::getenv(Names[I])) Saved[I] = V;

  setenv("HOME", "/home/u", 1);
  setenv("XDG_CONFIG_HOME", "/cfg", 1);
  // A relative XDG_DATA_HOME is not used, and the applications folder falls back to
  // HOME/.local/share.
  setenv("XDG_DATA_HOME", "relative/ignored", 1);
  TPvShellPaths Paths = PvResolveShellPaths({});
  EXPECT_EQ(Paths.RegistryHive, "/cfg/parvolin/registry");
  EXPECT_EQ(Paths.ApplicationsFolder, "/home/u/.local/share/applications");
  // Without XDG_CONFIG_HOME the hive moves under HOME/.config.
  unsetenv("XDG_CONFIG_HOME");
  EXPECT_EQ(PvResolveShellPaths({}).RegistryHive, "/home/u/.config/parvolin/registry");
  // Paths given explicitly are kept as given rather than replaced by the defaults.
  EXPECT_EQ(PvResolveShellPaths({"/h", "/a"}).ApplicationsFolder, "/a");

  // Each variable is restored, or unset again if it had no value before.
  for (int I = 0; I < 3; ++I)
    Saved[I] ? setenv(Names[I], Saved[I]->c_str(), 1) : unsetenv(Names[I]);
}

}  // namespace
