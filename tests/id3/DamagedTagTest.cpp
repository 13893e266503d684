// Tags as real collections carry them: sizes past the file's end, cut files, malformed
// identifiers, plain 2.4 sizes, texts without a byte-order mark, frames of another version.
// Each is read as far as it can be, and a commit keeps every other frame and the audio.
#include <zlib.h>

#include <functional>

#include "id3/PvId3Errors.h"
#include "id3/PvId3ListFrames.h"
#include "tests/id3/ControllerIOTestSupport.h"

using namespace pvtest;
using namespace pvmp3;

namespace {

bool HasWarning(const TPvID3Controller& AController, std::string_view AText) {
  for (const std::string& W : AController.Warnings())
    if (W == AText) return true;
  return false;
}

// The stored bytes of the frame with the identifier AID in a file's tag (empty when none).
TBytes FrameBytes(const TBytes& AFile, const TBytes& AID, int AMajor) {
  const size_t At = AFile.find(AID, 10);
  if (At == TBytes::npos) return {};
  const auto* P = reinterpret_cast<const uint8_t*>(AFile.data() + At + 4);
  const uint32_t Size = AMajor == 4 ? (P[0] << 21 | P[1] << 14 | P[2] << 7 | P[3])
                                    : (uint32_t{P[0]} << 24 | P[1] << 16 | P[2] << 8 | P[3]);
  return AFile.substr(At, 10 + Size);
}

class DamagedTagTest : public ControllerIOTest {
protected:
  // The file ATag + the audio, read afresh.
  std::string Load(const TBytes& ATag) {
    C.Close();
    return Open(ATag);
  }
  // A commit or an erase that must refuse and leave the file as it was.
  void ExpectRefused(const std::function<void()>& AAction, const std::string& APath, const char* AMessage) {
    const TBytes Before = Content(APath);
    try {
      AAction();
      ADD_FAILURE() << "not refused";
    } catch (const EPvID3Error& E) {
      EXPECT_NE(std::string(E.what()).find(AMessage), std::string::npos) << E.what();
    }
    EXPECT_TRUE(SameBytes(Content(APath), Before));
    EXPECT_EQ(FFolder.Names(), std::vector<std::string>{"song.mp3"});
  }
  // The size field of the header made to claim far more than any file holds.
  static TBytes Corrupt(TBytes ATag) {
    ATag[6] = 0x7F;
    return ATag;
  }
};

const TBytes CTitle23 = Id3Frame(3, "TIT2", TextBody("title"));
const TBytes CAlbum23 = Id3Frame(3, "TALB", TextBody("album"));
const TBytes CPicture23 = Id3Frame(3, "APIC", TBytes("\0image/png\0\3\0", 13) + TBytes(3000, '\x89'));

}  // namespace

// A size past the file's end, corrupt or cut: the whole frames are listed; a write ends the old
// area where the audio starts, or refuses when there is none. Never a grown or an empty file.
TEST_F(DamagedTagTest, SizePastTheEndIsWrittenUpToTheAudio) {
  const TBytes Tag = Corrupt(Id3Tag(3, CTitle23 + CAlbum23, 0, 200));
  const std::string Path = Load(Tag);
  EXPECT_TRUE(C.TagPastEnd());
  EXPECT_TRUE(HasWarning(C, PvID3Warning::TagPastEnd));
  EXPECT_EQ(Title(), u"title");
  EXPECT_EQ(C.FrameCount(), 2);
  EXPECT_EQ(C.FileInfo().HeaderFoundAt(), static_cast<int64_t>(Tag.size()));
  SetTitle(u"new");
  C.Commit();
  const TBytes Now = Content(Path);
  EXPECT_TRUE(SameBytes(Now.substr(static_cast<size_t>(AreaOf(Now))), FAudio));
  EXPECT_EQ(Now.size(), static_cast<size_t>(AreaOf(Now)) + FAudio.size());
  EXPECT_EQ(FrameBytes(Now, "TALB", 3), CAlbum23);
  Reopen();
  EXPECT_EQ(Title(), u"new");
  EXPECT_TRUE(C.Warnings().empty());

  // Erase of such a tag keeps exactly the audio.
  Load(Corrupt(Id3Tag(3, CTitle23, 0, 50)));
  C.Erase();
  EXPECT_TRUE(SameBytes(Content(Path), FAudio));
  EXPECT_EQ(C.FrameCount(), 0);

  // Seven 0xFF bytes after "ID3": no version to read, the area still ends at the audio.
  Load(TBytes("ID3") + TBytes(7, '\xFF') + TBytes(40, '\0'));
  EXPECT_EQ(C.FileInfo().HeaderFoundAt(), 50);
  SetTitle(u"x");
  C.Commit();
  ExpectAudioIntact(Path);
}

TEST_F(DamagedTagTest, CutTagListsTheWholeFramesAndRefusesWrites) {
  const TBytes Whole = Id3Tag(3, CTitle23 + CAlbum23 + CPicture23, 0, 100);
  const std::string Path = FFolder.At("song.mp3");
  for (const TBytes& File : {Whole.substr(0, Whole.size() - 2000), TBytes("ID3") + TBytes(7, '\xFF'),
                             Corrupt(Id3Tag(3, CTitle23, 0, 10))}) {
    SCOPED_TRACE(File.size());
    WriteFile(Path, File);
    C.SetFileName(Path);
    C.Open();
    EXPECT_TRUE(HasWarning(C, PvID3Warning::TagPastEnd));
    if (File.size() > 1000) {
      EXPECT_EQ(C.FrameCount(), 2) << "the picture is cut";
      EXPECT_EQ(Title(), u"title");
    }
    SetTitle(u"other");
    ExpectRefused([&] { C.Commit(); }, Path, PvID3Msg::NoAudioAfterTag);
    ExpectRefused([&] { C.Erase(); }, Path, PvID3Msg::NoAudioAfterTag);
    C.Close();
  }
}

// The audio starts at the first frame header that the next one follows; a second tag right
// after the first is skipped and kept.
TEST_F(DamagedTagTest, AudioStartsWhereTheNextFrameFollows) {
  // A false sync in junk between the tag and the audio.
  const TBytes Junk = TBytes("junk") + CMpegHeader + TBytes(50, 'j');
  const TBytes Tag = Id3Tag(3, CTitle23);
  pvmp3::WriteFile(FFolder.At("song.mp3"), Tag + Junk + FAudio);
  C.SetFileName(FFolder.At("song.mp3"));
  C.Open();
  EXPECT_EQ(C.FileInfo().HeaderFoundAt(), static_cast<int64_t>(Tag.size() + Junk.size()));
  EXPECT_EQ(C.FileInfo().FrameCount(), 12);

  const TBytes Second = Id3Tag(4, Id3Frame(4, "TIT2", TextBody("second")), 0, 20);
  const std::string Path = Load(Tag + Second);
  EXPECT_TRUE(HasWarning(C, PvID3Warning::StackedTag));
  EXPECT_EQ(C.FileInfo().HeaderFoundAt(), static_cast<int64_t>(Tag.size() + Second.size()));
  SetTitle(u"first");
  C.Commit();
  const TBytes Now = Content(Path);
  EXPECT_TRUE(SameBytes(Now.substr(static_cast<size_t>(AreaOf(Now))), Second + FAudio));
}

// A malformed identifier whose size leads to the next frame is kept as stored; where the walk
// cannot go on, a commit refuses and an erase still works.
TEST_F(DamagedTagTest, MalformedIdentifiersAreKeptOrTheCommitRefused) {
  const TBytes Odd = Id3Frame(3, "TXXh", TBytes("\0odd", 4));
  const std::string Path = Load(Id3Tag(3, CTitle23 + Odd + CPicture23, 0, 100));
  EXPECT_EQ(C.FrameCount(), 3);
  EXPECT_EQ(C.Frames().Frames(1)->FrameName(), "TXXh");
  EXPECT_TRUE(HasWarning(C, PvID3Warning::MalformedFrameID));
  EXPECT_FALSE(C.HasUnreadRest());
  SetTitle(u"X");
  C.Commit();
  TBytes Now = Content(Path);
  EXPECT_EQ(FrameBytes(Now, "TXXh", 3), Odd);
  EXPECT_EQ(FrameBytes(Now, "APIC", 3), CPicture23);
  ExpectAudioIntact(Path);

  // Bytes that are neither frames nor padding: nothing after them can be found.
  const TBytes Garbage = TBytes("\x01\x02\x03\x04\xFF\xFF\xFF\xFF\x00\x00", 10) + CPicture23;
  Load(Id3Tag(3, CTitle23 + Garbage, 0, 100));
  EXPECT_TRUE(C.HasUnreadRest());
  EXPECT_EQ(C.FrameCount(), 1);
  SetTitle(u"Y");
  ExpectRefused([&] { C.Commit(); }, Path, PvID3Msg::TagNotWalked);
  C.Erase();
  EXPECT_TRUE(SameBytes(Content(Path), FAudio));
}

// Sizes written as plain integers in a 2.4 tag: read as the peers read them, written syncsafe.
TEST_F(DamagedTagTest, PlainSizesIn2_4) {
  const auto Plain = [](const TBytes& AID, const TBytes& ABody) {
    return AID + BigEndian(static_cast<uint32_t>(ABody.size()), 4) + TBytes(2, '\0') + ABody;
  };
  const TBytes Comment = TBytes("\0eng\0", 5) + TBytes(200, 'c');   // 0xCD: not syncsafe
  const TBytes Private = TBytes("owner\0", 6) + TBytes(250, 'p');  // 00 00 01 00: syncsafe 128
  const std::string Path =
      Load(Id3Tag(4, Plain("TIT2", TextBody("t")) + Plain("COMM", Comment) + Plain("PRIV", Private) +
                         Plain("TALB", TextBody("album")), 0, 64));
  ASSERT_EQ(C.FrameCount(), 4);
  EXPECT_TRUE(HasWarning(C, PvID3Warning::PlainFrameSizes));
  EXPECT_FALSE(C.HasUnreadRest());
  SetTitle(u"new");
  C.Commit();
  const TBytes Now = Content(Path);
  EXPECT_EQ(FrameBytes(Now, "COMM", 4), Id3Frame(4, "COMM", Comment));
  EXPECT_EQ(FrameBytes(Now, "PRIV", 4), Id3Frame(4, "PRIV", Private));
  EXPECT_EQ(FrameBytes(Now, "TALB", 4), Id3Frame(4, "TALB", TextBody("album")));
  ExpectAudioIntact(Path);
  Reopen();
  EXPECT_EQ(C.FrameCount(), 4);
  EXPECT_TRUE(C.Warnings().empty());
}

// UTF-16 without a byte-order mark reads as little-endian and is written back with one.
TEST_F(DamagedTagTest, Utf16WithoutMarkIsReadAsLittleEndian) {
  const TBytes NoMark = TBytes("\x01", 1) + TBytes("\x1A\x04\x38\x04\x3D\x04\x3E\x04", 8);  // "Кино"
  const std::string Path = Load(Id3Tag(3, Id3Frame(3, "TIT2", NoMark) + CAlbum23));
  EXPECT_EQ(Title(), u"Кино");
  EXPECT_TRUE(HasWarning(C, PvID3Warning::NoByteOrderMark));
  TPvID3TextFrame::Find(&C, fiAlbum)->SetText(u"other");
  C.Commit();
  EXPECT_EQ(FrameBytes(Content(Path), "TIT2", 3), Id3Frame(3, "TIT2", Utf16TextBody(u"Кино")));
  Reopen();
  EXPECT_EQ(Title(), u"Кино");
}

// Frames nobody changed keep their stored bytes: 2.4 identifiers in a 2.3 tag, 8-bit text in
// any code page, terminators and all. Only a conversion to another version leaves out what
// that version cannot hold.
TEST_F(DamagedTagTest, UnchangedFramesKeepTheirStoredBytes) {
  const TBytes Kept[] = {Id3Frame(3, "TSOP", TextBody("Beatles, The")), Id3Frame(3, "TSOA", TextBody("Abbey")),
                         Id3Frame(3, "TCMP", TextBody("1")), Id3Frame(3, "TALB", TextBody("Caf\xE9")),
                         Id3Frame(3, "TPE1", TextBody(TBytes("AC/DC\0", 6))),
                         Id3Frame(3, "COMM", TBytes("\x01" "eng\xFF\xFE\0\0\xFF\xFE" "a\0", 13))};
  TBytes Body = CTitle23;
  for (const TBytes& F : Kept) Body += F;
  const std::string Path = Load(Id3Tag(3, Body, 0, 100));
  ASSERT_EQ(C.FrameCount(), 7);
  SetTitle(u"changed");
  C.Commit();
  const TBytes Now = Content(Path);
  for (const TBytes& F : Kept) EXPECT_NE(Now.find(F), TBytes::npos) << F.substr(0, 4);
  ExpectAudioIntact(Path);
  // The same version is no conversion; 2.2 has no room for the sort orders.
  Reopen();
  C.SetVersion(ive2_3);
  EXPECT_EQ(C.FrameCount(), 7);
  C.SetVersion(ive2_2);
  EXPECT_TRUE(C.HasFrame(fiAlbum));
}

// Compressed frames are inflated for their values; unchanged they go back as stored, changed
// they are written plain.
TEST_F(DamagedTagTest, CompressedFramesAreReadAndKept) {
  const TBytes Lyrics = TBytes("\0eng\0", 5) + "la la la la la la la la la";
  uLongf Packed = compressBound(Lyrics.size());
  TBytes Deflated(Packed, '\0');
  ASSERT_EQ(compress(reinterpret_cast<Bytef*>(Deflated.data()), &Packed, reinterpret_cast<const Bytef*>(Lyrics.data()),
                     Lyrics.size()),
            Z_OK);
  Deflated.resize(Packed);
  // 2.3: the flag 0x80 in the format byte, the inflated size before the data.
  const TBytes Uslt = Id3Frame(3, "USLT", BigEndian(static_cast<uint32_t>(Lyrics.size()), 4) + Deflated, 0, 0x80);
  const TBytes Broken = Id3Frame(3, "COMM", BigEndian(10, 4) + "not zlib", 0, 0x80);
  const std::string Path = Load(Id3Tag(3, CTitle23 + Uslt + Broken));
  ASSERT_EQ(C.FrameCount(), 3);
  EXPECT_FALSE(C.Frames().Frames(1)->HasOpaqueBody());
  EXPECT_TRUE(C.Frames().Frames(2)->HasOpaqueBody());
  EXPECT_TRUE(HasWarning(C, PvID3Warning::NotInflated));
  SetTitle(u"changed");
  C.Commit();
  TBytes Now = Content(Path);
  EXPECT_EQ(FrameBytes(Now, "USLT", 3), Uslt);
  EXPECT_EQ(FrameBytes(Now, "COMM", 3), Broken);
  Reopen();
  C.Frames().Frames(1)->Changed();
  C.Commit();
  Now = Content(Path);
  EXPECT_EQ(FrameBytes(Now, "USLT", 3), Id3Frame(3, "USLT", Lyrics));
}

// In a 2.4 tag "/" is text and values end at U+0000; 2.3 keeps "/" as its separator.
TEST_F(DamagedTagTest, SlashIsTextIn2_4) {
  const std::string Path = Load(Id3Tag(4, Id3Frame(4, "TPE1", TextBody(TBytes("AC/DC\0Other", 11)))));
  auto* Artists = TPvID3SimpleListFrame::Find(&C, fiLeadArtist);
  ASSERT_NE(Artists, nullptr);
  EXPECT_EQ(Artists->List().Items(), (std::vector<std::u16string>{u"AC/DC", u"Other"}));
  EXPECT_TRUE(Artists->CheckFrame(heBoolean));
  Artists->SetText(u"Me/You");
  C.Commit();
  EXPECT_EQ(FrameBytes(Content(Path), "TPE1", 4), Id3Frame(4, "TPE1", TextBody(TBytes("AC/DC\0Other\0Me/You", 18))));
  Load(Id3Tag(3, Id3Frame(3, "TPE1", TextBody("AC/DC"))));
  EXPECT_EQ(TPvID3SimpleListFrame::Find(&C, fiLeadArtist)->List().Count(), 2);
}

// Frame names stay as they were (the identifier, then a number from 2), however many frames.
TEST_F(DamagedTagTest, FrameNamesOfManyLikeFrames) {
  TBytes Body;
  for (int I = 0; I < 300; ++I) Body += Id3Frame(3, "PRIV", "o" + std::to_string(I));
  Load(Id3Tag(3, Body));
  ASSERT_EQ(C.FrameCount(), 300);
  EXPECT_EQ(C.Frames().Frames(0)->Name(), "PvID3v21PRIV");
  EXPECT_EQ(C.Frames().Frames(299)->Name(), "PvID3v21PRIV300");
  delete C.Frames().Frames(4);
  EXPECT_EQ(C.AddFrame(fiPrivate)->Name(), "PvID3v21PRIV5") << "the lowest free number";
  EXPECT_EQ(C.AddFrame(fiPrivate)->Name(), "PvID3v21PRIV301");
}
