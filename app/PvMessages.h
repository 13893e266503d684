#pragma once
// Engine and system messages put in Russian where the window shows them; the engine itself
// keeps its English texts (the command line prints them as they are).
#include <QString>

// A message on its own (an error box): a message the table knows comes back in Russian, its file
// names and values kept, with a capital first letter; any other English one comes back behind
// a Russian lead, so the user still sees what happened; a Russian one stays as it is.
QString PvRussianMessage(const QString& AEnglish);
// A message that follows a Russian text of the window's (after a colon): as PvRussianMessage,
// but as it stands, and an unknown message as it is.
QString PvRussianReason(const QString& AEnglish);
// "FILE: message" for an error box about one file of a batch: the engine's message is put in
// Russian before the name goes in front, since a Cyrillic name would make it pass for Russian.
QString PvFileFailure(const QString& AFile, const QString& AEnglish);
