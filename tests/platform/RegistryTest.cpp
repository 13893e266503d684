/*
 * Tests TPvRegistry, which keeps registry keys as folders below a hive folder, with classes-root
 * keys under "HKEY_CLASSES_ROOT". Key paths use backslashes. A path is taken from the open key, or
 * from the root when it starts with a backslash. Names match without regard to case and keep their
 * first spelling. Each test gets a fresh temporary folder whose hive does not exist until a key is
 * created.
 */
#include "platform/PvRegistry.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

namespace fs = std::filesystem;

namespace {

class RegistryTest : public ::testing::Test {
protected:
  void SetUp() override {
    // mkdtemp rewrites the X characters through data(), which is writable since C++17.
    std::string Template = (fs::temp_directory_path() / "pv-registry-XXXXXX").string();
    ASSERT_NE(mkdtemp(Template.data()), nullptr);
    FTemp = Template;
    FHive = FTemp / "hive";
  }
  void TearDown() override { fs::remove_all(FTemp); }

  fs::path Root() const { return FHive / "HKEY_CLASSES_ROOT"; }

  fs::path FTemp;
  fs::path FHive;
};

TEST_F(RegistryTest, CreatesKeysAndKeepsTheirDefaultValues) {
  TPvRegistry Reg(FHive);
  // With create false, a key that does not exist is reported as false, not created. A trailing
  // backslash is accepted.
  EXPECT_FALSE(Reg.OpenKey(u"*\\Shell\\Пункт\\", false));
  ASSERT_TRUE(Reg.OpenKey(u"*\\Shell\\Пункт\\", true));
  EXPECT_EQ(Reg.CurrentFolder(), Root() / "*" / "Shell" / "Пункт");
  // A new key has no default value, which reads as nullopt, not an empty string.
  EXPECT_EQ(Reg.ReadDefaultString(), std::nullopt);
  Reg.WriteDefaultString(u"Переименовать в Parvolin...");
  Reg.WriteDefaultString(u"короче");  // a shorter value leaves nothing of the longer one
  Reg.CloseKey();

  // A second instance reads what the first one wrote, so values live in the folder tree, not in
  // the object.
  TPvRegistry Again(FHive);
  ASSERT_TRUE(Again.OpenKey(u"\\*\\Shell\\Пункт", false));
  EXPECT_EQ(Again.ReadDefaultString(), u"короче");
  // Relative to the open key, or from the root with a leading backslash.
  ASSERT_TRUE(Again.OpenKey(u"Command", true));
  EXPECT_EQ(Again.CurrentFolder(), Root() / "*" / "Shell" / "Пункт" / "Command");
  // A leading backslash starts again from the root even while a deeper key is open.
  ASSERT_TRUE(Again.OpenKey(u"\\*", false));
  EXPECT_EQ(Again.CurrentFolder(), Root() / "*");
}

TEST_F(RegistryTest, KeyNamesIgnoreCaseAndKeepTheirFirstSpelling) {
  TPvRegistry Reg(FHive);
  ASSERT_TRUE(Reg.OpenKey(u"*\\Shell\\Пункт Ё", true));
  Reg.WriteDefaultString(u"v");
  // Case-insensitive matching also covers the Cyrillic letters, so this opens the key created
  // above.
  ASSERT_TRUE(Reg.OpenKey(u"\\*\\SHELL\\пункт ё", true));
  EXPECT_EQ(Reg.CurrentFolder(), Root() / "*" / "Shell" / "Пункт Ё");
  EXPECT_EQ(Reg.ReadDefaultString(), u"v");
  EXPECT_TRUE(Reg.KeyExists(u"\\*\\shell"));
  size_t Count = 0;
  for ([[maybe_unused]] const auto& E : fs::directory_iterator(Root() / "*")) ++Count;
  // A single folder under "*" proves that no second spelling was created.
  EXPECT_EQ(Count, 1u);
}

TEST_F(RegistryTest, DeletesASubtreeOnly) {
  TPvRegistry Reg(FHive);
  ASSERT_TRUE(Reg.OpenKey(u"*\\Shell\\Verb\\Command", true));
  Reg.WriteDefaultString(u"cmd");
  ASSERT_TRUE(Reg.OpenKey(u"\\*\\Shell\\Other", true));
  ASSERT_TRUE(Reg.OpenKey(u"\\*\\Shell", false));
  // "verb" matches "Verb", and the whole subtree with Command goes. A second delete returns false,
  // and the sibling and parent stay.
  EXPECT_TRUE(Reg.DeleteKey(u"verb"));
  EXPECT_FALSE(Reg.KeyExists(u"Verb"));
  EXPECT_FALSE(Reg.DeleteKey(u"Verb"));
  EXPECT_TRUE(Reg.KeyExists(u"Other"));
  EXPECT_TRUE(Reg.KeyExists(u"\\*\\Shell"));
}

TEST_F(RegistryTest, RejectsNamesThatCouldLeaveTheRoot) {
  fs::create_directories(FTemp / "outside");
  // Each name is refused: empty, a lone backslash, dot segments, an empty segment, a forward
  // slash, "@", an embedded NUL and a lone surrogate.
  const std::u16string Bad[] = {u"",       u"\\",         u"..",      u"*\\..\\..\\outside",
                                u"a\\\\b", u"\\\\a",      u".",       u"a/b",
                                u"../x",   u"@",          u"a\\@",    std::u16string(u"a\0b", 3),
                                std::u16string(1, char16_t(0xD800))};
  TPvRegistry Reg(FHive);
  for (const std::u16string& Key : Bad) {
    // The lone surrogate is not handed to fs::path for the trace, and a placeholder is shown
    // instead.
    SCOPED_TRACE(fs::path(Key.size() == 1 && Key[0] == 0xD800 ? u"<surrogate>" : Key).string());
    EXPECT_THROW(Reg.OpenKey(Key, true), EPvRegistryError);
    EXPECT_THROW(Reg.KeyExists(Key), EPvRegistryError);
    EXPECT_THROW(Reg.DeleteKey(Key), EPvRegistryError);
  }
  // The refused names neither removed the outside folder nor created the "a" key.
  EXPECT_TRUE(fs::exists(FTemp / "outside"));
  EXPECT_FALSE(fs::exists(Root() / "a"));
  // The constructor's second argument is checked in the same way.
  EXPECT_THROW(TPvRegistry(FHive, u".."), EPvRegistryError);
  EXPECT_THROW(TPvRegistry(FHive, u"A\\B"), EPvRegistryError);
}

TEST_F(RegistryTest, RefusedWritesAreErrors) {
  TPvRegistry Reg(FHive);
  // With no key open, both reading and writing raise.
  EXPECT_THROW(Reg.WriteDefaultString(u"no key open"), EPvRegistryError);
  EXPECT_THROW(Reg.ReadDefaultString(), EPvRegistryError);

  // Tests run as root, where permission bits refuse nothing: a file stands where a
  // folder has to be.
  fs::create_directories(Root());
  // A regular file named "*" occupies the place of the key's folder.
  std::ofstream(Root() / "*") << "not a key";
  try {
    Reg.OpenKey(u"*\\Shell", true);
    FAIL() << "no error";
  } catch (const EPvRegistryError& E) {
    EXPECT_NE(std::string(E.what()).find("Cannot create the registry key"), std::string::npos) << E.what();
  }
  // A file in a key's place does not count as a key.
  EXPECT_FALSE(Reg.KeyExists(u"*"));

  std::ofstream(FTemp / "file-hive") << "x";
  // The hive path itself is a file. Opening with create raises, and opening without create only
  // returns false.
  TPvRegistry OnFile(FTemp / "file-hive");
  EXPECT_THROW(OnFile.OpenKey(u"*", true), EPvRegistryError);
  EXPECT_FALSE(OnFile.OpenKey(u"*", false));
}

}  // namespace
