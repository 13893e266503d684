#pragma once
// Why a file of a rename run kept its name: the texts the window's row tooltip and the command
// line show.
#include <cstddef>
#include <string>

inline constexpr const char16_t* SPvRenameEmptyName = u"Шаблон даёт пустое имя файла";
inline constexpr const char16_t* SPvRenameSlashInName =
    u"Имя файла не может содержать «/»: проверьте шаблон и замену пробелов";

// A later row of the run expands to the name that row ARow (1-based) is given.
std::u16string RenameDuplicateText(size_t ARow);
// The move failed with the errno value AErrorCode.
std::u16string RenameFailureText(int AErrorCode);

// Why undo leaves a file where the run put it.
inline constexpr const char16_t* SPvUndoMissing = u"Файла нет ни под новым, ни под прежним именем";
inline constexpr const char16_t* SPvUndoOldNameTaken = u"Прежнее имя уже занято другим файлом";
inline constexpr const char16_t* SPvUndoNoTagRestore = u"Изменения тегов этой командой вернуть нельзя";
inline constexpr const char16_t* SPvUndoTagFileGone = u"Файла больше нет";
inline constexpr const char16_t* SPvUndoTagsChangedSince = u"Теги файла изменены после этой команды: файл оставлен как есть";
inline constexpr const char16_t* SPvUndoTagsUnreadable = u"Запись журнала о тегах файла не читается";
