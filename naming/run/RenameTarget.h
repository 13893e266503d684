#pragma once
// The path one file of a rename run is given: pure text work, nothing on disk is touched (the
// folder's file-system rules come in as values). Paths are byte strings as the file system
// holds them (UTF-8 for the names made here).
#include <string>

#include "naming/pattern/PvPattern.h"
#include "naming/run/RenameStatus.h"
#include "platform/PvFolderProbe.h"

// From the last dot of the file-name part, dot included, with only A-Z lowered; "" without a dot.
std::string RenameExtension(const std::string& AFileName);

// A tag value made safe to stand in a file name: "/" and the control characters U+0000-U+001F
// and U+007F become "_", every other character stays.
std::u16string SanitizeNameValue(const std::u16string& AValue);

struct TPvRenameTarget {
  // rsPlanned with a path, or why there is none: rsEmptyName, rsNoTagValues, rsInvalidName.
  TPvRenameStatus Status = TPvRenameStatus::rsPlanned;
  std::string Path;
  std::u16string Reason;
  bool Shortened = false;  // the name was cut to the file system's limit
};

struct TPvRenameNameRules {
  TPvFileSystemRules FileSystem;
  // Characters and name ends as Windows file systems take them, on any file system.
  bool WindowsSafe = false;
};

// The source's folder as written in ASource, then the expanded path and the lower-cased
// extension. Values are sanitised before expansion, so each "/" left is the pattern's and makes
// a folder below the source's; a folder part that is empty, "." or ".." is rsInvalidName. Each
// part is then mended so the folder takes it: control characters become "_"; in Windows names
// (the family or AWindowsSafe) so do \ : * ? " < > |, and dots and spaces at a part's end go;
// leading dots become "_" (no hidden files); a part beyond the limit is cut at a character
// boundary (the file's name before its extension).
TPvRenameTarget RenameTarget(const std::string& ASource, TPvPatternValues AValues,
                             const std::u16string& APattern, const TPvPatternOptions& AOptions,
                             const TPvRenameNameRules& ARules = {});
