/*
 * Tests AddShellCommand and RemoveShellCommand directly on a file-backed hive. A verb becomes the
 * key <type>\Shell\<name>, whose default value is the menu text, and its Command subkey holds the
 * command line. The cases cover repeated adds, removals that keep the Shell key, how the file type
 * and key name are turned into a key path, writes that are refused or would leave the hive and
 * throw EPvRegistryError, and the quoting done by ShellCommandLine.
 */
#include "shell/PvShellCommand.h"

#include "tests/shell/ShellTestFolder.h"

namespace {

const std::u16string MenuText = u"Переименовать в Parvolin...";
const std::u16string CommandLine = u"\"/opt/my apps/parvolin\" \"%1\"";

using ShellCommandTest = ShellTestFolder;

TEST_F(ShellCommandTest, AddingTwiceLeavesOneEntryWithTheSameValues) {
  for (int I = 0; I < 2; ++I) AddShellCommand(FHive, u"*", u"Parvolin", MenuText, CommandLine);
  EXPECT_EQ(Names(ClassesRoot() / "*" / "Shell"), std::set<std::string>{"Parvolin"});
  // Keys are folders on disk, and the default value shows up as the entry "@" next to the Command
  // subkey.
  EXPECT_EQ(Names(ClassesRoot() / "*" / "Shell" / "Parvolin"), (std::set<std::string>{"@", "Command"}));
  EXPECT_EQ(ValueOf(u"*\\Shell\\Parvolin"), MenuText);
  EXPECT_EQ(ValueOf(u"*\\Shell\\Parvolin\\Command"), CommandLine);
}

TEST_F(ShellCommandTest, RemovingLeavesTheShellKey) {
  AddShellCommand(FHive, u"*", u"Parvolin", MenuText, CommandLine);
  AddShellCommand(FHive, u"*", u"Other", u"Другой", u"other");
  RemoveShellCommand(FHive, u"*", u"Parvolin");
  EXPECT_EQ(Names(ClassesRoot() / "*" / "Shell"), std::set<std::string>{"Other"});
  // Not there any more: nothing to do, and no second spelling of "Shell" appears.
  RemoveShellCommand(FHive, u"*", u"Parvolin");
  // The existing "Shell" spelling is reused, so no lowercase sibling is created.
  EXPECT_EQ(Names(ClassesRoot() / "*"), std::set<std::string>{"Shell"});
  EXPECT_EQ(ValueOf(u"*\\Shell\\Other"), u"Другой");
}

TEST_F(ShellCommandTest, RemovingFromAnEmptyHiveLeavesOnlyTheShellKey) {
  RemoveShellCommand(FHive, u"*", u"Parvolin");
  RemoveShellCommand(FHive, u"*", u"");  // names no subkey: the shell key itself stays
  // Starting from an empty hive, the removal calls leave the key spelled "shell" in lowercase.
  EXPECT_EQ(Names(ClassesRoot() / "*"), std::set<std::string>{"shell"});
}

TEST_F(ShellCommandTest, FileTypeAndVerbKeyNameBecomeTheKey) {
  struct TCase {
    std::u16string FileType, VerbKeyName, ExpectedKey;
  } Cases[] = {
      {u".mp3", u"Parvolin", u"mp3_auto_file\\Shell\\Parvolin"},
      {u"*", u"", u"*\\Shell\\Переименовать в Parvolin..."},
      {u"*\\", u"Parvolin\\", u"*\\Shell\\Parvolin"},
      {u"mp3_auto_file", u"Parvolin", u"mp3_auto_file\\Shell\\Parvolin"},
  };
  for (const TCase& C : Cases) {
    // Going through a path converts the UTF-16 names into narrow text for the trace.
    SCOPED_TRACE(std::filesystem::path(C.FileType + u" / " + C.VerbKeyName).string());
    AddShellCommand(FHive, C.FileType, C.VerbKeyName, MenuText, CommandLine);
    EXPECT_EQ(ValueOf(C.ExpectedKey), MenuText);
    EXPECT_EQ(ValueOf(C.ExpectedKey + u"\\Command"), CommandLine);
    // With an empty VerbKeyName the key is named after the menu text, so removal must be given
    // that text.
    RemoveShellCommand(FHive, C.FileType, C.VerbKeyName.empty() ? MenuText : C.VerbKeyName);
    EXPECT_EQ(ValueOf(C.ExpectedKey), std::nullopt);
  }
  // All four cases end up under two types: ".mp3" becomes mp3_auto_file and the trailing backslash
  // of "*\" is dropped.
  EXPECT_EQ(Names(ClassesRoot()), (std::set<std::string>{"*", "mp3_auto_file"}));
}

TEST_F(ShellCommandTest, ARefusedWriteIsAnError) {
  WriteFile(ClassesRoot() / "*", "a file where the key's folder has to be");
  EXPECT_THROW(AddShellCommand(FHive, u"*", u"Parvolin", MenuText, CommandLine), EPvRegistryError);
  EXPECT_THROW(RemoveShellCommand(FHive, u"*", u"Parvolin"), EPvRegistryError);
  // A name that would leave the hive is refused, not followed.
  EXPECT_THROW(AddShellCommand(FHive, u"x\\..\\..", u"Parvolin", MenuText, CommandLine), EPvRegistryError);
  // Starting from HKEY_CLASSES_ROOT, x\..\.. leads back to the hive folder, so a Shell folder
  // there would mean the name had been followed.
  EXPECT_FALSE(std::filesystem::exists(FHive / "Shell"));
}

TEST(ShellCommandLineTest, QuotesTheProgramAndTheFile) {
  EXPECT_EQ(ShellCommandLine(u"/opt/my apps/parvolin"), u"\"/opt/my apps/parvolin\" \"%1\"");
}

}  // namespace
