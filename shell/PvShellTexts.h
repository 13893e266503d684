#pragma once
// The texts of the context-menu commands, shown to the user as they stand.
#include <string_view>

inline constexpr std::u16string_view SPvShellVerbKey = u"Parvolin";
inline constexpr std::u16string_view SPvShellMenuText = u"Переименовать в Parvolin...";
inline constexpr std::u16string_view SPvShellInfoCaption = u"Информация";
inline constexpr std::u16string_view SPvShellErrorCaption = u"Ошибка";
inline constexpr std::u16string_view SPvShellAdded =
    u"Пункт \"Переименовать в Parvolin...\" успешно добавлен";
inline constexpr std::u16string_view SPvShellRemoved =
    u"Пункт \"Переименовать в Parvolin...\" удален";
// Followed by a line with the system's reason.
inline constexpr std::u16string_view SPvShellAddFailed =
    u"Не удалось добавить пункт \"Переименовать в Parvolin...\".";
inline constexpr std::u16string_view SPvShellRemoveFailed =
    u"Не удалось удалить пункт \"Переименовать в Parvolin...\".";
