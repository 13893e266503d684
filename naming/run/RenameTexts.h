#pragma once
// Why a file of a rename run keeps its name: the texts the window's rows and the command line
// show.
#include <cstddef>
#include <string>

inline constexpr const char16_t* SPvRenameEmptyName = u"Шаблон даёт пустое имя файла";
inline constexpr const char16_t* SPvRenameSlashInReplacement =
    u"Замена пробелов не может содержать «/»: папки задаются только шаблоном";
inline constexpr const char16_t* SPvRenameBadFolderPart =
    u"Имя папки в шаблоне не может быть пустым, «.» или «..»";
inline constexpr const char16_t* SPvRenameNoTagValues =
    u"В теге нет ни одного значения из шаблона: имя не меняется";
inline constexpr const char16_t* SPvRenameMissing = u"Файл не найден";
inline constexpr const char16_t* SPvRenameExists = u"Файл или папка с таким именем уже существует";
inline constexpr const char16_t* SPvRenameTakenByStaying =
    u"Новое имя занято файлом списка, который сам не переименовывается";

// A later row of the run expands to the name that row ARow (1-based) is given.
std::u16string RenameDuplicateText(size_t ARow);
// The row's file stands already in row ARow (1-based) of the run.
std::u16string RenameListedTwiceText(size_t ARow);
// A folder of the target, AName below the row's folder, stands where something not a folder is.
std::u16string RenameNotAFolderText(const std::string& AName);
// The tag of the file AFileName (its name, no folder) could not be read; AMessage as the
// front end shows engine messages.
std::u16string RenameTagErrorText(const std::string& AFileName, const std::u16string& AMessage);
// Added to the reason of a file that a failed move left under a temporary name.
std::u16string RenameLeftAtText(const std::string& APath);
// The move failed with the errno value AErrorCode.
std::u16string RenameFailureText(int AErrorCode);

// Why undo leaves a file where the run put it.
inline constexpr const char16_t* SPvUndoMissing = u"Файла нет ни под новым, ни под прежним именем";
inline constexpr const char16_t* SPvUndoOldNameTaken = u"Прежнее имя уже занято другим файлом";
inline constexpr const char16_t* SPvUndoNoTagRestore = u"Изменения тегов этой командой вернуть нельзя";
inline constexpr const char16_t* SPvUndoTagFileGone = u"Файла больше нет";
inline constexpr const char16_t* SPvUndoTagsChangedSince = u"Теги файла изменены после этой команды: файл оставлен как есть";
inline constexpr const char16_t* SPvUndoTagsUnreadable = u"Запись журнала о тегах файла не читается";
