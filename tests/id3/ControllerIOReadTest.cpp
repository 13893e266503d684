/*
 * Reads tags through a controller and checks what it reports: every supported version with
 * unsynchronisation and extended headers, files whose tag cannot be read, a failed open, how far
 * into the file a read goes, a forced read version and reloading on a file name change. Most tests
 * go through the fixture's Open, which writes the tag in front of FAudio in a temporary folder, so
 * each open reads a real file. The stream test instead hands a memory stream to ReadTag through a
 * subclass that makes it callable.
 */
#include <vector>

#include "id3/PvId3Errors.h"
#include "tests/id3/ControllerIOTestSupport.h"

using namespace pvtest;
using namespace pvmp3;

namespace {

// A non-ASCII title, so the text frames must carry it through UTF-16 and unsynchronisation intact.
const std::u16string CTitle = u"Песня";

TEST_F(ControllerIOTest, ReadsEveryVersionWithUnsynchronisationAndExtendedHeaders) {
  const TBytes U16 = Utf16TextBody(CTitle);
  struct Case {
    const char* Name;
    TBytes Tag;
    TPvID3Version Version;
  };
  // Each case holds two frames, the title and an album of "A". Id3Tag's third argument is the
  // header flags byte (0x80 unsynchronisation, 0x40 extended header) and its fourth is the
  // padding.
  const Case Cases[] = {
      {"2.2", Id3Tag(2, Id3Frame(2, "TT2", U16) + Id3Frame(2, "TAL", TextBody("A")), 0, 100), ive2_2},
      {"2.3", Id3Tag(3, Id3Frame(3, "TIT2", U16) + Id3Frame(3, "TALB", TextBody("A")), 0, 7), ive2_3},
      {"2.4 UTF-8", Id3Tag(4, Id3Frame(4, "TIT2", TextBody("\xD0\x9F\xD0\xB5\xD1\x81\xD0\xBD\xD1\x8F", 3)) +
                                  Id3Frame(4, "TALB", TextBody("A"))), ive2_4},
      {"2.2 unsynchronised", Id3Tag(2, Unsynchronise(Id3Frame(2, "TT2", U16) + Id3Frame(2, "TAL", TextBody("A"))), 0x80), ive2_2},
      {"2.3 unsynchronised, extended header",
       Id3Tag(3, Unsynchronise(ExtendedHeader23(64) + Id3Frame(3, "TIT2", U16) + Id3Frame(3, "TALB", TextBody("A"))),
              0xC0, 64), ive2_3},
      {"2.4 unsynchronised frame by frame",
       Id3Tag(4, UnsyncFrame24("TIT2", U16) + UnsyncFrame24("TALB", TextBody("A")), 0x80), ive2_4},
      // Some writers set only the header's flag: the frames are unsynchronised all the same.
      {"2.4 header flag only", Id3Tag(4, Id3Frame(4, "TIT2", Unsynchronise(U16)) + Id3Frame(4, "TALB", TextBody("A")), 0x80),
       ive2_4},
      {"2.4 extended header", Id3Tag(4, ExtendedHeader24() + Id3Frame(4, "TIT2", U16) + Id3Frame(4, "TALB", TextBody("A")),
                                     0x40, 30), ive2_4},
  };
  // Each case is opened, checked and closed again, so the controller starts every case inactive.
  for (const Case& K : Cases) {
    SCOPED_TRACE(K.Name);
    Open(K.Tag);
    EXPECT_TRUE(C.Active());
    EXPECT_EQ(C.Version(), K.Version);
    EXPECT_EQ(C.FrameCount(), 2);
    EXPECT_EQ(Title(), CTitle);
    EXPECT_EQ(TPvID3TextFrame::Find(&C, fiAlbum)->Text(), u"A");
    // TagSize leaves out the 10-byte header, so the 2.2 case counts its two frames plus its 100
    // bytes of padding.
    EXPECT_EQ(C.TagSize(), K.Tag.size() - 10);
    EXPECT_FALSE(C.Modified());
    // The audio information starts right after the tag.
    EXPECT_EQ(C.FileInfo().HeaderFoundAt(), static_cast<int64_t>(K.Tag.size()));
    EXPECT_TRUE(C.FileInfo().IsValid());
    // FAudio ends with an ID3v1 tag, which the file information must find behind the MPEG frames.
    EXPECT_TRUE(C.FileInfo().HasID3v1Tag());
    C.Close();
  }
}

// Every case opens with no frames. Only the reported version and the place where audio information
// starts tell the cases apart.
TEST_F(ControllerIOTest, FilesWithoutAReadableTag) {
  const TBytes Frame = Id3Frame(4, "TIT2", TextBody("x"));
  struct Case {
    const char* Name;
    TBytes Content;
    TPvID3Version Version;
    int64_t AudioAt;  // -1: no audio information
  };
  // The 2.5 and 2.1 tags are skipped whole, so their audio starts after the 10-byte header and the
  // frame, with no padding added. The garbage case declares 15 bytes of frame data that do not
  // parse, yet its header still puts the audio at 10 + 15 = 25.
  const Case Cases[] = {
      {"no tag", FAudio, iveLowerThan2_2, 0},
      {"version 2.5", Id3Tag(5, Frame) + FAudio, iveHigherThan2_4, int64_t(Frame.size() + 10)},
      {"version 2.1", Id3Tag(1, Frame) + FAudio, iveLowerThan2_2, int64_t(Frame.size() + 10)},
      {"shorter than 10 bytes", "ID3\x04", iveLowerThan2_2, -1},
      {"empty", "", iveLowerThan2_2, -1},
      {"garbage where the first frame should be", Id3Tag(3, TBytes("\x01\x02\x03\x04\x00\x00\x00\x50\x00\x00xxxxx", 15)) + FAudio,
       ive2_3, 25},
  };
  for (const Case& K : Cases) {
    SCOPED_TRACE(K.Name);
    pvmp3::WriteFile(FFolder.At("x.mp3"), K.Content);
    C.SetFileName(FFolder.At("x.mp3"));
    C.Open();
    EXPECT_TRUE(C.Active());
    EXPECT_EQ(C.FrameCount(), 0);
    EXPECT_EQ(C.Version(), K.Version);
    EXPECT_EQ(C.FileInfo().HeaderFoundAt(), K.AudioAt);
    C.Close();
  }
}

// Open must throw for a missing file. The controller then stays inactive with an empty state, and
// its client is never told anything because it never became active.
TEST_F(ControllerIOTest, FailedOpenLeavesTheControllerInactive) {
  std::vector<bool> Told;
  C.RegisterClient(this, [&](TPvID3Controller*, bool AActive) { Told.push_back(AActive); });
  struct Case {
    const char* Name;
    std::string Path;
    const char* Message;  // nullptr: the system's message
  };
  // Tags longer than the file open: see the tests of cut tags.
  const Case Cases[] = {
      {"missing file", FFolder.At("missing.mp3"), nullptr},
  };
  for (const Case& K : Cases) {
    SCOPED_TRACE(K.Name);
    C.SetFileName(K.Path);
    try {
      C.Open();
      ADD_FAILURE() << "opened";
    } catch (const EPvException& E) {
      if (K.Message != nullptr) {
        EXPECT_STREQ(E.what(), K.Message);
      }
    }
    EXPECT_FALSE(C.Active());
    EXPECT_EQ(C.State(), TPvID3ControllerStates{});
  }
  EXPECT_TRUE(Told.empty());
  C.UnregisterClient(this);
}

// Counts the bytes a read takes from the file.
class TCountingStream : public TPvMemoryStream {
public:
  using TPvMemoryStream::TPvMemoryStream;
  // Adds the count the base read actually returned, not the count asked for, so a read cut short
  // at the stream's end adds only what it delivered.
  int64_t Read(void* ABuffer, int64_t ACount) override {
    const int64_t N = TPvMemoryStream::Read(ABuffer, ACount);
    FTaken += N;
    return N;
  }
  int64_t FTaken = 0;
};

// Built with no owner. The using declaration makes ReadTag public here, so a tag can be read from
// any stream instead of a named file.
struct TStreamController : TPvID3Controller {
  TStreamController() : TPvID3Controller(nullptr) {}
  using TPvID3Controller::ReadTag;
};

// Each tag carries three frames and 200000 bytes of padding. All three frames must be read,
// including a large one, and the read must stop before most of the padding.
TEST_F(ControllerIOTest, FramesAreReadAsTheyComeAndThePaddingIsLeftUnread) {
  const TBytes TitleFrame = Id3Frame(3, "TIT2", TextBody("t"));  // 12 bytes
  const TBytes Big = TBytes("own", 4) + TBytes(20000, '\xFF');
  struct Case {
    const char* Name;
    int Major;
    TBytes Frames;
  };
  // In the second case the title frame (12 bytes), the PRIV header (10), the owner string "own"
  // with its terminating zero (4) and 4070 filler bytes add up to exactly 4096. In the 2.4 case
  // the long 0xFF run in Big makes unsynchronisation insert bytes.
  const Case Cases[] = {
      {"a frame larger than the first read", 3, TitleFrame + Id3Frame(3, "PRIV", Big) + Id3Frame(3, "TALB", TextBody("A"))},
      {"a frame ending where the first read does", 3,
       TitleFrame + Id3Frame(3, "PRIV", TBytes("own", 4) + TBytes(4096 - 12 - 10 - 4, 'x')) + Id3Frame(3, "TALB", TextBody("A"))},
      {"2.4, unsynchronised frame by frame", 4,
       Id3Frame(4, "TIT2", TextBody("t")) + UnsyncFrame24("PRIV", Big) + UnsyncFrame24("TALB", TextBody("A"))},
  };
  constexpr uint32_t Padding = 200000;
  for (const Case& K : Cases) {
    SCOPED_TRACE(K.Name);
    const TBytes Tag = Id3Tag(K.Major, K.Frames, 0, Padding);
    TCountingStream File(Tag + FAudio);
    TStreamController R;
    R.ReadTag(File);
    ASSERT_EQ(R.FrameCount(), 3);
    EXPECT_EQ(static_cast<TPvID3TextFrame*>(R.Frames().FindFrame(fiTitle))->Text(), u"t");
    EXPECT_EQ(static_cast<TPvID3TextFrame*>(R.Frames().FindFrame(fiAlbum))->Text(), u"A");
    EXPECT_EQ(R.FileInfo().HeaderFoundAt(), static_cast<int64_t>(Tag.size()));
    // Taking fewer than Tag.size() - 100000 bytes means at least half of the padding was never
    // read.
    EXPECT_LT(File.FTaken, static_cast<int64_t>(Tag.size() - Padding / 2));
  }
}

TEST_F(ControllerIOTest, ReadVersionAsConvertsTheFramesOnly) {
  C.SetReadVersionAs(ifv2_2);
  Open(Id3Tag(4, Id3Frame(4, "TIT2", TextBody("t")) + Id3Frame(4, "TSOA", TextBody("sort"))));
  EXPECT_EQ(C.Version(), ive2_4);  // the header keeps the version read
  EXPECT_EQ(Title(), u"t");
  EXPECT_EQ(C.FrameCount(), 1);  // the album sort order has no 2.2 form
}

// SetFileName with the name already open must not reload, so the rewritten "changed" title stays
// unseen. A different name reloads and keeps the controller active.
TEST_F(ControllerIOTest, FileNameChangeReloadsOnlyForAnotherName) {
  const std::string First = Open(Id3Tag(3, Id3Frame(3, "TIT2", TextBody("first"))));
  pvmp3::WriteFile(First, Id3Tag(3, Id3Frame(3, "TIT2", TextBody("changed"))) + FAudio);
  C.SetFileName(First);
  EXPECT_EQ(Title(), u"first");
  const std::string Second = Make(Id3Tag(3, Id3Frame(3, "TIT2", TextBody("second"))), "b.mp3");
  C.SetFileName(Second);
  EXPECT_TRUE(C.Active());
  EXPECT_EQ(Title(), u"second");
}

}  // namespace
