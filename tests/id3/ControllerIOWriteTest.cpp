/*
 * Commits and erases tags on real files and checks the result byte by byte. The tests cover the
 * size of the rewritten tag area and its zero padding, and whether the file was rewritten in place
 * (same inode) or replaced. They also cover unsynchronisation and extended headers in the written
 * tag, version conversion, refusal before any write, and recovery from a write that runs out of
 * space. The last tests check the file metadata that a replacement keeps. After changes
 * ExpectAudioIntact confirms that the bytes behind the tag area still equal FAudio, and reopening
 * shows that the written tag reads back.
 */
#include <sys/xattr.h>
#include <unistd.h>

#include <array>

#include <cerrno>
#include <filesystem>

#include "id3/PvId3Errors.h"
#include "tests/id3/ControllerIOTestSupport.h"

using namespace pvtest;
using namespace pvmp3;

namespace {

// True when no 0xFF in ABytes is followed by a byte that a reader could take for a sync.
bool FreeOfFalseSyncs(const TBytes& ABytes) {
  // The loop stops one byte short of the end because each check looks at a pair. A byte with its
  // top three bits set, following 0xFF, is the pattern an MPEG reader takes as a frame sync.
  for (size_t I = 0; I + 1 < ABytes.size(); ++I)
    if (static_cast<uint8_t>(ABytes[I]) == 0xFF && (static_cast<uint8_t>(ABytes[I + 1]) & 0xE0) == 0xE0) return false;
  return true;
}

// SetDataSize makes the new tag exactly Data bytes. The old area is kept when Data is smaller than
// it; otherwise a larger area is laid out in a new file.
TEST_F(ControllerIOTest, PaddingAndSizeCases) {
  struct Case {
    const char* Name;
    TBytes OldTag;
    int64_t Data;  // the new tag's bytes, header included
    int64_t Area;
    bool InPlace;
  };
  // The old areas are 10 + 4086 = 4096 and 10 + 90 = 100 bytes. Data of 4095 still fits in 4096,
  // but Data equal to the area does not and moves to 8192. The 2.5 area is a 10-byte header, a
  // 15-byte TIT2 frame and 500 padding bytes, 525 in all.
  const Case Cases[] = {
      {"no tag", "", 1500, 4096, false},
      {"fits", Id3Tag(4, "", 0, 4086), 3000, 4096, true},
      {"fits with one byte to spare", Id3Tag(4, "", 0, 4086), 4095, 4096, true},
      {"no byte to spare", Id3Tag(4, "", 0, 4086), 4096, 8192, false},
      {"small old area", Id3Tag(4, "", 0, 90), 5000, 8192, false},
      {"large growth", Id3Tag(4, "", 0, 4086), 20000, 22528, false},
      // Neither is read, but their area is replaced all the same.
      {"version 2.5", Id3Tag(5, Id3Frame(4, "TIT2", TextBody("lost")), 0, 500), 200, 525, true},
  };
  for (const Case& K : Cases) {
    SCOPED_TRACE(K.Name);
    const std::string Path = Open(K.OldTag);
    const ino_t Before = Inode(Path);
    SetDataSize(K.Data);
    C.Commit();
    EXPECT_FALSE(C.Modified());
    EXPECT_EQ(C.TagSize(), K.Area - 10);
    const TBytes Now = Content(Path);
    EXPECT_EQ(AreaOf(Now), K.Area);
    EXPECT_EQ(Now.substr(0, 4), TBytes("ID3\x04", 4));
    // The padding is zeros up to the area's end, and no frame data reaches into it.
    EXPECT_EQ(Now.substr(static_cast<size_t>(K.Data - 1), static_cast<size_t>(K.Area - K.Data + 1)),
              'd' + TBytes(static_cast<size_t>(K.Area - K.Data), '\0'));
    ExpectAudioIntact(Path);
    // An unchanged inode means the file was rewritten in place. A new inode means it was replaced.
    EXPECT_EQ(Inode(Path) == Before, K.InPlace);
    // No temporary file may be left in the folder.
    EXPECT_EQ(FFolder.Names(), std::vector<std::string>{"song.mp3"});
    Reopen();
    // The reread frame holds Data - 20 bytes, because the tag header and the frame header take 10
    // bytes each.
    EXPECT_EQ(TPvID3BinaryFrame::Find(&C, fiCDID)->DataSize(), K.Data - 20);
    EXPECT_EQ(C.FileInfo().HeaderFoundAt(), K.Area);
    C.Close();
  }
}

// The four bytes begin like a header but are too short to be one. They are kept as content and end
// up behind a 4096-byte area.
TEST_F(ControllerIOTest, ShortFileGetsAFullArea) {
  const std::string Path = FFolder.At("short.mp3");
  pvmp3::WriteFile(Path, "ID3\x04");
  C.SetFileName(Path);
  C.Open();
  SetDataSize(2048);
  C.Commit();
  const TBytes Now = Content(Path);
  EXPECT_EQ(AreaOf(Now), 4096);
  EXPECT_EQ(Now.substr(4096), "ID3\x04");  // what was there is kept behind the tag
}

TEST_F(ControllerIOTest, AudioUntouchedThroughASeriesOfCommitsAndErase) {
  const std::string Path = Open(Id3Tag(3, Id3Frame(3, "TIT2", TextBody("a")), 0, 20));
  // The titles grow and shrink the tag, and one is 9000 non-ASCII characters. Some commits
  // therefore need a larger area and others fit the existing one.
  const std::u16string Titles[] = {std::u16string(3000, u'x'), u"short", std::u16string(9000, u'я'), u"x",
                                   u"again"};
  for (const std::u16string& T : Titles) {
    SetTitle(T);
    C.Commit();
    ExpectAudioIntact(Path);
    Reopen();
    EXPECT_EQ(Title(), T);
  }
  // Erasing after the last commit must leave exactly the audio.
  C.Erase();
  EXPECT_TRUE(SameBytes(Content(Path), FAudio));
}

TEST_F(ControllerIOTest, UnsynchronisedTagsAreWrittenAsEachVersionWants) {
  const std::u16string Text = u"Привет";  // UTF-16 with FF FE
  for (int Major : {2, 3, 4}) {
    SCOPED_TRACE(Major);
    const TBytes Frame = Major == 2 ? Id3Frame(2, "TT2", Utf16TextBody(u"x")) : Id3Frame(Major, "TIT2", Utf16TextBody(u"x"));
    // Flag 0x80 marks the old tag as unsynchronised, and the commit must keep that setting for the
    // new title.
    const std::string Path = Open(Id3Tag(Major, Unsynchronise(Frame), 0x80, 100));
    SetTitle(Text);
    C.Commit();
    const TBytes Now = Content(Path);
    // Byte 5 is the header's flags byte, and 0x80 is its unsynchronisation flag.
    EXPECT_EQ(Now[5] & 0x80, 0x80);
    // Everything between the header and the area's end must be free of false syncs, whichever
    // version wrote it.
    EXPECT_TRUE(FreeOfFalseSyncs(Now.substr(10, static_cast<size_t>(AreaOf(Now) - 10))));
    if (Major == 4) {
      // Each frame carries the flag, and its size counts its stored bytes.
      const TBytes Stored = Unsynchronise(Utf16TextBody(Text));
      // A 2.4 frame header is the ID at offsets 10 to 13, a sync-safe size at 14 to 17 and flags
      // at 18 and 19. Bit 0x02 of the second flags byte marks the frame unsynchronised, and 0x01
      // adds a 4-byte data length that the size then includes.
      EXPECT_EQ(Now.substr(10, 4), "TIT2");
      EXPECT_EQ(Now[19] & 0x02, 0x02);
      EXPECT_EQ(Now.substr(14, 4), SyncSafe(static_cast<uint32_t>(Stored.size() + ((Now[19] & 0x01) ? 4 : 0))));
      EXPECT_NE(Now.find(Stored), TBytes::npos);
    }
    ExpectAudioIntact(Path);
    Reopen();
    EXPECT_EQ(Title(), Text);
    C.Close();
  }
}

TEST_F(ControllerIOTest, ExtendedHeadersAreWrittenWithThePaddingSize) {
  // Flag 0x40 announces the extended header. The old tag's area is 10 + 10 + 12 + 1000 = 1032
  // bytes.
  const std::string Path = Open(Id3Tag(3, ExtendedHeader23(0) + Id3Frame(3, "TIT2", TextBody("t")), 0x40, 1000));
  SetTitle(u"title");
  C.Commit();
  const TBytes Now = Content(Path);
  const auto Used = static_cast<uint32_t>(10 + 10 + 10 + 1 + 5);  // header, extended header, frame
  // A 2.3 extended header is a size of 6, two flag bytes (zero here) and the padding size. The
  // padding is the area's bytes beyond the 36 in use, for example 996 if the 1032-byte area is
  // kept.
  EXPECT_EQ(Now.substr(10, 10), BigEndian(6, 4) + TBytes(2, '\0') + BigEndian(static_cast<uint32_t>(AreaOf(Now)) - Used, 4));
  Reopen();
  EXPECT_EQ(C.ExtendedHeader().SizeOfPadding(), AreaOf(Now) - Used);
  EXPECT_EQ(Title(), u"title");
}

TEST_F(ControllerIOTest, VersionConversionsReachTheFile) {
  // Each source stores the year in its own version's frame, TYER in 2.3 and TDRC in 2.4. The
  // written IDs therefore show that the frames were converted, not only the header's version byte.
  const TBytes Source = Id3Tag(3, Id3Frame(3, "TIT2", TextBody("t")) + Id3Frame(3, "TYER", TextBody("1999")), 0, 50);
  const TBytes Source24 = Id3Tag(4, Id3Frame(4, "TIT2", TextBody("t")) + Id3Frame(4, "TDRC", TextBody("1999")), 0, 50);
  struct Case {
    const TBytes& From;
    TPvID3Version Target;
    const char* Major;
    std::vector<std::string> IDs;
  };
  // A target above 2.4 is written as 2.4.
  const Case Cases[] = {
      {Source, ive2_2, "\x02", {"TT2", "TYE"}},
      {Source, ive2_4, "\x04", {"TIT2", "TDRC"}},
      {Source, iveHigherThan2_4, "\x04", {"TIT2", "TDRC"}},
      {Source24, ive2_3, "\x03", {"TIT2", "TYER"}},
  };
  for (const Case& K : Cases) {
    SCOPED_TRACE(K.Major[0]);
    const std::string Path = Open(K.From);
    C.SetVersion(K.Target);
    C.Commit();
    const TBytes Now = Content(Path);
    EXPECT_EQ(Now[3], K.Major[0]);
    for (const std::string& ID : K.IDs) EXPECT_NE(Now.find(ID), TBytes::npos) << ID;
    ExpectAudioIntact(Path);
    Reopen();
    EXPECT_EQ(Title(), u"t");
    C.Close();
  }
  // The write setting converts on the way out only.
  const std::string Path = Open(Source);
  // The file's version byte becomes 4, while Version keeps the 2.3 that was read.
  C.SetWriteVersionAs(ifv2_4);
  C.Commit();
  EXPECT_EQ(Content(Path)[3], 4);
  EXPECT_EQ(C.Version(), ive2_3);
}

TEST_F(ControllerIOTest, Erase) {
  // A tag with a footer: the whole area goes, footer included.
  const TBytes Tagged = Id3Tag(4, Id3Frame(4, "TIT2", TextBody("t")), 0x10) + TBytes("3DI\x04\x00\x10", 6) + SyncSafe(12);
  // Flag 0x10 announces a footer, a 10-byte copy of the header that begins with "3DI".
  const std::string Path = Open(Tagged);
  C.Erase();
  EXPECT_TRUE(SameBytes(Content(Path), FAudio));
  // Erase keeps the controller active and marks it modified. No frames are left, and the audio now
  // starts at offset 0.
  EXPECT_TRUE(C.Active());
  EXPECT_TRUE(C.Modified());
  EXPECT_EQ(C.FrameCount(), 0);
  EXPECT_EQ(C.FileInfo().HeaderFoundAt(), 0);

  // Nothing happens to a file without a tag, and an inactive controller stays so.
  C.Close();
  // Erasing while closed, on a file with no tag, must not rewrite the file.
  const ino_t Before = Inode(Path);
  C.Erase();
  EXPECT_EQ(Inode(Path), Before);
  EXPECT_TRUE(SameBytes(Content(Path), FAudio));
  EXPECT_FALSE(C.Active());
  EXPECT_FALSE(C.Modified());
}

TEST_F(ControllerIOTest, ErrorsBeforeTheFileIsTouched) {
  try {
    // Commit on an inactive controller throws before any file is opened.
    C.Commit();
    ADD_FAILURE() << "committed";
  } catch (const EPvID3Error& E) {
    EXPECT_STREQ(E.what(), "Controller is not active");  // without the name
  }
  const TBytes Tag = Id3Tag(3, Id3Frame(3, "TIT2", TextBody("t")), 0, 10);
  const std::string Path = Open(Tag);
  // Only coRemoveEmptyFrames is set, and a 9999 date is added. The commit must fail with an ID3
  // error and leave the file byte for byte as it was. The edits stay pending and the controller's
  // state is empty.
  C.SetOptions({coRemoveEmptyFrames});
  TPvID3TextFrame::FindOrCreate(&C, fiDate)->SetText(u"9999");
  EXPECT_THROW(C.Commit(), EPvID3Error);
  EXPECT_TRUE(SameBytes(Content(Path), Tag + FAudio));
  EXPECT_TRUE(C.Modified());
  EXPECT_EQ(C.State(), TPvID3ControllerStates{});
}

TEST_F(ControllerIOTest, FailedRewriteLeavesTheOriginalAndNoTemporaryFile) {
  const TBytes Tag = Id3Tag(3, Id3Frame(3, "TIT2", TextBody("t")), 0, 10);
  // The rewrite fails at its start, inside the tag area (8192 bytes), inside the audio.
  const struct {
    int64_t Commit, Erase;
  } Limits[] = {{0, 0}, {100, 100}, {9000, 3000}};
  // Each round fails a commit, then fails an erase. It then lifts the limit, reopens and commits,
  // to show the controller works again after a failure.
  for (const auto& Limit : Limits) {
    SCOPED_TRACE(Limit.Commit);
    const std::string Path = Open(Tag);
    const ino_t Before = Inode(Path);
    SetDataSize(5000);
    // The limit caps how many bytes the temporary file may receive. Past it the write fails with
    // ENOSPC, and TearDown lifts it again.
    PvSetTempFileWriteLimit(Limit.Commit);
    try {
      C.Commit();
      ADD_FAILURE() << "committed";
    } catch (const EPvOSError& E) {
      EXPECT_EQ(E.ErrorCode(), ENOSPC);
    }
    EXPECT_TRUE(SameBytes(Content(Path), Tag + FAudio));
    EXPECT_EQ(Inode(Path), Before);
    EXPECT_EQ(FFolder.Names(), std::vector<std::string>{"song.mp3"});
    EXPECT_TRUE(C.Modified());
    // TagSize still reports the old tag, because the new one never reached the file.
    EXPECT_EQ(C.TagSize(), Tag.size() - 10);

    PvSetTempFileWriteLimit(Limit.Erase);
    EXPECT_THROW(C.Erase(), EPvOSError);
    // A failed erase leaves the controller inactive, which is why the round reopens before its
    // final commit.
    EXPECT_FALSE(C.Active());
    EXPECT_TRUE(SameBytes(Content(Path), Tag + FAudio));
    EXPECT_EQ(FFolder.Names(), std::vector<std::string>{"song.mp3"});

    PvSetTempFileWriteLimit(-1);
    C.Open();
    SetDataSize(5000);
    C.Commit();
    ExpectAudioIntact(Path);
    C.Close();
  }
}

// The commit goes through a symlink. The link must stay a link while its target is replaced,
// keeping mode 0640. The owner is checked too when the test runs as root, since only root can
// chown to other ids.
TEST_F(ControllerIOTest, RewriteKeepsPermissionsOwnerAndLinks) {
  const std::string Path = Make(Id3Tag(3, Id3Frame(3, "TIT2", TextBody("t"))));
  ASSERT_EQ(::chmod(Path.c_str(), 0640), 0);
  const bool Root = ::geteuid() == 0;
  if (Root) {
    ASSERT_EQ(::chown(Path.c_str(), 1234, 4321), 0);
  }
  const std::string Link = FFolder.At("link.mp3");
  std::filesystem::create_symlink("song.mp3", Link);
  C.SetFileName(Link);
  C.Open();
  SetDataSize(5000);
  C.Commit();
  EXPECT_TRUE(std::filesystem::is_symlink(Link));
  struct stat St {};
  ASSERT_EQ(::stat(Path.c_str(), &St), 0);
  EXPECT_EQ(St.st_mode & 07777, 0640u);
  if (Root) {
    EXPECT_EQ(St.st_uid, 1234u);
    EXPECT_EQ(St.st_gid, 4321u);
  }
  // 5000 bytes of data need an 8192-byte area, so the target was replaced rather than rewritten in
  // place.
  EXPECT_EQ(AreaOf(Content(Path)), 8192);
  ExpectAudioIntact(Path);

  C.Erase();
  EXPECT_TRUE(SameBytes(Content(Path), FAudio));
  ASSERT_EQ(::stat(Path.c_str(), &St), 0);
  EXPECT_EQ(St.st_mode & 07777, 0640u);
  EXPECT_TRUE(std::filesystem::is_symlink(Link));
}

std::string Attribute(const std::string& APath, const char* AName) {
  char Value[256];
  const ssize_t Size = ::getxattr(APath.c_str(), AName, Value, sizeof(Value));
  return Size < 0 ? "<none>" : std::string(Value, static_cast<size_t>(Size));
}

// The access ACL as the kernel stores it: a version word, then tag, permissions and id of each
// entry, in the order of their tags.
std::string AclBytes(std::initializer_list<std::array<uint32_t, 3>> AEntries) {
  std::string Bytes;
  // Appends the low ASize bytes of AValue, least significant first: Put(2, 4) appends 02 00 00 00.
  const auto Put = [&](uint32_t AValue, int ASize) {
    for (int I = 0; I < ASize; ++I) Bytes += static_cast<char>((AValue >> (8 * I)) & 0xFF);
  };
  Put(2, 4);
  for (const auto& [Tag, Permissions, Id] : AEntries) {
    Put(Tag, 2);
    Put(Permissions, 2);
    Put(Id, 4);
  }
  return Bytes;
}

// The user's own attributes and the ACL come along: an ACL that grants one more user rw keeps
// the group at r (it used to come out as plain 0660).
TEST_F(ControllerIOTest, RewriteKeepsExtendedAttributesAndTheAcl) {
  const std::string Path = Make(Id3Tag(3, Id3Frame(3, "TIT2", TextBody("t"))));
  if (::setxattr(Path.c_str(), "user.origin", "ripped", 6, 0) != 0) GTEST_SKIP() << "no user attributes here";
  constexpr uint32_t Undefined = ~0u;
  // The entries are the owner (rw), user 4321 (rw), the owning group (r), the mask (rw) and others
  // (none). They use the kernel's tag values 0x01, 0x02, 0x04, 0x10 and 0x20.
  const std::string Acl = AclBytes({{0x01, 6, Undefined}, {0x02, 6, 4321}, {0x04, 4, Undefined},
                                    {0x10, 6, Undefined}, {0x20, 0, Undefined}});
  // Where the file system refuses ACLs, the test still checks the user attribute and the mode
  // bits.
  const bool HasAcl = ::setxattr(Path.c_str(), "system.posix_acl_access", Acl.data(), Acl.size(), 0) == 0;
  // The reference is the ACL as the kernel reports it back, not the Acl bytes handed in.
  const std::string StoredAcl = Attribute(Path, "system.posix_acl_access");
  struct stat Before {};
  ASSERT_EQ(::stat(Path.c_str(), &Before), 0);
  C.SetFileName(Path);
  C.Open();
  SetDataSize(5000);
  // Runs after each rewrite. The inode must have changed, yet both attributes and the permission
  // bits must match the original.
  const auto ExpectKept = [&](const char* AStep) {
    SCOPED_TRACE(AStep);
    struct stat Now {};
    ASSERT_EQ(::stat(Path.c_str(), &Now), 0);
    EXPECT_NE(Now.st_ino, Before.st_ino) << "rewritten";
    EXPECT_EQ(Attribute(Path, "user.origin"), "ripped");
    EXPECT_EQ(Attribute(Path, "system.posix_acl_access"), StoredAcl);
    EXPECT_EQ(Now.st_mode & 07777, Before.st_mode & 07777);
    if (HasAcl) {
      // With an ACL, the group bits of the mode show the mask (rw here), not the owning group's r.
      EXPECT_EQ(Now.st_mode & 0070, 0060u) << "the mask";
    }
  };
  C.Commit();
  ExpectKept("commit");
  // Erase must produce yet another file, so the inode check moves on to the one the commit left.
  Before.st_ino = Inode(Path);
  C.Erase();
  ExpectKept("erase");
}

}  // namespace
