/*
 * Turns one file's pattern and tag values into its new path as text alone. Values are sanitised,
 * the pattern is expanded and split at "/", and each folder part and the final stem are mended for
 * the file system's characters, name ends and length limit. The result is joined below the
 * source's own folder, with the source's lower-cased extension. A name that cannot be made comes
 * back as a status and a reason instead of a path. Lengths count UTF-16 units for the Windows
 * family and UTF-8 bytes for every other family.
 */
#include "naming/run/RenameTarget.h"

#include <string_view>
#include <vector>

#include "naming/run/RenameTexts.h"
#include "platform/PvUtf8.h"

namespace {

// The index just past the last "/", or 0 without one: "a/b.mp3" gives 2. It keeps the source's
// folder and stops dots in folder names from counting as an extension.
size_t FileNameStart(const std::string& APath) {
  const size_t Slash = APath.rfind('/');
  return Slash == std::string::npos ? 0 : Slash + 1;
}

// Searched with a UTF-16 character for the stem and folder parts, and with each byte of the
// extension widened.
constexpr std::u16string_view CWindowsRefused = u"\\:*?\"<>|";

// The same set that SanitizeNameValue replaces: U+0000-U+001F and U+007F.
bool IsControl(char16_t C) { return C < 0x20 || C == 0x7F; }

bool IsHighSurrogate(char16_t C) { return C >= 0xD800 && C <= 0xDBFF; }

// Windows drops dots and spaces at a name's end, so "Song. ." becomes "Song" and "..." becomes
// empty.
void TrimWindowsEnd(std::u16string& AText) {
  while (!AText.empty() && (AText.back() == u'.' || AText.back() == u' ')) AText.pop_back();
}

// The length of AText in the units of the file system's limit.
size_t NameUnits(const TPvFileSystemRules& ARules, std::u16string_view AText) {
  // "é" is 1 unit under Windows rules and 2 bytes elsewhere.
  return ARules.Family == TPvNameFamily::nfWindows ? AText.size() : Utf8Length(AText);
}

size_t ExtensionLength(const TPvFileSystemRules& ARules, const std::string& AExtension) {
  // The extension is held as UTF-8 bytes, so for Windows it is converted only to count its UTF-16
  // units.
  if (ARules.Family != TPvNameFamily::nfWindows) return AExtension.size();
  return Utf8ToUtf16Lenient(AExtension).size();
}

// The longest start of AStem that fits ABudget units, never splitting a surrogate pair.
std::u16string CutToUnits(const TPvFileSystemRules& ARules, const std::u16string& AStem, size_t ABudget) {
  // Steps over a whole surrogate pair when a low unit follows; a lone high surrogate at the end
  // steps as one. With UTF-8 counting and a budget of 3, "aé b" keeps "a" (1) and "é" (2), then
  // stops at the space (4 > 3), giving "aé".
  size_t Used = 0;
  size_t End = 0;
  while (End < AStem.size()) {
    const size_t Step = IsHighSurrogate(AStem[End]) && End + 1 < AStem.size() ? 2 : 1;
    const size_t Units = NameUnits(ARules, std::u16string_view(AStem).substr(End, Step));
    if (Used + Units > ABudget) break;
    Used += Units;
    End += Step;
  }
  return AStem.substr(0, End);
}

// A folder part is mended as a name is, but nothing can stand for it when it comes out empty,
// "." or "..": the target would leave the file's folder or name none.
bool UsableFolderPart(std::u16string_view APart) { return !APart.empty() && APart != u"." && APart != u".."; }

}  // namespace

// A dot before the file-name part lies in a folder: "dir.v2/track" gives "". A name starting with
// a dot, such as ".hidden", is all extension. Only ASCII letters are lowered, so UTF-8 bytes stay
// as they are: "Song.MP3" gives ".mp3".
std::string RenameExtension(const std::string& AFileName) {
  const size_t Dot = AFileName.rfind('.');
  if (Dot == std::string::npos || Dot < FileNameStart(AFileName)) return {};
  std::string Extension = AFileName.substr(Dot);
  for (char& C : Extension)
    if (C >= 'A' && C <= 'Z') C = static_cast<char>(C - 'A' + 'a');
  return Extension;
}

std::u16string SanitizeNameValue(const std::u16string& AValue) {
  std::u16string Result = AValue;
  for (char16_t& C : Result)
    if (C == u'/' || IsControl(C)) C = u'_';
  return Result;
}

TPvRenameTarget RenameTarget(const std::string& ASource, TPvPatternValues AValues,
                             const std::u16string& APattern, const TPvPatternOptions& AOptions,
                             const TPvRenameNameRules& ARules) {
  // FileName is sanitised too, so no value, whatever its source, can add a folder level.
  for (std::u16string* Value : {&AValues.Artist, &AValues.Title, &AValues.Album, &AValues.Year, &AValues.Index,
                                &AValues.Track, &AValues.Disc, &AValues.AlbumArtist, &AValues.Genre,
                                &AValues.FileName})
    *Value = SanitizeNameValue(*Value);
  // Checked on the sanitised values, before anything is expanded or mended.
  if (PatternTagValuesAllEmpty(APattern, AValues))
    return {TPvRenameStatus::rsNoTagValues, {}, SPvRenameNoTagValues};
  // Values come without "/" now: every one left is the pattern's, and makes a folder.
  const std::u16string Expanded = ExpandPatternText(APattern, AValues);
  // A replacement holding "/" matters only when the expansion has a space for it to replace.
  if (AOptions.ReplaceSpaces && AOptions.SpaceReplacement.find(u'/') != std::u16string::npos &&
      Expanded.find(u' ') != std::u16string::npos)
    return {TPvRenameStatus::rsInvalidName, {}, SPvRenameSlashInReplacement};
  const std::u16string Path = ApplyNameOptions(Expanded, AOptions);
  std::vector<std::u16string> Parts;
  // With npos, Slash - Start is still large enough for substr to take the rest. "A/B/C" gives A,
  // B, C. A leading "/" gives an empty first part (rsInvalidName). A trailing "/" gives an empty
  // stem (rsEmptyName).
  for (size_t Start = 0;;) {
    const size_t Slash = Path.find(u'/', Start);
    Parts.push_back(Path.substr(Start, Slash - Start));
    if (Slash == std::u16string::npos) break;
    Start = Slash + 1;
  }
  // The split always yields at least one part, so the last one, the file's own name, is always
  // there.
  std::u16string Stem = std::move(Parts.back());
  Parts.pop_back();

  const bool Windows = ARules.WindowsSafe || ARules.FileSystem.Family == TPvNameFamily::nfWindows;
  const auto MendCharacters = [&](std::u16string& AName) {
    for (char16_t& C : AName)
      if (IsControl(C) || (Windows && CWindowsRefused.find(C) != std::u16string_view::npos)) C = u'_';
  };
  // Runs only after the "." and ".." check, so "..x" becomes "__x" and no part is hidden.
  const auto HideNothing = [](std::u16string& AName) {
    for (size_t I = 0; I < AName.size() && AName[I] == u'.'; ++I) AName[I] = u'_';
  };
  TPvRenameTarget Result;
  const size_t Limit = ARules.FileSystem.NameMax;
  std::string Folders;
  for (std::u16string& Part : Parts) {
    // Checked again after mending at 192, because trimming or cutting can empty a part: under
    // Windows rules, " ." trims to "".
    if (!UsableFolderPart(Part)) return {TPvRenameStatus::rsInvalidName, {}, SPvRenameBadFolderPart};
    MendCharacters(Part);
    if (Windows) TrimWindowsEnd(Part);
    if (NameUnits(ARules.FileSystem, Part) > Limit) {
      Part = CutToUnits(ARules.FileSystem, Part, Limit);
      if (Windows) TrimWindowsEnd(Part);
      Result.Shortened = true;
    }
    if (!UsableFolderPart(Part)) return {TPvRenameStatus::rsInvalidName, {}, SPvRenameBadFolderPart};
    HideNothing(Part);
    // Each folder part ends with "/" here, so the stem follows directly.
    Folders += Utf16ToUtf8(Part) + '/';
  }

  // The extension always comes from the source's name, never from the pattern.
  std::string Extension = RenameExtension(ASource);
  MendCharacters(Stem);
  // Compared as unsigned so that UTF-8 bytes of 0x80 and above are not taken for control
  // characters.
  for (char& C : Extension)
    if (IsControl(static_cast<unsigned char>(C))) C = '_';
  if (Windows) {
    for (char& C : Extension)
      if (CWindowsRefused.find(static_cast<char16_t>(C)) != std::u16string_view::npos) C = '_';
    // An extension of dots alone is no extension there: the name's end is the stem's.
    if (Extension.find_first_not_of(". ") == std::string::npos) Extension.clear();
    if (Extension.empty()) TrimWindowsEnd(Stem);
  }
  HideNothing(Stem);

  const size_t ExtensionUnits = ExtensionLength(ARules.FileSystem, Extension);
  // Example: with a limit of 255 and ".mp3" (4 units), a 300-character ASCII stem is cut to 251.
  // An extension that fills the limit leaves a budget of 0, an empty stem and rsEmptyName.
  if (NameUnits(ARules.FileSystem, Stem) + ExtensionUnits > Limit) {
    Stem = CutToUnits(ARules.FileSystem, Stem, Limit > ExtensionUnits ? Limit - ExtensionUnits : 0);
    if (Windows && Extension.empty()) TrimWindowsEnd(Stem);
    Result.Shortened = true;
  }
  // Catches a pattern that expands to nothing and a stem emptied by trimming or cutting.
  if (Stem.empty()) return {TPvRenameStatus::rsEmptyName, {}, SPvRenameEmptyName};
  // The source's folder stays exactly as written in ASource, relative or absolute.
  Result.Path = ASource.substr(0, FileNameStart(ASource)) + Folders + Utf16ToUtf8(Stem) + Extension;
  return Result;
}
