/*
 * Exercises the controller on its own, through TTestController and memory streams. It covers the
 * errors of the reading and writing state machine, with and without a component name, and the
 * temporary stream with its unsynchronisation services. It also covers update brackets and
 * designer events, client notification on activation, reloading on a file name change, version and
 * encoding settings, and component ownership. Each test builds its own controller, so no state
 * passes from one test to the next.
 */
#include <gtest/gtest.h>

#include <vector>

#include "FrameBaseSupport.h"

using namespace pvtest;

namespace {

// Records what a design tool is told.
class TRecordingDesigner : public TPvID3ControllerDesigner {
public:
  using TPvID3ControllerDesigner::TPvID3ControllerDesigner;
  // Every event the controller passes to the designer, in order; the frame argument is dropped.
  std::vector<TPvID3Event> Events;
  void ID3Event(TPvID3Event AEvent, TPvID3Frame*) override { Events.push_back(AEvent); }
};

// Each action breaks one rule. Reading and writing exclude each other, the temporary stream cannot
// be begun twice or filled while in use, and it must exist before its size is asked or it is
// written. Frames need an active controller.
TEST(ControllerErrors, StateErrorsWithAndWithoutTheName) {
  struct Case {
    const char* Message;
    std::function<void(TTestController&)> Action;
  };
  const Case Cases[] = {
      {"Already reading or writing", [](TTestController& C) { C.BeginWriting(); C.BeginReading(); }},
      {"Already reading or writing", [](TTestController& C) { C.BeginReading(); C.BeginWriting(); }},
      {"Not reading", [](TTestController& C) { C.BeginWriting(); C.EndReading(); }},
      {"Not writing", [](TTestController& C) { C.EndWriting(); }},
      {"Already using temp stream", [](TTestController& C) { C.BeginReading(); C.BeginUseTempStream(); C.BeginUseTempStream(); }},
      {"Already using temp stream",
       [](TTestController& C) { C.BeginReading(); C.BeginUseTempStream(); C.FillTempStreamRemovingUnsync(0); }},
      {"Not using temp stream", [](TTestController& C) { C.BeginReading(); C.EndUseTempStream(); }},
      {"No temp stream", [](TTestController& C) { C.BeginReading(); C.TempStreamSize(); }},
      {"No temp stream", [](TTestController& C) { C.BeginWriting(); C.WriteTempStream(); }},
      {"Controller is neither reading nor writing", [](TTestController& C) { C.CurrentStream(); }},
      {"Controller is not active", [](TTestController& C) { C.AddFrame(fiTitle); }},
      {"Controller is not active", [](TTestController& C) { C.EnsureExists({fiTitle}); }},
  };
  for (const char* Name : {"", "PvID3v21"}) {
    for (const Case& K : Cases) {
      TTestController C(Name);
      // A named controller prefixes its messages with "name: ", and an unnamed one gives the bare
      // message.
      const std::string Expected = *Name ? std::string(Name) + ": " + K.Message : K.Message;
      ExpectID3Error([&] { K.Action(C); }, Expected);
    }
  }
}

TEST(ControllerErrors, BaseWithoutControllerAndAssignment) {
  TPvID3Header Orphan(nullptr);
  // A header without a controller refuses to read.
  ExpectID3Error([&] { Orphan.Read(); }, "No controller specified");
  TTestController C;
  try {
    C.Header().Assign(&C.ExtendedHeader());
    ADD_FAILURE();
  } catch (const EPvID3Error&) {
    ADD_FAILURE() << "a general exception is expected";
  } catch (const EPvException& E) {
    EXPECT_STREQ(E.what(), "Cannot assign a TPvID3ExtendedHeader to a TPvID3Header");
  }
}

TEST(ControllerState, ReadingAndWritingOwnTheStreams) {
  TTestController C;
  C.BeginReading();
  EXPECT_TRUE(C.State().Contains(icsReading));
  C.Stream().WriteBytes("abc");
  C.BeginUseTempStream();
  // While the temporary stream is in use, CurrentStream returns it, the same object on every call,
  // instead of the main stream.
  EXPECT_EQ(&C.CurrentStream(), &C.CurrentStream());
  EXPECT_NE(&C.CurrentStream(), &C.Stream());
  C.EndUseTempStream();
  EXPECT_EQ(&C.CurrentStream(), &C.Stream());
  C.EndReading();
  EXPECT_TRUE(C.State().Empty());
  ExpectID3Error([&] { C.TempStreamSize(); }, "PvID3v21: No temp stream");  // freed with the reading
  C.BeginWriting();
  EXPECT_EQ(C.Stream().Size(), 0);  // a fresh main stream
  C.EndWriting();
}

TEST(ControllerState, TempStreamServices) {
  TTestController C;
  C.BeginReading();
  C.Stream().WriteBytes(B({1, 0xFF, 0x00, 0x00, 2, 3}));
  C.Stream().SetPosition(1);
  // Takes four bytes from position 1, FF 00 00 02, and drops the 00 that unsynchronisation put
  // after FF, leaving three bytes. The main stream moves past all four, to position 5.
  C.FillTempStreamRemovingUnsync(4);
  EXPECT_EQ(C.TempStreamSize(), 3);  // FF 00 00 2 -> FF 00 2
  EXPECT_EQ(C.Stream().Position(), 5);
  EXPECT_FALSE(C.State().Contains(icsUsingTempStream));

  C.BeginUseTempStream();  // position 0, the old bytes stay
  EXPECT_EQ(C.TempStreamSize(), 0);
  // Unsynchronisation puts a 00 between FF and E0, making four bytes.
  C.CurrentStream().WriteBytes(B({0xFF, 0xE0, 0x41}));
  C.ApplyUnsynchronisation();
  EXPECT_EQ(C.TempStreamSize(), 4);
  C.EndUseTempStream();
  C.Stream().SetPosition(C.Stream().Size());
  // Appends the temporary stream's bytes at the main stream's position, which is its end here.
  C.WriteTempStream();
  EXPECT_EQ(StreamBytes(C.Stream()), B({1, 0xFF, 0x00, 0x00, 2, 3, 0xFF, 0x00, 0xE0, 0x41}));
  C.EndReading();

  C.BeginWriting();  // outside the temp stream: everything after the 10 header bytes
  // The 0xFF at offset 9 belongs to the header and starts nothing after it.
  C.Stream().WriteBytes(Bytes(9, 'h') + B({0xFF, 0xE0, 0xFF, 0x00, 0xFE}));
  // The FF at offset 11 is followed by 00, which must be escaped too, so a zero goes in after that
  // FF.
  C.ApplyUnsynchronisation();
  EXPECT_EQ(StreamBytes(C.Stream()), Bytes(9, 'h') + B({0xFF, 0xE0, 0xFF, 0x00, 0x00, 0xFE}));
  C.EndWriting();
}

TEST(ControllerState, TempStreamTakesTheMainStreamsEncodings) {
  TTestController C;
  C.BeginWriting();
  // A 2.3 stream allows only ISO-8859-1 and UTF-16. The temporary stream must copy these settings
  // along with the source encoding.
  C.Stream().InitAllowedEncodings(ive2_3, ifeDontCare);
  C.Stream().SetSourceEncoding(ienUTF_8);
  C.BeginUseTempStream();
  EXPECT_EQ(C.CurrentStream().SourceEncoding(), ienUTF_8);
  EXPECT_EQ(C.CurrentStream().DestEncoding(), ienUTF_16);
  EXPECT_EQ(C.CurrentStream().AllowedEncodings(), (TPvID3Encodings{ienISO_8859_1, ienUTF_16}));
  C.EndUseTempStream();
  C.EndWriting();
}

TEST(ControllerTracking, UpdateBracketsAndDesigner) {
  TTestController C;
  auto* D = new TRecordingDesigner(&C);  // owned by the controller
  EXPECT_EQ(C.Designer(), D);
  C.Open();
  D->Events.clear();
  // Changes inside the design bracket are held back and reported as one ideID3Change when it ends,
  // and they still mark the controller modified.
  D->BeginDesign();
  C.BeginUpdate();
  C.ID3Event(ideFrameChange, nullptr);  // inside a bracket: not passed on
  C.EndUpdate();
  EXPECT_TRUE(D->Events.empty());
  D->EndDesign();
  EXPECT_EQ(D->Events, std::vector<TPvID3Event>{ideID3Change});
  EXPECT_TRUE(C.Modified());

  D->Events.clear();
  C.LoadTag(Tag(3, Frame23("TIT2", Bytes("\0a", 2))));  // a load is one bracket and no change
  EXPECT_EQ(D->Events, std::vector<TPvID3Event>{ideID3Change});
  EXPECT_FALSE(C.Modified());
  // Editing a frame after the load marks the controller modified and reports ideFrameChange.
  static_cast<TTestTextFrame*>(C.Frames().Frames(0))->SetText(u"b");
  EXPECT_TRUE(C.Modified());
  EXPECT_EQ(D->Events.back(), ideFrameChange);
  C.Close();
  // Closing clears the modified mark.
  EXPECT_FALSE(C.Modified());

  delete D;  // a designer that goes away unhooks itself
  EXPECT_EQ(C.Designer(), nullptr);
}

TEST(ControllerTracking, ClientsAndActivation) {
  TTestController C;
  std::vector<std::string> Calls;
  // Both keys hold 0 but are different objects, because clients are told apart by address.
  const int A = 0, Bc = 0;
  auto Handler = [&](const char* AName) {
    return [&Calls, AName](TPvID3Controller*, bool AActive) { Calls.push_back(std::string(AName) + (AActive ? "+" : "-")); };
  };
  C.RegisterClient(&A, Handler("a"));
  C.RegisterClient(&Bc, Handler("b"));
  // Registering a key a second time adds another entry, so key A now has two handlers.
  C.RegisterClient(&A, Handler("a2"));
  C.RegisterClient(&Bc, nullptr);  // no handler: skipped
  C.Open();
  C.Open();  // the same value: nothing
  EXPECT_EQ(Calls, (std::vector<std::string>{"a+", "b+", "a2+"}));
  C.UnregisterClient(&A);  // the first entry only
  Calls.clear();
  C.Close();
  EXPECT_EQ(Calls, (std::vector<std::string>{"b-", "a2-"}));

  Calls.clear();
  // A failing open leaves the controller inactive and notifies no client.
  C.FailOpen = true;
  EXPECT_THROW(C.Open(), EPvID3Error);
  EXPECT_FALSE(C.Active());
  EXPECT_TRUE(Calls.empty());
}

TEST(ControllerTracking, FileNameAndLoading) {
  TTestController C;
  C.SetFileName("a.mp3");
  // Setting a file name on an inactive controller does not open it; Opened counts the opens.
  EXPECT_EQ(C.Opened, 0);
  C.Open();
  C.SetFileName("a.mp3");  // the same name: no reload
  EXPECT_EQ(C.Opened, 1);
  C.SetFileName("b.mp3");
  EXPECT_EQ(C.Opened, 2);
  EXPECT_TRUE(C.Active());
  C.Close();

  C.BeginLoading();
  C.SetActive(true);  // only recorded while loading
  EXPECT_FALSE(C.Active());
  C.EndLoading();
  // EndLoading applies the active state that was recorded while loading.
  EXPECT_TRUE(C.Active());
}

TEST(ControllerTracking, DestructionClosesAndFreesFrames) {
  std::vector<bool> Calls;
  const int Client = 0;
  {
    TTestController C;
    C.RegisterClient(&Client, [&](TPvID3Controller*, bool AActive) { Calls.push_back(AActive); });
    // Loading activates the controller, so the client hears true now and false when the destructor
    // closes it.
    C.LoadTag(Tag(3, Frame23("TIT2", Bytes("\0a", 2)) + Frame23("PRIV", "xyz")));
    // Both frames are owned by the controller as components.
    EXPECT_EQ(C.ComponentCount(), 2);
  }
  EXPECT_EQ(Calls, (std::vector<bool>{true, false}));
}

TEST(ControllerSettings, DefaultsAndVersions) {
  TTestController C;
  EXPECT_EQ(C.ReadEncodingAs(), ifeAuto);
  EXPECT_EQ(C.WriteEncodingAs(), ifeAuto);
  EXPECT_EQ(C.ReadVersionAs(), ifvDontCare);
  EXPECT_EQ(C.WriteVersionAs(), ifvDontCare);
  EXPECT_EQ(C.Options(), (TPvID3ControllerOptions{coAutoCorrect, coRemoveEmptyFrames}));
  EXPECT_FALSE(C.Active());
  EXPECT_EQ(C.TagSize(), 0u);

  struct Case {
    int Major;
    TPvID3ForceVersion Force;
    TPvID3Version Read, Write;
  };
  // A 2.5 tag is read and written as 2.4. A forced version overrides the tag's own version in both
  // directions.
  const Case Cases[] = {
      {0, ifvDontCare, ive2_2, ive2_4},  // no tag: read as 2.2, written as 2.4
      {2, ifvDontCare, ive2_2, ive2_2},  {3, ifvDontCare, ive2_3, ive2_3},
      {4, ifvDontCare, ive2_4, ive2_4},  {5, ifvDontCare, ive2_4, ive2_4},
      {3, ifv2_2, ive2_2, ive2_2},       {0, ifv2_3, ive2_3, ive2_3},
      {2, ifv2_4, ive2_4, ive2_4},
  };
  for (const Case& K : Cases) {
    C.LoadTag(TagHeader(K.Major, 0, 0));
    EXPECT_EQ(C.Version(), VersionFromMajor(static_cast<uint8_t>(K.Major)));
    C.SetReadVersionAs(K.Force);
    C.SetWriteVersionAs(K.Force);
    EXPECT_EQ(C.ReadVersion(), K.Read) << K.Major << " " << int(K.Force);
    EXPECT_EQ(C.WriteVersion(), K.Write) << K.Major << " " << int(K.Force);
  }
  // An out-of-range setting is stored without complaint and fails only when the version is
  // computed from it.
  C.SetReadVersionAs(static_cast<TPvID3ForceVersion>(9));
  ExpectID3Error([&] { C.ReadVersion(); }, "PvID3v21: Unknown version");
  C.SetWriteVersionAs(static_cast<TPvID3ForceVersion>(9));
  ExpectID3Error([&] { C.WriteVersion(); }, "PvID3v21: Unknown version");
}

TEST(ControllerSettings, EncodingsRefusedByTheVersionSetting) {
  TTestController C;
  // Under 2.2 and 2.3, UTF-16BE and UTF-8 are refused in both directions, while UTF-16 is
  // accepted.
  for (TPvID3ForceVersion V : {ifv2_2, ifv2_3}) {
    C.SetReadVersionAs(V);
    C.SetWriteVersionAs(V);
    for (TPvID3ForceEncoding E : {ifeUTF_16BE, ifeUTF_8}) {
      ExpectID3Error([&] { C.SetReadEncodingAs(E); }, "PvID3v21: Encoding not supported in this version");
      ExpectID3Error([&] { C.SetWriteEncodingAs(E); }, "PvID3v21: Encoding not supported in this version");
    }
    C.SetWriteEncodingAs(ifeUTF_16);
    EXPECT_EQ(C.WriteEncodingAs(), ifeUTF_16);
  }
  // Raising only the write version to 2.4 admits UTF-8 for writing, while the read setting stays
  // ifeAuto.
  C.SetWriteVersionAs(ifv2_4);
  C.SetWriteEncodingAs(ifeUTF_8);
  EXPECT_EQ(C.WriteEncodingAs(), ifeUTF_8);
  EXPECT_EQ(C.ReadEncodingAs(), ifeAuto);
}

TEST(ControllerComponents, OwnershipAndNames) {
  // C owns Child and Second. Plain has no owner and lives on the stack.
  auto* C = new TTestController;
  TPvComponent Plain(nullptr);
  auto* Child = new TPvComponent(C);
  Child->SetName("Child");
  EXPECT_EQ(C->FindComponent("Child"), Child);
  EXPECT_EQ(C->FindComponent("child"), nullptr);  // exact comparison
  auto* Second = new TPvComponent(C);
  try {
    // Names must be unique among one owner's components.
    Second->SetName("Child");
    ADD_FAILURE();
  } catch (const EPvException& E) {
    EXPECT_STREQ(E.what(), "A component named Child already exists");
  }
  EXPECT_EQ(C->ComponentCount(), 2);
  delete Second;  // leaves its owner's list
  EXPECT_EQ(C->ComponentCount(), 1);
  delete C;  // frees Child with it (the sanitizer build sees a leak otherwise)
  EXPECT_EQ(Plain.ClassName(), "TPvComponent");
}

}  // namespace
