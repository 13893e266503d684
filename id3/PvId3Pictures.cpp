/*
 * Keeps 21 picture objects and the tag's picture frames in step in both directions. Each object's
 * OnChange is wrapped so that a change reaches PictureChanged, which writes that object into the
 * frame of its type. Mirror fills or empties every object from the frames while FUpdating is set,
 * and FUpdating makes PictureChanged ignore the changes Mirror causes. Descriptions are read and
 * written directly on the frames.
 */
#include "id3/PvId3Pictures.h"

#include "id3/PvId3Controller.h"

std::string GraphicMIMEType(const TPvGraphic* AGraphic) {
  return AGraphic != nullptr ? AGraphic->MIMEType() : std::string();
}

// --- TPvID3Pictures --------------------------------------------------------------------------

TPvID3Pictures::TPvID3Pictures(TPvID3Controller* AController, const TPvID3PictureFactory& AFactory)
    : TPvID3Persistent(AController) {
  for (int I = 0; I < PvID3PictureTypeCount; ++I) {
    std::unique_ptr<TPvPicture> Picture = AFactory ? AFactory() : nullptr;
    if (!Picture) Picture = std::make_unique<TPvPicture>();
    const auto Type = static_cast<TPvID3PictureType>(I);
    // The object's own handler, if its maker set one, is still told.
    Picture->OnChange = [this, Type, Own = std::move(Picture->OnChange)](TPvPicture& AChanged) {
      if (Own) Own(AChanged);
      PictureChanged(Type);
    };
    FPictures[static_cast<size_t>(I)] = std::move(Picture);
  }
}

TPvID3Pictures::~TPvID3Pictures() {
  // The handlers capture this, so they are cleared before the owned objects are destroyed with the
  // array.
  for (auto& Picture : FPictures) Picture->OnChange = nullptr;
}

// at() raises std::out_of_range for an index past the 21 types.
TPvPicture& TPvID3Pictures::Picture(TPvID3PictureType AIndex) const { return *FPictures.at(AIndex); }

void TPvID3Pictures::SetPicture(TPvID3PictureType AIndex, const TPvPicture& AValue) { Picture(AIndex).Assign(&AValue); }

void TPvID3Pictures::Mirror(bool AActive) {
  struct TGuard {
    bool& Flag;
    explicit TGuard(bool& AFlag) : Flag(AFlag) { Flag = true; }
    ~TGuard() { Flag = false; }
  } Guard(FUpdating);
  for (int I = 0; I < PvID3PictureTypeCount; ++I) {
    const auto Type = static_cast<TPvID3PictureType>(I);
    const TPvID3PictureFrame* Frame = AActive ? FrameToRead<TPvID3PictureFrame>(Type) : nullptr;
    if (Frame != nullptr)
      Picture(Type).Assign(Frame);
    else
      Picture(Type).Clear();
  }
}

void TPvID3Pictures::PictureChanged(TPvID3PictureType AType) {
  // Changes that Mirror causes, and any made while the controller is inactive, never reach the
  // tag.
  if (FUpdating || !Active()) return;
  const TPvPicture& Source = Picture(AType);
  // An empty picture creates no frame.
  TPvID3PictureFrame* Frame =
      Source.Empty() ? FrameToRead<TPvID3PictureFrame>(AType) : FrameToWrite<TPvID3PictureFrame>(AType);
  if (Frame == nullptr) return;
  Frame->Assign(&Source);
  // The MIME type follows the graphic's class, so a PNG graphic gives 'image/png'; an empty
  // picture clears it.
  Frame->SetMIMEType(Source.Empty() ? std::string() : GraphicMIMEType(Source.Graphic()));
}

// --- TPvID3PicturesDesc ----------------------------------------------------------------------

std::u16string TPvID3PicturesDesc::Info(TPvID3PictureType AIndex) const {
  return ReadValue<TPvID3PictureFrame>(&TPvID3PictureFrame::Description, AIndex);
}

void TPvID3PicturesDesc::SetInfo(TPvID3PictureType AIndex, const std::u16string& AValue) {
  WriteValue<TPvID3PictureFrame>(&TPvID3PictureFrame::SetDescription, AValue, AIndex);
}

// --- TPvID3Images ----------------------------------------------------------------------------

TPvID3Images::TPvID3Images(TPvID3Controller* AController, const TPvID3PictureFactory& AFactory)
    : TPvID3Persistent(AController),
      FPictures(std::make_unique<TPvID3Pictures>(AController, AFactory)),
      FInfos(std::make_unique<TPvID3PicturesDesc>(AController)) {}

TPvID3Images::~TPvID3Images() = default;
