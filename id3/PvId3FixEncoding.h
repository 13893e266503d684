#pragma once
// Rewriting a file's 8-bit text as Unicode: the ISO-8859-1 frames whose text is not plain
// ASCII become Unicode frames (UTF-16 in 2.2 and 2.3, UTF-8 in 2.4) holding the text read in
// the file's code page. Every other frame, the audio and the ID3v1 tag stay as they are.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/PvCodePageDetect.h"

class TPvID3Controller;

struct TPvFixEncodingFrame {
  std::string ID;         // as the frame is named in the tag
  std::u16string Before;  // the text as stored, read as Latin-1
  std::u16string After;   // the text read in the file's page
};

struct TPvFixEncodingPlan {
  // The page of the file's 8-bit text; nothing when it is plain ASCII.
  std::optional<TPvCodePageGuess> Page;
  std::vector<TPvFixEncodingFrame> Frames;
};

// AController is active on the file, its tag read in the page to convert from.
TPvFixEncodingPlan PlanFixEncoding(TPvID3Controller& AController);

// A frame a conversion changes: its bytes (header and body, as the commit writes them) before
// and after.
struct TPvFrameBytesChange {
  std::string ID;
  std::string Before;
  std::string After;
};
// Told the changes once they are known and before the commit; raising stops the commit.
using TPvBeforeFixCommit = std::function<void(const std::vector<TPvFrameBytesChange>&)>;

// Makes the frames PlanFixEncoding names Unicode and commits; nothing to convert writes
// nothing. The plan carried out.
TPvFixEncodingPlan ApplyFixEncoding(TPvID3Controller& AController, const TPvBeforeFixCommit& ABeforeCommit = {});
