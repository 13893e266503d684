/*
 * Builds the tag component: the constructor hands each typed accessor this controller to work on,
 * subscribes to the controller's activation callback so picture objects can follow it, and sets
 * automatic encodings and the default options. The play counter is read from its frame and written
 * only while the tag is active.
 */
#include "id3/PvId3Tag.h"

#include "id3/PvId3StructuredFrames.h"

TPvID3v2::TPvID3v2(TPvComponent* AOwner, const TPvID3PictureFactory& APictureFactory)
    : TPvID3Controller(AOwner) {
  // The same this pointer is passed to UnregisterClient in the destructor, which ends the
  // subscription before the accessors are destroyed.
  RegisterClient(this, [this](TPvID3Controller*, bool AActive) { ActivateEvent(AActive); });
  FProcessPictures = true;
  FID3Text = std::make_unique<TPvID3Text>(this);
  FWeb = std::make_unique<TPvID3Web>(this);
  FUserDefinedText = std::make_unique<TPvID3UDText>(this);
  FUserDefinedWeb = std::make_unique<TPvID3UDUrl>(this);
  FInvolvedPeople = std::make_unique<TPvID3Ipl>(this);
  FImages = std::make_unique<TPvID3Images>(this, APictureFactory);
  FOwner = std::make_unique<TPvID3Owner>(this);
  FPopularimeter = std::make_unique<TPvID3Popularimeter>(this);
  SetWriteEncodingAs(ifeAuto);
  SetReadEncodingAs(ifeAuto);
  SetOptions({coAutoCorrect, coRemoveEmptyFrames});
}

TPvID3v2::~TPvID3v2() { UnregisterClient(this); }

void TPvID3v2::ActivateEvent(bool AActive) {
  if (FProcessPictures) FImages->Pictures().Mirror(AActive);
}

uint32_t TPvID3v2::PlayCounter() const {
  // Find takes a non-const controller, hence the const_cast; without a play counter frame the
  // count reads as 0.
  const TPvID3PlayCounterFrame* Frame = TPvID3PlayCounterFrame::Find(const_cast<TPvID3v2*>(this));
  return Frame != nullptr ? Frame->Counter() : 0;
}

void TPvID3v2::SetPlayCounter(uint32_t AValue) {
  if (Active()) TPvID3PlayCounterFrame::FindOrCreate(this)->SetCounter(AValue);
}
