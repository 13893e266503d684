#include "id3/PvId3FixEncoding.h"

#include "id3/PvId3Controller.h"
#include "platform/PvUtf8.h"

namespace {

// The bytes the frame holds for AText, shown as Latin-1 shows them.
std::u16string AsLatin1(const std::u16string& AText, TPvAnsiCodePage APage) {
  const std::string Bytes = APage == TPvAnsiCodePage::cpUTF_8 ? Utf16ToUtf8(AText) : EncodeCodePage(AText, APage);
  return DecodeCodePage(Bytes, TPvAnsiCodePage::cpISO_8859_1);
}

bool IsAscii(const std::u16string& AText) {
  for (char16_t C : AText)
    if (C >= 0x80) return false;
  return true;
}

// A frame's several texts (a description and a value) in one line.
constexpr char16_t CJoint[] = u" / ";

// The plan, and the frames it converts in plan order.
TPvFixEncodingPlan PlanFrames(TPvID3Controller& AController, std::vector<TPvID3Frame*>* AFrames) {
  TPvFixEncodingPlan Plan{AController.CodePage(), {}};
  if (!Plan.Page) return Plan;
  const TPvAnsiCodePage Page = Plan.Page->Page;
  const TPvID3Frames& List = AController.Frames();
  for (int I = 0; I < List.Count(); ++I) {
    TPvID3Frame* Frame = List.Frames(I);
    if (Frame->Encoding() != ienISO_8859_1) continue;
    const std::vector<std::u16string> Texts = Frame->EncodedTexts();
    bool Ascii = true;
    TPvFixEncodingFrame Fix{Frame->FrameName(), {}, {}};
    for (const std::u16string& Text : Texts) {
      Ascii = Ascii && IsAscii(Text);
      if (Text.empty()) continue;
      if (!Fix.After.empty()) {
        Fix.Before += CJoint;
        Fix.After += CJoint;
      }
      Fix.Before += AsLatin1(Text, Page);
      Fix.After += Text;
    }
    if (Ascii) continue;
    Plan.Frames.push_back(std::move(Fix));
    if (AFrames != nullptr) AFrames->push_back(Frame);
  }
  return Plan;
}

}  // namespace

TPvFixEncodingPlan PlanFixEncoding(TPvID3Controller& AController) { return PlanFrames(AController, nullptr); }

TPvFixEncodingPlan ApplyFixEncoding(TPvID3Controller& AController, const TPvBeforeFixCommit& ABeforeCommit) {
  std::vector<TPvID3Frame*> Frames;
  TPvFixEncodingPlan Result = PlanFrames(AController, &Frames);
  if (Frames.empty()) return Result;
  // Every frame keeps the encoding it has: left to choose, the commit would put text that the
  // page can hold back into ISO-8859-1.
  const TPvWriteEncodingScope Keep(AController, ifeDontCare);
  std::vector<std::string> Before;
  if (ABeforeCommit) Before = AController.FrameBytes();
  const TPvID3Encoding Unicode = AController.WriteVersion() == ive2_4 ? ienUTF_8 : ienUTF_16;
  for (TPvID3Frame* Frame : Frames) Frame->SetEncoding(Unicode);
  if (ABeforeCommit) {
    const std::vector<std::string> After = AController.FrameBytes();
    std::vector<TPvFrameBytesChange> Changes;
    for (TPvID3Frame* Frame : Frames) {
      const auto I = static_cast<size_t>(Frame->Index());
      Changes.push_back({Frame->FrameName(), Before.at(I), After.at(I)});
    }
    ABeforeCommit(Changes);
  }
  AController.Commit();
  return Result;
}
