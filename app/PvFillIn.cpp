/*
 * Guesses an artist and title from a bare file name by cutting at dash-like separators.
 */
#include "app/PvFillIn.h"

namespace {

// Every code unit up to U+0020 counts as blank, control characters included.
QString Trim(const QString& AText) {
  qsizetype First = 0, Last = AText.size();
  while (First < Last && AText[First].unicode() <= 0x20) ++First;
  while (Last > First && AText[Last - 1].unicode() <= 0x20) --Last;
  return AText.mid(First, Last - First);
}

}  // namespace

TPvFillIn FillInFromFileName(const QString& AFileName) {
  TPvFillIn Result;
  QString Rest = AFileName;
  // A later separator overwrites the artist: "A - B – C" gives artist "B" and title "C".
  for (const QChar Separator : {QChar(u'-'), QChar(u'\u2013'), QChar(u'\u2014')}) {
    const qsizetype At = Rest.indexOf(Separator);
    if (At < 0) continue;
    Result.Artist = Trim(Rest.left(At));
    Rest = Rest.mid(At + 1);
  }
  Rest.remove(QStringLiteral(".mp3"), Qt::CaseSensitive);
  Result.Title = Trim(Rest);
  return Result;
}
