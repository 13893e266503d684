/*
 * Builds the reasons a rename row shows by joining fixed texts with row numbers, file names and
 * errno values. File names go through the lenient UTF-8 conversion.
 */
#include "naming/run/RenameTexts.h"

#include <cerrno>
#include <cstring>

#include "platform/PvUtf8.h"

std::u16string RenameDuplicateText(size_t ARow) {
  // A row number is ASCII digits only, so the strict conversion is enough.
  return u"Такое же имя получает файл в строке " + Utf8ToUtf16(std::to_string(ARow));
}

std::u16string RenameListedTwiceText(size_t ARow) {
  return u"Этот файл уже есть в списке, в строке " + Utf8ToUtf16(std::to_string(ARow));
}

std::u16string RenameNotAFolderText(const std::string& AName) {
  return u"Папку «" + Utf8ToUtf16Lenient(AName) + u"» создать нельзя: под этим именем уже есть файл";
}

std::u16string RenameTagErrorText(const std::string& AFileName, const std::u16string& AMessage) {
  return u"Не удалось прочитать тег файла «" + Utf8ToUtf16Lenient(AFileName) + u"»: " + AMessage;
}

std::u16string RenameLeftAtText(const std::string& APath) {
  return u"; файл остался под именем «" + Utf8ToUtf16Lenient(APath) + u"»";
}

// EEXIST and ENOTEMPTY share one text, as do EACCES and EPERM, and EINVAL and EILSEQ. ENOENT
// reuses the missing-file text, so a file that vanished at its move reads like a missing row. Any
// other code falls back to the system's strerror text.
std::u16string RenameFailureText(int AErrorCode) {
  switch (AErrorCode) {
    case EEXIST:
    case ENOTEMPTY:
      return u"Файл с таким именем уже существует";
    case EACCES:
    case EPERM:
      return u"Нет прав на изменение папки";
    case EROFS:
      return u"Папка доступна только для чтения";
    case ENAMETOOLONG:
      return u"Слишком длинное имя файла";
    case EINVAL:
    case EILSEQ:
      return u"Файловая система не допускает такое имя";
    case ENOENT:
      return SPvRenameMissing;
    default:
      return u"Не удалось переименовать файл: " + Utf8ToUtf16(std::strerror(AErrorCode));
  }
}
