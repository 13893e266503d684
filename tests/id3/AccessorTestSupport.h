#pragma once
// The tag component activated without a file: OnOpen puts in the frames a file would have
// given, so the accessors can be tried on any tag.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "FrameBaseSupport.h"
#include "id3/PvId3v2.h"
#include "platform/PvCodePage.h"

namespace pvtest {

class TMemoryTag : public TPvID3v2 {
public:
  explicit TMemoryTag(const TPvID3PictureFactory& AFactory = {}) : TPvID3v2(nullptr, AFactory) { SetName("PvID3v21"); }

  // Runs after the controller became active and before the clients are told.
  std::function<void(TMemoryTag&)> OnOpen;

protected:
  void DoOpen() override {
    SetActiveFlag(true);
    if (OnOpen) OnOpen(*this);
    SetModified(false);
  }
};

class AccessorTest : public ::testing::Test {
protected:
  void SetUp() override { SetAnsiCodePage(TPvAnsiCodePage::cpWindows1251); }
  void TearDown() override { ResetAnsiCodePage(); }

  TMemoryTag T;
};

}  // namespace pvtest
