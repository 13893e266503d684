/*
 * Holds the window's messages and status texts as inline QString constants in one namespace, so
 * every file that includes the header shares a single instance of each. Texts with %1 and %2 are
 * templates whose numbered placeholders are filled in where they are shown. AudioMasks and
 * AudioFilter are the only derived values: at static initialisation they turn the platform's
 * semicolon-separated audio mask into the name filter of the open dialog.
 */
#pragma once
// Messages and status texts of the window (control captions stay with the controls).
#include <QString>

#include "platform/PvFileSystem.h"

namespace PvTexts {

// Passed to setApplicationName in PvMain.
inline const QString AppName = QStringLiteral("Parvolin");
inline const QString Caption = QStringLiteral("Parvolin 1.2");
inline const QString UnknownError = QStringLiteral("Неизвестная ошибка");
// A save that found the file written or replaced by another program since it was loaded.
inline const QString FileChanged = QStringLiteral("%1: файл изменён другой программой");

inline const QString FileListCaption = QStringLiteral("Список файлов (%1)");
inline const QString StatusInitial = QStringLiteral("Выберите файлы для переименовывания");
inline const QString StatusAdding = QStringLiteral("Добавление файлов в список...");
// %1 is the number of files added so far; the stopped variant below takes the same count.
inline const QString StatusAdded = QStringLiteral("Файлов добавлено: %1");
inline const QString StatusAddStopped = QStringLiteral("Остановлено. Файлов добавлено: %1");
// The audio files the open dialog offers first and the folder command lists.
inline const QString AudioMasks = QString::fromLatin1(PvAudioFileMask);
// AudioMasks is defined earlier in this header, so as an inline variable it is initialised before
// this one. QString(AudioMasks) makes a copy, so replace never changes the shared constant. For a
// mask such as "*.mp3;*.wma" the filter reads "Аудиофайлы (*.mp3 *.wma);;MP3 (*.mp3);;…", and the
// entries are separated by ";;".
inline const QString AudioFilter =
    QStringLiteral("Аудиофайлы (") + QString(AudioMasks).replace(u';', u' ') +
    QStringLiteral(");;MP3 (*.mp3);;WMA (*.wma);;WAV (*.wav);;OGG (*.ogg)");

// Tags, the rename run and the tag editor.
inline const QString UnknownArtist = QStringLiteral("<Unknown>");
inline const QString FileNotFound = QStringLiteral("Файл не найден");
// %1 is the quoted name of the file being renamed.
inline const QString StatusRenaming = QStringLiteral("Переименовывание \"%1\"...");
inline const QString StatusDone = QStringLiteral("Готово");
inline const QString StatusRenameStopped =
    QStringLiteral("Остановлено. Переименовано файлов: %1");
inline const QString StatusDoneWithFailures = QStringLiteral("Готово. Не удалось переименовать: %1");
// After a run that moved files.
inline const QString StatusUndoNote = QStringLiteral("%1. Отменить переименование — Ctrl+Z");
inline const QString UndoTitle = QStringLiteral("Отменить переименование");
// %1 is the folder and %2 the number of files, as the labels show; the two tag variants below take
// the same arguments.
inline const QString UndoConfirm =
    QStringLiteral("Вернуть прежние имена файлам последнего переименования?\nПапка: %1\nФайлов: %2");
// The same for a run of a batch tag command, by its kind (TPvRunKind after rkRename).
inline const QString UndoConfirmFixEncoding = QStringLiteral(
    "Вернуть прежние теги файлам последнего исправления кодировки?\nПапка: %1\nФайлов: %2");
inline const QString UndoConfirmFill =
    QStringLiteral("Вернуть прежние теги файлам последнего заполнения тегов из имён?\nПапка: %1\nФайлов: %2");
inline const QString UndoNothing = QStringLiteral("Отменять нечего: все переименования уже отменены");
// Short: the status line sets the window's width.
inline const QString StatusUndone = QStringLiteral("Отменено. Возвращено файлов: %1");
// %1 files returned out of %2.
inline const QString StatusUndoneWithFailures = QStringLiteral("Отменено. Возвращено файлов: %1 из %2");
// %1 and %2 are the cover's two dimensions.
inline const QString CoverSize = QStringLiteral("Обложка: %1 × %2");
inline const QString StatusFixingEncoding = QStringLiteral("Исправление кодировки: %1");
inline const QString StatusEncodingFixed = QStringLiteral("Кодировка исправлена в файлах: %1");
inline const QString StatusFillingTags = QStringLiteral("Заполнение тегов: %1");
inline const QString StatusTagsFilled = QStringLiteral("Теги заполнены: %1");
inline const QString StatusFillStopped = QStringLiteral("Остановлено. Теги заполнены: %1");
inline const QString StatusTagsSaved = QStringLiteral("Теги сохранены: %1");
inline const QString StatusNothingToSave = QStringLiteral("Нет изменений: %1");
// %1 rows to be renamed and %2 rows skipped.
inline const QString PlanSummary = QStringLiteral("Будет переименовано: %1, пропущено: %2");
// Begins with a comma, so it can be appended after PlanSummary.
inline const QString PlanUnread = QStringLiteral(", теги будут прочитаны при запуске: %1");
inline const QString TargetUnread = QStringLiteral("Теги будут прочитаны при запуске");
// %1 is the current name, shown when the pattern gives the same name.
inline const QString TargetUnchanged = QStringLiteral("%1 (имя не меняется)");
inline const QString FailuresHint =
    QStringLiteral("Причина показана во всплывающей подсказке строки с красным крестиком");

inline const QString ConfirmTitle = QStringLiteral("Подтверждение");
inline const QString ConfirmDelete = QStringLiteral("Вы действительно хотите удалить файл?\n\n%1");
// %1 is the count of files and %2 the list of their names.
inline const QString ConfirmDeleteMany =
    QStringLiteral("Вы действительно хотите удалить файлы (%1)?\n\n%2");
// %1 is the number of names left out of the list shown.
inline const QString ConfirmDeleteMore = QStringLiteral("…и ещё %1");
inline const QString OpenFailed =
    QStringLiteral("Не удалось открыть «%1»: в системе нет программы, которая бы это открыла");

inline const QString AboutTitle = QStringLiteral("О программе");
inline const QString AboutMaker = QStringLiteral(
    "Переименование MP3-файлов по тегам ID3v2.\n"
    "Домашняя страница: https://parvolin.example.org/\n"
    "Вопросы и пожелания: support@parvolin.example.org");
inline const QString HomePage = QStringLiteral("https://parvolin.example.org/");
inline const QString RingtonePage = QStringLiteral("https://parvolin.example.org/ringtones");

inline const QString InfoTitle = QStringLiteral("Информация");
inline const QString ExplorerEntryAdded =
    QStringLiteral("Пункт \"Переименовать в Parvolin...\" успешно добавлен");
inline const QString ExplorerEntryRemoved =
    QStringLiteral("Пункт \"Переименовать в Parvolin...\" удален");

// Desktop dialogs.
inline const QString OpenDialogTitle = QStringLiteral("Открыть");
inline const QString FolderDialogTitle = QStringLiteral("Обзор папок");
inline const QString PropertiesTitle = QStringLiteral("Свойства файла");
// %1 name, %2 folder, %3 size in bytes, %4 modification time.
inline const QString PropertiesText =
    QStringLiteral("Имя: %1\nПапка: %2\nРазмер: %3 байт\nИзменён: %4");
inline const QString PropertiesMissing = QStringLiteral("Файл не найден:\n%1");

}  // namespace PvTexts
