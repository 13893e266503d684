// `info --json` on files of another tag library: python3-mutagen from Debian, run by Debian's
// own python3 (another python3 may come first on the PATH). Skipped where it is missing.
#include "CliTestSupport.h"

#include <cstdlib>

using namespace pvclitest;
using namespace pvmp3;

namespace {

// Every command below starts with this absolute path, so the PATH is never searched for python3.
constexpr const char* CPython = "/usr/bin/python3";

// "write P23 P24" tags two files in 2.3 and 2.4; "dump PATH:VERSION..." prints, per file, what
// the library reads, under the keys info --json uses.
constexpr const char* CScript = R"PY(
import json, sys
from mutagen.id3 import ID3, TIT2, TPE1, TALB, TYER, TDRC, TRCK, COMM, TXXX, APIC, WOAR

def write(path, v):
    enc = 1 if v == 3 else 3
    t = ID3()
    t.add(TIT2(encoding=enc, text=["Группа крови"]))
    t.add(TPE1(encoding=enc, text=["Кино", "Цой"]))
    t.add(TALB(encoding=0, text=["Album"]))
    t.add(TYER(encoding=0, text=["1988"]) if v == 3 else TDRC(encoding=0, text=["1988"]))
    t.add(TRCK(encoding=0, text=["3/12"]))
    t.add(COMM(encoding=enc, lang="rus", desc="", text=["Комментарий"]))
    t.add(TXXX(encoding=enc, desc="ключ", text=["значение"]))
    t.add(APIC(encoding=0, mime="image/jpeg", type=3, desc="cover", data=b"\xff\xd8\xff\xe0" + b"j" * 200))
    t.add(WOAR(url="http://kino.example/"))
    t.save(path, v2_version=v)

def dump(path, v):
    seen = {}
    for f in ID3(path, v2_version=v).values():
        k = f.FrameID
        if k.startswith("T") and k not in ("TXXX", "TYER", "TDRC"):
            # values are joined as info --json joins them: "/" before 2.4, U+0000 in it
            seen[k] = {"text": ("\x00" if v == 4 else "/").join(str(x) for x in f.text)}
        elif k == "TXXX":
            seen[k] = {"description": f.desc, "value": "/".join(f.text)}
        elif k == "COMM":
            seen[k] = {"language": f.lang, "description": f.desc, "text": "/".join(f.text)}
        elif k == "APIC":
            seen[k] = {"pictureType": int(f.type), "description": f.desc, "dataSize": len(f.data)}
        elif k == "WOAR":
            seen[k] = {"url": f.url}
    return seen

if sys.argv[1] == "write":
    write(sys.argv[2], 3)
    write(sys.argv[3], 4)
else:
    out = []
    for arg in sys.argv[2:]:
        path, v = arg.rsplit(":", 1)
        out.append(dump(path, int(v)))
    print(json.dumps(out))
)PY";

bool PeerAvailable() {
  // Importing mutagen with all output discarded returns 0 only when the import works. A missing
  // interpreter gives a non-zero status, so it counts as absent too.
  return std::system((std::string(CPython) + " -c 'import mutagen' >/dev/null 2>&1").c_str()) == 0;
}

// The script is written into the folder again on each call. AArgs are appended as given, so
// callers quote their own paths. stdout goes to AOutput, which is discarded by default. A non-zero
// status fails the test and shows the command, and the ASSERT returns from this helper only.
void RunPython(const TTempFolder& AFolder, const std::string& AArgs, const std::string& AOutput = "/dev/null") {
  const std::string Script = AFolder.Make("peer.py", CScript);
  const std::string Command = std::string(CPython) + " '" + Script + "' " + AArgs + " >'" + AOutput + "'";
  ASSERT_EQ(std::system(Command.c_str()), 0) << Command;
}

// A 2.2 tag made by hand; the peer reads it too.
TBytes Tag22() {
  // An encoding byte, the language rus and an empty UTF-16 description with its terminator come
  // first. substr(1) then drops the first byte of the text body, so the frame keeps a single
  // leading byte.
  const TBytes Comment = TBytes("\x01rus\xFF\xFE\x00\x00", 8) + Utf16TextBody(u"Комментарий").substr(1);
  // 2.2 frames have three-letter IDs. The "/" in TP1 splits the artists into the list checked
  // below. PIC names its format "JPG" rather than a MIME type, and its data is 4 + 200 = 204
  // bytes, the dataSize checked below.
  return Id3Tag(2, Id3Frame(2, "TT2", Utf16TextBody(u"Группа крови")) +
                       Id3Frame(2, "TP1", Utf16TextBody(u"Кино/Цой")) + Id3Frame(2, "TAL", TextBody("Album")) +
                       Id3Frame(2, "TYE", TextBody("1988")) + Id3Frame(2, "TRK", TextBody("3/12")) +
                       Id3Frame(2, "COM", Comment) +
                       Id3Frame(2, "TXX", Utf16TextBody(u"ключ") + TBytes("\0\0", 2) +
                                              Utf16TextBody(u"значение").substr(1)) +
                       Id3Frame(2, "PIC", TBytes("\0JPG\x03" "cover\0\xFF\xD8\xFF\xE0", 15) + TBytes(200, 'j')) +
                       Id3Frame(2, "WAR", "http://kino.example/"),
                0, 100);
}

}  // namespace

TEST(CliPeer, FilesOfAnotherTagLibraryReadAlike) {
  if (!PeerAvailable()) GTEST_SKIP() << "python3-mutagen is not installed";
  TTempFolder Folder;
  const std::string File22 = MakeMp3(Folder, "p22.mp3", Tag22());
  const std::string File23 = MakeMp3(Folder, "p23.mp3");
  const std::string File24 = MakeMp3(Folder, "p24.mp3");
  // The 2.3 and 2.4 files start as audio only, and the peer writes their tags.
  RunPython(Folder, "write '" + File23 + "' '" + File24 + "'");
  // Each path carries the version the peer reads it as. The 2.2 file is read as 2.3, so its values
  // are joined with "/".
  RunPython(Folder, "dump '" + File22 + ":3' '" + File23 + ":3' '" + File24 + ":4'", Folder.At("peer.json"));
  const json Peer = json::parse(TTempFolder::Content(Folder.At("peer.json")));
  const json Reports = InfoJson({File22, File23, File24});
  ASSERT_EQ(Peer.size(), 3u);

  const char* Versions[] = {"2.2", "2.3", "2.4"};
  for (size_t I = 0; I < 3; ++I) {
    const json& Report = Reports[I];
    SCOPED_TRACE(Versions[I]);
    EXPECT_EQ(Report["tag"]["version"], Versions[I]);
    // What the peer reads, we read.
    EXPECT_EQ(Peer[I].size(), 9u - 1u) << Peer[I];
    // Each key the peer reports must hold the same value in our frame of that ID. Keys only our
    // report has are not compared.
    for (const auto& [ID, Keys] : Peer[I].items())
      for (const auto& [Key, Value] : Keys.items()) EXPECT_EQ(FrameOf(Report, ID)[Key], Value) << ID << " " << Key;
    // And what both wrote down.
    EXPECT_EQ(FrameOf(Report, "TPE1")["list"], json::parse(R"(["Кино", "Цой"])"));
    EXPECT_EQ(FrameOf(Report, "TIT2")["text"], "Группа крови");
    EXPECT_EQ(FrameOf(Report, "APIC")["mime"], "image/jpeg");
    EXPECT_EQ(FrameOf(Report, "APIC")["dataSize"], 204);
    const json Year = FrameOf(Report, I == 2 ? "TDRC" : "TYER");
    // Only the first four characters are compared, so a longer time text still passes.
    EXPECT_EQ(Year["text"].get<std::string>().substr(0, 4), "1988") << Year;
    // The MPEG header must start right where the 20 frames MakeMp3 appended begin, which is
    // directly after whatever tag the peer wrote.
    EXPECT_EQ(Report["audio"]["headerAt"], TTempFolder::Content(Report["file"]).size() - MpegFrames(20).size());
  }
  // The script wrote 2.3 text with encoding 1 and 2.4 text with encoding 3, which the report names
  // UTF-16 and UTF-8.
  EXPECT_EQ(FrameOf(Reports[1], "TIT2")["encoding"], "UTF-16");
  EXPECT_EQ(FrameOf(Reports[2], "TIT2")["encoding"], "UTF-8");
}
