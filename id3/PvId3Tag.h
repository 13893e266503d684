#pragma once
// TPvID3v2: the tag component. A controller plus the accessors that present the frames of
// the tag in memory as typed properties; the application sets FileName and Active, reads and
// writes the accessors and calls Commit.
#include <cstdint>
#include <memory>

#include "id3/PvId3Accessors.h"
#include "id3/PvId3AccessorsUser.h"
#include "id3/PvId3Controller.h"
#include "id3/PvId3Pictures.h"

class TPvID3v2 : public TPvID3Controller {
public:
  // An empty picture factory gives the engine's plain picture objects.
  explicit TPvID3v2(TPvComponent* AOwner, const TPvID3PictureFactory& APictureFactory = {});
  ~TPvID3v2() override;

  TPvID3Text& Texts() const { return *FID3Text; }
  TPvID3Web& Web() const { return *FWeb; }
  TPvID3UDText& UserDefinedText() const { return *FUserDefinedText; }
  TPvID3UDUrl& UserDefinedWeb() const { return *FUserDefinedWeb; }
  TPvID3Ipl& InvolvedPeople() const { return *FInvolvedPeople; }
  TPvID3Images& Images() const { return *FImages; }
  // The ownership accessor; the owning component is TPvComponent::Owner().
  TPvID3Owner& Owner() const { return *FOwner; }
  TPvID3Popularimeter& Popularimeter() const { return *FPopularimeter; }

  // Whether the picture objects follow activation.
  bool ProcessPictures() const { return FProcessPictures; }
  void SetProcessPictures(bool AValue) { FProcessPictures = AValue; }

  // The play counter frame's count (0 without one).
  uint32_t PlayCounter() const;
  void SetPlayCounter(uint32_t AValue);

private:
  void ActivateEvent(bool AActive);

  std::unique_ptr<TPvID3Text> FID3Text;
  std::unique_ptr<TPvID3Web> FWeb;
  std::unique_ptr<TPvID3UDText> FUserDefinedText;
  std::unique_ptr<TPvID3UDUrl> FUserDefinedWeb;
  std::unique_ptr<TPvID3Ipl> FInvolvedPeople;
  std::unique_ptr<TPvID3Images> FImages;
  std::unique_ptr<TPvID3Owner> FOwner;
  std::unique_ptr<TPvID3Popularimeter> FPopularimeter;
  bool FProcessPictures = true;
};
