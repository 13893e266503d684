#pragma once
// Artist and title guessed from a file name, as the tag editor's fill-in takes them.
#include <QString>
#include <optional>

struct TPvFillIn {
  std::optional<QString> Artist;  // none when the name holds no separator
  QString Title;
};

// AFileName is the name alone (no folder). At each of "-", "–", "—" in turn, the part before
// its first occurrence becomes the artist and the rest goes on; then every ".mp3" (that exact
// spelling) is removed and what is left is the title. Parts are trimmed of characters up to
// U+0020.
TPvFillIn FillInFromFileName(const QString& AFileName);
