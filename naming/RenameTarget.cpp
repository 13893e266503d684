/*
 * Builds a rename target as pure string work: the source's folder prefix, then the name expanded
 * from sanitised values, then the source's lower-cased extension. When no usable name comes out,
 * it gives an empty path and a reason instead.
 */
#include "naming/RenameTarget.h"

#include "naming/RenameTexts.h"
#include "platform/PvUtf8.h"

namespace {

size_t FileNameStart(const std::string& APath) {
  const size_t Slash = APath.rfind('/');
  return Slash == std::string::npos ? 0 : Slash + 1;
}

}  // namespace

std::string RenameExtension(const std::string& AFileName) {
  const size_t Dot = AFileName.rfind('.');
  // A dot before the last slash belongs to a folder: in "my.dir/song" the dot at 2 lies before the
  // name start at 7, so there is no extension, while "a/Song.MP3" gives ".mp3".
  if (Dot == std::string::npos || Dot < FileNameStart(AFileName)) return {};
  std::string Extension = AFileName.substr(Dot);
  for (char& C : Extension)
    if (C >= 'A' && C <= 'Z') C = static_cast<char>(C - 'A' + 'a');
  return Extension;
}

std::u16string SanitizeNameValue(const std::u16string& AValue) {
  std::u16string Result = AValue;
  for (char16_t& C : Result)
    if (C == u'/' || C < 0x20 || C == 0x7F) C = u'_';
  return Result;
}

TPvRenameTarget RenameTarget(const std::string& ASource, TPvPatternValues AValues,
                             const std::u16string& APattern, const TPvPatternOptions& AOptions) {
  for (std::u16string* Value :
       {&AValues.Artist, &AValues.Title, &AValues.Album, &AValues.Year, &AValues.Index})
    *Value = SanitizeNameValue(*Value);
  std::string Name = Utf16ToUtf8(ExpandPattern(APattern, AValues, AOptions)) +
                     RenameExtension(ASource);
  if (Name.empty()) return {{}, SPvRenameEmptyName};
  if (Name.find_first_of(std::string("/\0", 2)) != std::string::npos)
    return {{}, SPvRenameSlashInName};
  // Only a name made wholly of dots is changed: "." becomes "_" and ".." becomes "__".
  if (Name == "." || Name == "..") Name.assign(Name.size(), '_');
  return {ASource.substr(0, FileNameStart(ASource)) + Name, {}};
}
