/*
 * Writes and deletes the verb's keys through TPvRegistry, rooted at PvClassesRoot of the given
 * hive. ClassKey and AppendBackslash make each key part end in exactly one backslash, so the parts
 * can be joined directly. For example, "*" with the verb "Parvolin" gives "*\Shell\Parvolin\" and
 * "*\Shell\Parvolin\Command\".
 */
#include "shell/PvShellCommand.h"

#include "platform/PvRegistry.h"

namespace {

void AppendBackslash(std::u16string& AKey) {
  if (!AKey.ends_with(u'\\')) AKey += u'\\';
}

std::u16string ClassKey(std::u16string AFileType) {
  // ".mp3" becomes "mp3_auto_file\"; a type without a leading dot, such as "*", only gets the
  // trailing backslash.
  if (AFileType.starts_with(u'.')) AFileType = AFileType.substr(1) + u"_auto_file";
  AppendBackslash(AFileType);
  return AFileType;
}

}  // namespace

void AddShellCommand(const std::filesystem::path& AHive, std::u16string AFileType,
                     std::u16string AVerbKeyName, const std::u16string& AMenuText,
                     const std::u16string& ACommandLine) {
  TPvRegistry Reg(AHive, PvClassesRoot);
  if (AVerbKeyName.empty()) AVerbKeyName = AMenuText;
  AFileType = ClassKey(std::move(AFileType));
  AppendBackslash(AVerbKeyName);
  const std::u16string VerbKey = AFileType + u"Shell\\" + AVerbKeyName;
  Reg.OpenKey(VerbKey, true);
  Reg.WriteDefaultString(AMenuText);
  Reg.CloseKey();
  Reg.OpenKey(VerbKey + u"Command\\", true);
  Reg.WriteDefaultString(ACommandLine);
  Reg.CloseKey();
}

void RemoveShellCommand(const std::filesystem::path& AHive, std::u16string AFileType,
                        const std::u16string& AVerbKeyName) {
  TPvRegistry Reg(AHive, PvClassesRoot);
  Reg.OpenKey(u"\\" + ClassKey(std::move(AFileType)) + u"shell\\", true);
  // An empty name would be the shell key itself, which is not ours to delete.
  if (!AVerbKeyName.empty()) Reg.DeleteKey(AVerbKeyName);
  Reg.CloseKey();
}

std::u16string ShellCommandLine(const std::u16string& AExeName) {
  // For example, /opt/p v/pv gives "/opt/p v/pv" "%1".
  return u"\"" + AExeName + u"\" \"%1\"";
}
