#include <gtest/gtest.h>

#include <filesystem>

#include "platform/PvStreams.h"

TEST(Streams, MemoryStreamReadsWritesAndGrows) {
  TPvMemoryStream S;
  S.WriteBuffer("abcdef", 6);
  S.SetPosition(2);
  char Buf[8] = {};
  EXPECT_EQ(S.Read(Buf, 8), 4);
  EXPECT_STREQ(Buf, "cdef");
  EXPECT_THROW(S.ReadBuffer(Buf, 1), EPvStreamError);
  S.SetPosition(10);
  S.WriteBuffer("x", 1);
  EXPECT_EQ(S.Size(), 11);
}

TEST(Streams, FileStreamRoundTripAndMissingFile) {
  const auto Path = std::filesystem::temp_directory_path() / "pv_streams_test.bin";
  {
    TPvFileStream F(Path.string(), TPvFileMode::fmCreate);
    F.WriteBuffer("hello", 5);
    EXPECT_EQ(F.Size(), 5);
  }
  {
    TPvFileStream F(Path.string(), TPvFileMode::fmOpenRead);
    char Buf[3] = {};
    EXPECT_EQ(F.ReadAt(3, Buf, 3), 2);
    EXPECT_EQ(std::string(Buf, 2), "lo");
  }
  std::filesystem::remove(Path);
  EXPECT_THROW(TPvFileStream(Path.string(), TPvFileMode::fmOpenRead), EPvOSError);
}
