#pragma once
// The path one file of a rename run is given: pure text work, nothing on disk is touched.
// Paths are byte strings as the file system holds them (UTF-8 for the names made here).
#include <string>

#include "naming/PvPattern.h"

// From the last dot of the file-name part, dot included, with only A-Z lowered; "" without a dot.
std::string RenameExtension(const std::string& AFileName);

// A tag value made safe to stand in a file name: "/" and the control characters U+0000-U+001F
// and U+007F become "_", every other character stays.
std::u16string SanitizeNameValue(const std::u16string& AValue);

struct TPvRenameTarget {
  std::string Path;       // empty when no usable name comes out
  std::u16string Reason;  // why not, then
};

// The source's folder as written in ASource, the expanded name, the lower-cased extension. The
// values are sanitised before expansion; a name still holding "/" or NUL (from the pattern or
// the space replacement) or an empty name gives a reason instead, and a whole name of "." or
// ".." has its dots turned to "_" so that it never names a folder.
TPvRenameTarget RenameTarget(const std::string& ASource, TPvPatternValues AValues,
                             const std::u16string& APattern, const TPvPatternOptions& AOptions);
