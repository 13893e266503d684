/*
 * Declares three small frame classes that the controller can look up, create and limit. Each class
 * has a static ClassInfo that FrameClass answers, static Find, FindOrCreate and CanAddFrame over a
 * controller, and setters that go through PvSetFrameField. The TPvID3Frame overrides make each
 * frame copyable, comparable by identity, clearable and visitable field by field.
 */
#pragma once
// Small structured frames: the play counter (PCNT), the popularimeter (POPM) and the
// ownership (OWNE).
#include <cstdint>
#include <string>
#include <string_view>

#include "id3/PvId3BinaryFrames.h"
#include "platform/PvDate.h"

class TPvID3PlayCounterFrame : public TPvID3Frame {
public:
  using TPvID3Frame::TPvID3Frame;
  static const TPvID3FrameClassInfo ClassInfo;
  TPvID3FrameClass FrameClass() const override { return &ClassInfo; }

  static TPvID3PlayCounterFrame* Find(TPvID3Controller* AController);
  static TPvID3PlayCounterFrame* FindOrCreate(TPvID3Controller* AController);
  // One frame per ID.
  static bool CanAddFrame(TPvID3Controller* AController, TPvID3FrameID AFrameID);

  uint32_t Counter() const { return FCounter; }
  // Setters use PvSetFrameField rather than assigning directly, so every field change on a frame
  // goes one way.
  void SetCounter(uint32_t AValue) { PvSetFrameField(*this, FCounter, AValue); }

  void Assign(const TPvPersistent* ASource) override;
  // A counter of 0 is a count too.
  bool IsEmpty() const override { return false; }
  bool HasSameIdentityAs(const TPvID3Frame* AFrame) const override;
  // CheckFrame has nothing to validate, so it accepts whatever handler is passed.
  bool CheckFrame(TPvID3HandleError) override { return true; }
  void Clear() override;

protected:
  // The counter is the whole body.
  void VisitBody(TPvID3FieldVisitor& AVisitor) override { AVisitor.Counter(FCounter); }

private:
  uint32_t FCounter = 0;
};

class TPvID3PopularimeterFrame : public TPvID3Frame {
public:
  using TPvID3Frame::TPvID3Frame;
  static const TPvID3FrameClassInfo ClassInfo;
  TPvID3FrameClass FrameClass() const override { return &ClassInfo; }

  static TPvID3PopularimeterFrame* Find(TPvID3Controller* AController);
  // E-mail addresses compared exactly.
  static TPvID3PopularimeterFrame* Find(TPvID3Controller* AController, std::string_view AEmailAddress);
  static TPvID3PopularimeterFrame* FindOrCreate(TPvID3Controller* AController);
  static TPvID3PopularimeterFrame* FindOrCreate(TPvID3Controller* AController, std::string_view AEmailAddress);
  // Any number, one per e-mail address (the duplicate rule).
  static bool CanAddFrame(TPvID3Controller* AController, TPvID3FrameID AFrameID);

  const std::string& EMailAddress() const { return FEMailAddress; }
  void SetEMailAddress(const std::string& AValue) { PvSetFrameField(*this, FEMailAddress, AValue); }
  uint8_t Rating() const { return FRating; }
  void SetRating(uint8_t AValue) { PvSetFrameField(*this, FRating, AValue); }
  uint32_t Counter() const { return FCounter; }
  void SetCounter(uint32_t AValue) { PvSetFrameField(*this, FCounter, AValue); }

  void Assign(const TPvPersistent* ASource) override;
  // A popularimeter counts as empty only when rating, counter and address all hold their cleared
  // values.
  bool IsEmpty() const override { return FRating == 0 && FCounter == 0 && FEMailAddress.empty(); }
  bool HasSameIdentityAs(const TPvID3Frame* AFrame) const override;
  bool CheckFrame(TPvID3HandleError) override { return true; }
  void Clear() override;

protected:
  void VisitBody(TPvID3FieldVisitor& AVisitor) override;

private:
  uint8_t FRating = 0;
  uint32_t FCounter = 0;
  std::string FEMailAddress;
};

class TPvID3OwnershipFrame : public TPvID3Frame {
public:
  using TPvID3Frame::TPvID3Frame;
  static const TPvID3FrameClassInfo ClassInfo;
  TPvID3FrameClass FrameClass() const override { return &ClassInfo; }

  static TPvID3OwnershipFrame* Find(TPvID3Controller* AController);
  static TPvID3OwnershipFrame* FindOrCreate(TPvID3Controller* AController);
  // One per tag.
  static bool CanAddFrame(TPvID3Controller* AController, TPvID3FrameID AFrameID);

  const std::string& PricePayed() const { return FPricePayed; }
  void SetPricePayed(const std::string& AValue) { PvSetFrameField(*this, FPricePayed, AValue); }
  // 0: no date.
  TPvDateTime DateOfPurch() const { return FDateOfPurch; }
  void SetDateOfPurch(TPvDateTime AValue) { PvSetFrameField(*this, FDateOfPurch, AValue); }
  const std::u16string& Seller() const { return FSeller; }
  void SetSeller(const std::u16string& AValue) { PvSetFrameField(*this, FSeller, AValue); }

  void Assign(const TPvPersistent* ASource) override;
  // Not in ID3v2.2.
  bool IsVersionSupported(TPvID3Version AVersion) const override;
  // FDateOfPurch of 0 is the "no date" value, so a frame with only a cleared date is empty.
  bool IsEmpty() const override { return FPricePayed.empty() && FSeller.empty() && FDateOfPurch == 0; }
  bool HasSameIdentityAs(const TPvID3Frame* AFrame) const override;
  // Only the seller is Unicode text; price and date are stored as bytes, so they never need
  // Unicode.
  bool NeedsUnicode() const override { return PvNeedsUnicode(FSeller); }
  bool CheckFrame(TPvID3HandleError) override { return true; }
  void Clear() override;

protected:
  void VisitBody(TPvID3FieldVisitor& AVisitor) override;

private:
  std::string FPricePayed;
  std::u16string FSeller;
  TPvDateTime FDateOfPurch = 0;
};
