/*
 * Checks that PvRussianMessage and PvRussianReason turn English engine messages into Russian text
 * while keeping quoted paths and other values. Each case gives the full message and the reason
 * form, which differ in the first letter's case for some entries. Unknown English text gains an
 * error prefix only in the full message, and Russian text passes through unchanged.
 */
#include <gtest/gtest.h>

#include "app/PvMessages.h"

namespace {

TEST(PvRussianMessage, EngineMessagesAreShownInRussianWithTheirValuesKept) {
  const struct {
    const char* English;
    const char* Message;
    const char* Reason;
  } Cases[] = {
      {"Stream read error", "Файл кончается раньше, чем его тег", "файл кончается раньше, чем его тег"},
      {"Cannot open file \"/м/a.mp3\": Permission denied", "Не удалось открыть файл «/м/a.mp3»: нет доступа",
       "Не удалось открыть файл «/м/a.mp3»: нет доступа"},
      {"PvID3v21: Error in frame TIT2 (Title), Unknown encoding",
       "Ошибка во фрейме TIT2 (Title): неизвестная кодировка текста",
       "Ошибка во фрейме TIT2 (Title): неизвестная кодировка текста"},
      // A value that looks like a placeholder is never filled in again.
      {"Cannot delete file \"%2\": Some new reason", "Не удалось удалить файл «%2»: Some new reason",
       "Не удалось удалить файл «%2»: Some new reason"},
      {"Something new", "Ошибка: Something new", "Something new"},
      // A message holding ": " of its own after the component's name is translated whole.
      {"PvID3v21: Part of the tag could not be read frame by frame and would be lost: the file is left as it is",
       "Часть тега не удалось разобрать на фреймы, и она была бы потеряна: файл оставлен как есть",
       "часть тега не удалось разобрать на фреймы, и она была бы потеряна: файл оставлен как есть"},
      {"Файл не найден", "Файл не найден", "Файл не найден"},
  };
  for (const auto& C : Cases) {
    // Both functions get the same input, and each failure is tagged with the English text so the
    // failing case is visible.
    EXPECT_EQ(PvRussianMessage(QString::fromUtf8(C.English)), QString::fromUtf8(C.Message)) << C.English;
    EXPECT_EQ(PvRussianReason(QString::fromUtf8(C.English)), QString::fromUtf8(C.Reason)) << C.English;
  }
}

}  // namespace
