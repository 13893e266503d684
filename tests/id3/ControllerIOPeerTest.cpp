// Files written here are read by another tag library, and files it writes are read here.
// Skipped where /usr/bin/python3 has no mutagen (Debian: python3-mutagen).
#include <cstdio>
#include <cstdlib>

#include "platform/PvUtf8.h"
#include "tests/id3/ControllerIOTestSupport.h"

using namespace pvtest;
using namespace pvmp3;

namespace {

const char* const CPython = "/usr/bin/python3";

bool PeerAvailable() {
  static const bool Available =
      std::system((std::string(CPython) + " -c 'import mutagen' >/dev/null 2>&1").c_str()) == 0;
  return Available;
}

// Runs a Python snippet with the file's path as sys.argv[1]; answers what it printed.
std::string RunPeer(const std::string& AScript, const std::string& APath) {
  const std::string Command = std::string(CPython) + " -c '" + AScript + "' '" + APath + "' 2>&1";
  std::string Output;
  if (FILE* Pipe = ::popen(Command.c_str(), "r")) {
    char Buffer[256];
    while (std::fgets(Buffer, sizeof(Buffer), Pipe) != nullptr) Output += Buffer;
    ::pclose(Pipe);
  }
  return Output;
}

// Version, title, album and the playing time of the audio after the tag.
const char* const CReadScript =
    "import sys\n"
    "from mutagen.mp3 import MP3\n"
    "f = MP3(sys.argv[1])\n"
    "print(f.tags.version[1], f.tags[\"TIT2\"].text[0], f.tags[\"TALB\"].text[0], f.info.bitrate, f.info.sample_rate)\n";

const char* const CWriteScript =
    "import sys\n"
    "from mutagen.id3 import ID3, TIT2, TALB\n"
    "t = ID3()\n"
    "t.add(TIT2(encoding=3, text=\"Песня\"))\n"
    "t.add(TALB(encoding=1, text=\"Альбом\"))\n"
    "t.save(sys.argv[1], v2_version=int(sys.argv[1][-5]))\n";

class ControllerIOPeerTest : public ControllerIOTest {
protected:
  void SetUp() override {
    if (!PeerAvailable()) GTEST_SKIP() << "python3-mutagen is not installed";
    ControllerIOTest::SetUp();
  }
};

TEST_F(ControllerIOPeerTest, PeerReadsWhatIsWrittenHere) {
  const struct {
    TPvID3Version Version;
    bool Unsync;
    const char* Expected;
  } Cases[] = {
      {ive2_2, false, "2 Песня Альбом 128000 44100\n"}, {ive2_3, false, "3 Песня Альбом 128000 44100\n"},
      {ive2_3, true, "3 Песня Альбом 128000 44100\n"},  {ive2_4, false, "4 Песня Альбом 128000 44100\n"},
      {ive2_4, true, "4 Песня Альбом 128000 44100\n"},
  };
  for (const auto& K : Cases) {
    SCOPED_TRACE(testing::Message() << int(K.Version) << (K.Unsync ? " unsynchronised" : ""));
    const std::string Path = Open("");
    C.SetVersion(K.Version);
    if (K.Unsync) C.Header().SetFlags({hfUnsynchronisation});
    SetTitle(u"Песня");
    TPvID3TextFrame::FindOrCreate(&C, fiAlbum)->SetText(u"Альбом");
    C.Commit();
    EXPECT_EQ(RunPeer(CReadScript, Path), K.Expected);
    C.Close();
  }
}

TEST_F(ControllerIOPeerTest, PeerWrittenTagsAreReadAndCommittedInPlace) {
  for (const char* Name : {"song3.mp3", "song4.mp3"}) {
    SCOPED_TRACE(Name);
    const std::string Path = Make("", Name);
    ASSERT_EQ(RunPeer(CWriteScript, Path), "");
    const int64_t Area = AreaOf(Content(Path));
    // The peer also writes the title into the ID3v1 tag at the end.
    const TBytes Audio = Content(Path).substr(static_cast<size_t>(Area));
    const size_t Mpeg = FAudio.size() - 128;
    EXPECT_TRUE(SameBytes(Audio.substr(0, Mpeg), FAudio.substr(0, Mpeg)));
    C.SetFileName(Path);
    C.Open();
    EXPECT_EQ(C.Version(), Name[4] == '3' ? ive2_3 : ive2_4);
    EXPECT_EQ(Title(), u"Песня");
    EXPECT_EQ(TPvID3TextFrame::Find(&C, fiAlbum)->Text(), u"Альбом");
    SetTitle(u"Другая");
    C.Commit();
    EXPECT_EQ(AreaOf(Content(Path)), Area);  // the peer's padding takes the change
    EXPECT_TRUE(SameBytes(Content(Path).substr(static_cast<size_t>(Area)), Audio));
    EXPECT_EQ(RunPeer(CReadScript, Path), std::string(1, Name[4]) + " Другая Альбом 128000 44100\n");
    C.Close();
  }
}

}  // namespace
