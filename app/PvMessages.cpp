#include "app/PvMessages.h"

#include <QRegularExpression>
#include <algorithm>
#include <array>
#include <vector>

namespace {

// English as the engine formats it ("%s", "%d", "%0:s" stand for values) and the Russian text,
// whose %1, %2, ... take the values in order. A value marked as a message (the system's reason,
// or the inner error of a frame) is put in Russian in turn.
struct TMessage {
  const char* English;
  const char* Russian;
  int MessageValue;  // 1-based; 0 for none
};

constexpr std::array<TMessage, 31> CMessages = {{
    {"Cannot open file \"%s\": %s", "Не удалось открыть файл «%1»: %2", 2},
    {"Cannot create file \"%s\": %s", "Не удалось создать файл «%1»: %2", 2},
    {"Cannot read file \"%s\": %s", "Не удалось прочитать файл «%1»: %2", 2},
    {"Cannot write file \"%s\": %s", "Не удалось записать файл «%1»: %2", 2},
    {"Cannot seek in file \"%s\": %s", "Не удалось прочитать файл «%1»: %2", 2},
    {"Cannot resize file \"%s\": %s", "Не удалось изменить размер файла «%1»: %2", 2},
    {"Cannot flush file \"%s\": %s", "Не удалось записать файл «%1»: %2", 2},
    {"Cannot replace file \"%s\": %s", "Не удалось заменить файл «%1»: %2", 2},
    {"Cannot delete file \"%s\": %s", "Не удалось удалить файл «%1»: %2", 2},
    {"Cannot rename \"%s\" to \"%s\": %s", "Не удалось переименовать «%1» в «%2»: %3", 3},
    {"Error in frame %0:s (%1:s), %2:s", "Ошибка во фрейме %1 (%2): %3", 3},
    {"Stream read error", "файл кончается раньше, чем его тег", 0},
    {"Stream write error", "не удалось записать данные", 0},
    {"Could not read data from stream", "не удалось прочитать данные тега", 0},
    {"Tag is too big", "тег слишком большой", 0},
    {"Version not supported", "версия тега не поддерживается", 0},
    {"Frame size is too big", "фрейм слишком большой", 0},
    {"Unknown encoding", "неизвестная кодировка текста", 0},
    {"Unexpected end of sequence", "текст UTF-8 обрывается посреди символа", 0},
    {"Controller is not active", "тег не прочитан", 0},
    {"Part of the tag could not be read frame by frame and would be lost: the file is left as it is",
     "часть тега не удалось разобрать на фреймы, и она была бы потеряна: файл оставлен как есть", 0},
    {"No such file or directory", "файл или папка не найдены", 0},
    {"Permission denied", "нет доступа", 0},
    {"Operation not permitted", "операция не разрешена", 0},
    {"Is a directory", "это папка, а не файл", 0},
    {"Read-only file system", "файловая система доступна только для чтения", 0},
    {"No space left on device", "на диске нет места", 0},
    {"File exists", "файл с таким именем уже существует", 0},
    {"Input/output error", "ошибка ввода-вывода", 0},
    {"File name too long", "слишком длинное имя файла", 0},
    // A component's name in front of its message: the message alone concerns the user.
    {"%0:s: %1:s", "%2", 2},
}};

struct TCompiled {
  QRegularExpression Pattern;
  const TMessage* Message;
};

const std::vector<TCompiled>& Compiled() {
  static const std::vector<TCompiled> Result = [] {
    static const QRegularExpression Placeholder(QStringLiteral("%(?:\\d:)?[sd]"));
    std::vector<TCompiled> List;
    for (const TMessage& M : CMessages) {
      const QStringList Pieces = QString::fromUtf8(M.English).split(Placeholder);
      QStringList Escaped;
      for (const QString& Piece : Pieces) Escaped << QRegularExpression::escape(Piece);
      // Shortest values first: a component's name ends at the first ": ", its message may hold more.
      List.push_back({QRegularExpression(QStringLiteral("^") + Escaped.join(QStringLiteral("(.*?)")) +
                                         QStringLiteral("$"),
                                         QRegularExpression::DotMatchesEverythingOption),
                      &M});
    }
    return List;
  }();
  return Result;
}

// Empty when the table does not know AEnglish.
QString Translate(const QString& AEnglish) {
  for (const TCompiled& C : Compiled()) {
    const QRegularExpressionMatch Match = C.Pattern.match(AEnglish);
    if (!Match.hasMatch()) continue;
    QString Result = QString::fromUtf8(C.Message->Russian);
    QStringList Values;
    for (int I = 1; I <= Match.lastCapturedIndex(); ++I) {
      QString Value = Match.captured(I);
      if (I == C.Message->MessageValue) {
        const QString Inner = Translate(Value);
        if (!Inner.isEmpty()) Value = Inner;
      }
      Values << Value;
    }
    // One pass, so a value holding "%2" is never filled in again.
    QString Filled;
    for (qsizetype I = 0; I < Result.size(); ++I) {
      if (Result[I] == u'%' && I + 1 < Result.size() && Result[I + 1].isDigit()) {
        const int Index = Result[I + 1].digitValue() - 1;
        Filled += Index < Values.size() ? Values[Index] : QString();
        ++I;
      } else {
        Filled += Result[I];
      }
    }
    return Filled;
  }
  return {};
}

}  // namespace

QString PvRussianMessage(const QString& AEnglish) {
  QString Russian = Translate(AEnglish);
  // The window's own messages are Russian already.
  const bool Cyrillic = std::any_of(AEnglish.begin(), AEnglish.end(),
                                    [](QChar C) { return C.script() == QChar::Script_Cyrillic; });
  if (Russian.isEmpty()) return Cyrillic ? AEnglish : QStringLiteral("Ошибка: ") + AEnglish;
  // A Russian message of the window's own that names its file in front keeps the name.
  if (Cyrillic && AEnglish.endsWith(Russian)) return AEnglish;
  Russian[0] = Russian[0].toUpper();
  return Russian;
}

QString PvRussianReason(const QString& AEnglish) {
  const QString Russian = Translate(AEnglish);
  return Russian.isEmpty() ? AEnglish : Russian;
}

QString PvFileFailure(const QString& AFile, const QString& AEnglish) {
  return AFile + QStringLiteral(": ") + PvRussianMessage(AEnglish);
}
