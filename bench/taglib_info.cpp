// The peer reader for cli_vs_taglib.sh: for each file named, what `parvolin-cli info --json`
// reports (every frame's identifier and text, the audio properties, the ID3v1 tag), one JSON
// object a line, read through TagLib.
#include <taglib/id3v1tag.h>
#include <taglib/id3v2frame.h>
#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>

#include <cstdio>
#include <iostream>
#include <string>

namespace {

// 8-bit texts through Windows-1251 as parvolin-cli reads them; only its letters, which is
// all the benchmark's files hold.
class TCp1251Handler : public TagLib::ID3v2::Latin1StringHandler {
public:
  // Each byte maps on its own to one UTF-16 unit, so the text has exactly as many characters as
  // AData has bytes; reserving that size avoids regrowth.
  TagLib::String parse(const TagLib::ByteVector& AData) const override {
    std::wstring Text;
    Text.reserve(AData.size());
    for (char C : AData) {
      const auto B = static_cast<unsigned char>(C);
      // 0xC0..0xFF fall on U+0410..U+044F in order, e.g. 0xC1 becomes U+0411; 0xA8 and 0xB8 are
      // the two letters outside that run; every other byte keeps its own value, so ASCII passes
      // through.
      Text += B >= 0xC0 ? wchar_t(0x0410 + B - 0xC0) : B == 0xA8 ? L'\u0401' : B == 0xB8 ? L'\u0451' : wchar_t(B);
    }
    return TagLib::String(Text);
  }
};

std::string Quoted(const TagLib::String& AText) {
  // Quoting works on the UTF-8 bytes: every byte of a multibyte sequence is at or above 0x80 and
  // so passes through unchanged.
  const std::string Utf8 = AText.to8Bit(true);
  std::string Out = "\"";
  for (char C : Utf8) {
    if (C == '"' || C == '\\') {
      Out += '\\';
      Out += C;
    } else if (static_cast<unsigned char>(C) < 0x20) {
      char Escape[8];
      std::snprintf(Escape, sizeof Escape, "\\u%04x", C);
      Out += Escape;
    } else {
      Out += C;
    }
  }
  return Out + '"';
}

void Report(const char* AFileName, std::ostream& AOut) {
  TagLib::MPEG::File File(AFileName, true, TagLib::AudioProperties::Average);
  AOut << "{\"file\":" << Quoted(AFileName);
  // A file TagLib cannot open or parse gets only its name and an error key.
  if (!File.isValid()) {
    AOut << ",\"error\":\"unreadable\"}\n";
    return;
  }
  // The frames array is always written, empty when the file has no ID3v2 tag.
  AOut << ",\"frames\":[";
  if (TagLib::ID3v2::Tag* Tag = File.ID3v2Tag()) {
    bool First = true;
    for (const TagLib::ID3v2::Frame* Frame : Tag->frameList()) {
      // The identifier is built from data and size because the ByteVector holds no terminator.
      AOut << (First ? "" : ",") << "{\"id\":\"" << std::string(Frame->frameID().data(), Frame->frameID().size()) << "\",\"text\":"
           << Quoted(Frame->toString()) << '}';
      First = false;
    }
  }
  AOut << ']';
  // The audio and id3v1 objects are left out, not written as null, when TagLib has nothing for
  // them.
  if (const TagLib::MPEG::Properties* P = File.audioProperties())
    AOut << ",\"audio\":{\"version\":" << P->version() << ",\"layer\":" << P->layer()
         << ",\"bitrate\":" << P->bitrate() << ",\"samplingRate\":" << P->sampleRate()
         << ",\"channelMode\":" << P->channelMode() << ",\"lengthSec\":" << P->lengthInSeconds() << '}';
  if (TagLib::ID3v1::Tag* V1 = File.ID3v1Tag())
    AOut << ",\"id3v1\":{\"songName\":" << Quoted(V1->title()) << ",\"artist\":" << Quoted(V1->artist())
         << ",\"album\":" << Quoted(V1->album()) << ",\"year\":" << V1->year()
         << ",\"comment\":" << Quoted(V1->comment()) << ",\"track\":" << V1->track()
         << ",\"genre\":" << V1->genreNumber() << '}';
  AOut << "}\n";
}

}  // namespace

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  // Static, so the handler outlives every read that goes through it; it is set before the first
  // file is opened.
  static const TCp1251Handler Cp1251;
  TagLib::ID3v2::Tag::setLatin1StringHandler(&Cp1251);
  for (int I = 1; I < argc; ++I) Report(argv[I], std::cout);
  std::cout.flush();
  return 0;
}
