#pragma once
// The tag side of a run: a batch command's tag write recorded in the journal before its
// commit, and undo putting the recorded frames back through the engine's normal commit.
#include <functional>
#include <memory>

#include "id3/PvId3FixEncoding.h"
#include "naming/run/RunUndo.h"

class TPvID3Controller;
class TPvID3v2;

// ApplyFixEncoding on AController's file, its changed frames recorded in AJournal (when there
// is one) before the commit. Raises what either raises; a failed record leaves the file as it was.
TPvFixEncodingPlan JournalledFixEncoding(TPvRunRecorder* AJournal, TPvID3Controller& AController);

// AChange made to the tag AController holds (active), then the frames a commit would write
// compared with those before: the ones that differ, added and removed ones too, are recorded in
// AJournal (when there is one) and the tag is committed. A change that leaves every frame as it
// was commits nothing and answers false. A failed record leaves the file as it was.
bool JournalledTagChange(TPvRunRecorder* AJournal, TPvID3Controller& AController,
                         const std::function<void()>& AChange);

// Restores a file's recorded frames when every one of them still holds the bytes the command
// wrote; a file changed since stays as it is. Other frames, the audio and the ID3v1 tag are
// left to the commit, which does not touch them.
class TPvId3TagRestorer : public TPvTagRestorer {
public:
  TPvId3TagRestorer();
  ~TPvId3TagRestorer() override;
  TPvUndoStatus Restore(const TPvJournalTags& AChange, bool ADryRun, std::u16string& AReason) override;

private:
  std::unique_ptr<TPvID3v2> FTag;
};
