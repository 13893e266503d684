#pragma once
// The naming pipeline on fuzzed tag values: the expansion and the rename target must never
// crash, never leave the source's folder, and never give a name or folder part that is empty,
// holds NUL, is hidden (so never "." or "..") or runs beyond 255 bytes. Header-only so
// that the fuzzer and the regression test run the very same check.
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/FuzzShared.h"
#include "naming/pattern/PvPattern.h"
#include "naming/run/RenameTarget.h"

namespace pvfuzz {

struct TNamingInput {
  TPvPatternOptions Options;
  std::u16string Pattern;
  std::string Source;
  TPvPatternValues Values;
};

// An options byte (bit 0 space replacement, bits 1-2 case, bits 3-4 transliteration), then the
// pattern, the space replacement, the source path, artist, title, album, year, index, track,
// disc, album artist, genre and file name, each
// a 2-byte little-endian count of UTF-16 units and the units; missing fields stay empty.
// The source path takes the low byte of each unit, a zero byte (which no path holds) as "x".
inline TNamingInput ParseNamingInput(std::string_view AInput) {
  TNamingInput Result;
  size_t At = 0;
  auto Byte = [&]() -> uint8_t { return At < AInput.size() ? static_cast<uint8_t>(AInput[At++]) : 0; };
  auto Units = [&]() {
    std::u16string Text;
    const size_t Count = Byte() | static_cast<size_t>(Byte()) << 8;
    for (size_t I = 0; I < Count && At + 1 < AInput.size(); ++I) {
      const uint8_t Lo = Byte();
      Text += static_cast<char16_t>(Lo | Byte() << 8);
    }
    return Text;
  };
  const uint8_t Options = Byte();
  static constexpr TPvCaseMode CCases[] = {TPvCaseMode::cmKeep, TPvCaseMode::cmLower, TPvCaseMode::cmUpper,
                                           TPvCaseMode::cmWords};
  static constexpr TPvTranslitMode CTranslits[] = {TPvTranslitMode::tmDefault, TPvTranslitMode::tmTranslit,
                                                   TPvTranslitMode::tmDeTranslit, TPvTranslitMode::tmDefault};
  Result.Options.ReplaceSpaces = (Options & 1) != 0;
  Result.Options.CaseMode = CCases[(Options >> 1) & 3];
  Result.Options.TranslitMode = CTranslits[(Options >> 3) & 3];
  Result.Pattern = Units();
  Result.Options.SpaceReplacement = Units();
  for (char16_t C : Units()) Result.Source += C == 0 ? 'x' : static_cast<char>(C & 0xFF);
  for (std::u16string* Value :
       {&Result.Values.Artist, &Result.Values.Title, &Result.Values.Album, &Result.Values.Year, &Result.Values.Index,
        &Result.Values.Track, &Result.Values.Disc, &Result.Values.AlbumArtist, &Result.Values.Genre,
        &Result.Values.FileName})
    *Value = Units();
  return Result;
}

inline std::string CheckNaming(std::string_view AInput) {
  const TNamingInput In = ParseNamingInput(AInput);
  (void)ExpandPattern(In.Pattern, In.Values, In.Options);
  (void)PreviewFileName(In.Pattern, In.Options);
  const TPvRenameTarget Target = RenameTarget(In.Source, In.Values, In.Pattern, In.Options);
  if (Target.Path.empty()) return Target.Reason.empty() ? "no target and no reason" : "";
  const size_t Slash = In.Source.rfind('/');
  const std::string Folder = Slash == std::string::npos ? std::string() : In.Source.substr(0, Slash + 1);
  if (Target.Path.compare(0, Folder.size(), Folder) != 0) return "the target leaves the source's folder";
  const std::string Below = Target.Path.substr(Folder.size());
  for (size_t Start = 0;;) {
    const size_t Slash = Below.find('/', Start);
    const std::string Name = Below.substr(Start, Slash == std::string::npos ? std::string::npos : Slash - Start);
    if (Name.empty()) return "an empty name or folder part: " + Below;
    if (Name.find('\0') != std::string::npos) return "a name with NUL";
    if (Name.starts_with('.')) return "a hidden name or folder part: " + Below;
    if (Name.size() > 255) return "a name beyond 255 bytes";
    if (Slash == std::string::npos) break;
    Start = Slash + 1;
  }
  return {};
}

// --- Naming seeds ----------------------------------------------------------------------------
// In the layout ParseNamingInput reads.

inline std::string Units(const std::u16string& AText) {
  std::string Result;
  const auto Count = static_cast<uint16_t>(AText.size());
  Result += static_cast<char>(Count & 0xFF);
  Result += static_cast<char>(Count >> 8);
  for (char16_t C : AText) {
    Result += static_cast<char>(C & 0xFF);
    Result += static_cast<char>(C >> 8);
  }
  return Result;
}

inline void NamingSeed(TSeeds& ASeeds, const std::string& AName, uint8_t AOptions, const std::vector<std::u16string>& AFields) {
  std::string Bytes(1, static_cast<char>(AOptions));
  for (const std::u16string& F : AFields) Bytes += Units(F);
  ASeeds.emplace_back(AName, Bytes);
}

inline TSeeds NamingSeeds() {
  TSeeds S;
  // Fields: pattern, space replacement, source path, artist, title, album, year, index, track,
  // disc, album artist, genre, file name.
  NamingSeed(S, "usual", 0, {u"%artist% - %title%", u"_", u"/music/track01.MP3", u"Кино", u"Группа крови", u"", u"0", u"1"});
  NamingSeed(S, "all_vars", 0xFF, {u"%index%. %artist% - %title% (%album%) [%year%]", u"__", u"a/b.mp3", u"Ария", u"Штиль", u"Химера", u"2001", u"12"});
  NamingSeed(S, "nested", 0x12, {u"%artist%", u"-", u"x.mp3", u"%title%%title%", u"%album%%album%", u"%year%", u"%index%", u"7"});
  NamingSeed(S, "dots", 0x00, {u"%title%", u"", u"/m/.mp3", u"", u"..", u"", u"", u""});
  NamingSeed(S, "slash", 0x01, {u"%artist%/%title%", u"/", u"t.mp3", u"AC/DC", u"T.N.T.", u"", u"", u""});
  NamingSeed(S, "controls", 0x05, {u"%artist% %title%", u"\n", u"c.Mp3", std::u16string(u"a\0b", 3), u"\x01\x1F\x7F", u"", u"", u""});
  NamingSeed(S, "surrogates", 0x0A, {u"%artist%", u" ", u"s.mp3", std::u16string(1, char16_t(0xD800)) + u"x" + char16_t(0xDC00), u"", u"", u"", u""});
  // Each value pulls in the next variable many times over: gigabytes unless the name is bounded.
  auto Times = [](const std::u16string& AText, int ACount) {
    std::u16string Result;
    for (int I = 0; I < ACount; ++I) Result += AText;
    return Result;
  };
  NamingSeed(S, "multiplying", 0x00, {u"%artist%", u"_", u"m.mp3", Times(u"%title%", 60), Times(u"%album%", 60),
                                      Times(u"%year%", 60), Times(u"%index%", 60), std::u16string(60, u'9')});
  NamingSeed(S, "folders", 0x01, {u"{%album%/}%albumartist|artist%/{%disc%-}{%track%. }%title% {[%genre%]}", u"/",
                                  u"/m/x.mp3", u"..", u"T", u".", u"0", u"1", u"07", u"", u"AC/DC", u"(17)", u"x"});
  NamingSeed(S, "leaving", 0x00, {u"../{%artist%}/./%title%/", u"_", u"f.mp3", u"", u"T", u"", u"", u"", u"", u"", u"", u"", u""});
  NamingSeed(S, "braces", 0x06, {u"{{{%album%}}}{%title%{%year|track%}}}}{", u" ", u"b.mp3", u"A", u"T", u"", u"0", u"1", u"", u"", u"", u"", u"b"});
  NamingSeed(S, "long", 0x03, {u"%artist%%artist%", u"_", u"l.mp3", std::u16string(600, u'Ж'), u"", u"", u"", u""});
  return S;
}

}  // namespace pvfuzz
