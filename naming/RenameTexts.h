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
