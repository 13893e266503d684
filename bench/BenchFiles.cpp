/*
 * Builds the benchmark's MP3 files byte by byte. TTagBuilder collects ID3v2 frames in the kind's
 * major version and unsynchronisation mode. BenchFileBytes adds ten fixed text, comment and user
 * frames, then one cover or lyrics frame sized so the tag reaches the requested area, and appends
 * MPEG frames and an ID3v1 tag from the test fixture. WriteBenchFiles writes a numbered run of
 * such files, cycling through the kinds. TBenchFolder makes the temporary folder they go into and
 * removes it with its contents on destruction.
 */
#include "bench/BenchFiles.h"

#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <stdexcept>

#include "tests/support/Mp3Fixture.h"

namespace pvbench {

namespace {

using pvmp3::TBytes;

constexpr int CAudioFrames = 24;  // about 10 KB: more than the one block of audio the reader looks at
constexpr size_t CLyricsMax = 3200;  // a song's lyrics in UTF-16; a larger tag without a cover is padding

// Cyrillic to Windows-1251, enough for the texts below.
TBytes Cp1251(std::u16string_view AText) {
  TBytes Result;
  for (char16_t C : AText) {
    // А..я are contiguous in both UTF-16 (U+0410..U+044F) and Windows-1251 (0xC0..0xFF), so the
    // offset maps them directly: "Б" (U+0411) becomes 0xC1. Ё and ё lie outside that range and are
    // mapped one by one. Every other non-ASCII character becomes "?".
    if (C >= u'А' && C <= u'я')
      Result.push_back(static_cast<char>(0xC0 + (C - u'А')));
    else if (C == u'Ё' || C == u'ё')
      Result.push_back(static_cast<char>(C == u'Ё' ? 0xA8 : 0xB8));
    else
      Result.push_back(static_cast<char>(C < 0x80 ? C : '?'));
  }
  return Result;
}

std::u16string Number(uint32_t AValue) {
  const std::string Digits = std::to_string(AValue);
  return std::u16string(Digits.begin(), Digits.end());
}

// Bytes from a xorshift pattern, so that a cover is as incompressible as a real one.
TBytes NoiseBytes(size_t ACount, uint32_t ASeed) {
  TBytes Result(ACount, '\0');
  // A 32-bit xorshift (shifts 13, 17, 5), and each byte is the state's top eight bits. The +7
  // keeps seed 0 from starting at the all-zero state, which xorshift never leaves.
  uint32_t State = ASeed * 2246822519u + 7;
  for (char& B : Result) {
    State ^= State << 13;
    State ^= State >> 17;
    State ^= State << 5;
    B = static_cast<char>(State >> 24);
  }
  return Result;
}

TBytes Utf16(std::u16string_view AText) {
  // Little-endian with the FF FE byte order mark: "A" gives FF FE 41 00.
  TBytes Result("\xFF\xFE", 2);
  for (char16_t C : AText) {
    Result.push_back(static_cast<char>(C & 0xFF));
    Result.push_back(static_cast<char>(C >> 8));
  }
  return Result;
}

class TTagBuilder {
public:
  explicit TTagBuilder(const TBenchKind& AKind) : FKind(AKind) {}

  void Add(const TBytes& AID, const TBytes& ABody) {
    // In 2.4 an unsynchronised tag has each frame unsynchronised alone; otherwise the frames are
    // stored plain here, and Tag handles 2.3.
    FFrames += FKind.Major == 4 && FKind.Unsync ? pvmp3::UnsyncFrame24(AID, ABody)
                                                : pvmp3::Id3Frame(FKind.Major, AID, ABody);
  }
  void AddText(const TBytes& AID, std::u16string_view AText, bool AUtf16) {
    Add(AID, AUtf16 ? pvmp3::TextBody(Utf16(AText), 1) : pvmp3::TextBody(Cp1251(AText)));
  }
  size_t Size() const { return FFrames.size(); }

  TBytes Tag(size_t APadding) const {
    // 2.3 unsynchronises the whole tag; in 2.4 the frames did it one by one.
    const bool Whole = FKind.Unsync && FKind.Major == 3;
    const TBytes Body = Whole ? pvmp3::Unsynchronise(FFrames) : FFrames;
    return pvmp3::Id3Tag(FKind.Major, Body, FKind.Unsync ? 0x80 : 0, static_cast<uint32_t>(APadding));
  }

private:
  TBenchKind FKind;
  TBytes FFrames;
};

TBytes CoverBody(size_t ASize, uint32_t ASeed) {
  // The APIC body: text encoding 0, MIME type and its NUL, picture type 3, and an empty
  // description's NUL, 14 bytes in all. The JFIF header follows, then noise up to ASize. At ASize
  // 34 or less no noise is added.
  const TBytes Head = TBytes("\0image/jpeg\0\x03\0", 14);
  TBytes Jpeg("\xFF\xD8\xFF\xE0\x00\x10JFIF\x00\x01\x01\x00\x00\x01\x00\x01\x00\x00", 20);
  if (ASize > Head.size() + Jpeg.size()) Jpeg += NoiseBytes(ASize - Head.size() - Jpeg.size(), ASeed);
  return Head + Jpeg;
}

TBytes LyricsBody(size_t ASize) {
  // The USLT body head: encoding 1 (UTF-16), language, and an empty descriptor as a BOM plus a
  // two-byte terminator, 8 bytes in all.
  const TBytes Head = TBytes("\x01rus", 4) + Utf16(u"") + TBytes(2, '\0');
  std::u16string Text;
  const std::u16string Line = u"Теплое место, но улицы ждут отпечатков наших ног.\n";
  // The extra 2 is the text's own BOM. For ASize 3200 this gives (3200 − 8 − 2) / 2 = 1595
  // characters, and the body is 8 + 2 + 3190 = 3200 bytes.
  const size_t Chars = ASize > Head.size() + 2 ? (ASize - Head.size() - 2) / 2 : 0;
  while (Text.size() < Chars) Text += Line;
  Text.resize(Chars);
  return Head + Utf16(Text);
}

}  // namespace

std::string TBenchKind::Name() const {
  // {8, true, false, 3} gives "8KB/cover/plain/v2.3".
  return std::to_string(TagKB) + "KB" + (Cover ? "/cover" : "/text") + (Unsync ? "/unsync" : "/plain") +
         "/v2." + std::to_string(Major);
}

std::vector<TBenchKind> BenchMatrix() {
  std::vector<TBenchKind> Result;
  // 3 sizes × cover × unsynchronisation gives 12 kinds; MixedKinds doubles them to 24.
  for (int KB : {1, 8, 64})
    for (bool Cover : {false, true})
      for (bool Unsync : {false, true}) Result.push_back({KB, Cover, Unsync, 3});
  return Result;
}

std::vector<TBenchKind> MixedKinds() {
  std::vector<TBenchKind> Result = BenchMatrix();
  for (TBenchKind Kind : BenchMatrix()) {
    Kind.Major = 4;
    Result.push_back(Kind);
  }
  return Result;
}

std::string BenchFileBytes(const TBenchKind& AKind, uint32_t ASeed) {
  TTagBuilder B(AKind);
  B.AddText("TIT2", u"Группа крови " + Number(ASeed), true);
  B.AddText("TPE1", u"Кино", false);
  B.AddText("TALB", u"Группа крови", false);
  B.AddText(AKind.Major == 4 ? "TDRC" : "TYER", u"1988", false);
  B.AddText("TRCK", Number(ASeed % 11 + 1) + u"/11", false);
  B.AddText("TCON", AKind.Major == 4 ? u"17" : u"(17)", false);
  B.AddText("TPE2", u"Виктор Цой", true);
  B.AddText("TCOM", u"V. Tsoi", false);
  B.Add("COMM", TBytes("\0rus", 4) + '\0' + Cp1251(u"Студия Алексея Вишни"));
  B.Add("TXXX", TBytes("\0", 1) + "CATALOGNUMBER" + '\0' + "MEL-" + std::to_string(ASeed));

  const size_t Area = static_cast<size_t>(AKind.TagKB) * 1024;
  const size_t Padding = Area / 16;
  const size_t Used = 10 + B.Size() + Padding + 10;  // header, frames, padding, the filler's header
  // For 8 KB: Area 8192, Padding 512, Used 20 + frames + 512, and the filler takes the rest. If
  // that rest would be 64 bytes or less, the filler is 64 and the tag grows past its area.
  const size_t Filler = Area > Used + 64 ? Area - Used : 64;
  size_t Rest = Padding;
  if (AKind.Cover) {
    B.Add("APIC", CoverBody(Filler, ASeed));
  } else {
    B.Add("USLT", LyricsBody(std::min(Filler, CLyricsMax)));
    // Lyrics are capped at CLyricsMax; what the filler would have held beyond that becomes
    // padding, so the tag still fills its area.
    Rest += Filler - std::min(Filler, CLyricsMax);
  }
  return B.Tag(Rest) + pvmp3::MpegFrames(CAudioFrames, ASeed) +
         pvmp3::Id3v1Tag("Title " + std::to_string(ASeed));
}

std::vector<std::string> WriteBenchFiles(const std::string& AFolder, int ACount,
                                         const std::vector<TBenchKind>& AKinds) {
  std::vector<std::string> Paths;
  Paths.reserve(static_cast<size_t>(ACount));
  for (int I = 0; I < ACount; ++I) {
    char Name[32];
    std::snprintf(Name, sizeof Name, "%05d.mp3", I);
    Paths.push_back(AFolder + "/" + Name);
    const TBenchKind& Kind = AKinds[static_cast<size_t>(I) % AKinds.size()];
    pvmp3::WriteFile(Paths.back(), BenchFileBytes(Kind, static_cast<uint32_t>(I + 1)));
  }
  return Paths;
}

TBenchFolder::TBenchFolder() {
  char Template[] = "/tmp/pv_bench_XXXXXX";
  // mkdtemp replaces the XXXXXX in Template in place, so the buffer must stay writable.
  if (::mkdtemp(Template) == nullptr) throw std::runtime_error("no temp folder");
  FPath = Template;
}

TBenchFolder::~TBenchFolder() {
  std::error_code Ec;
  // The error_code overload keeps the destructor from throwing when removal fails.
  std::filesystem::remove_all(FPath, Ec);
}

}  // namespace pvbench
