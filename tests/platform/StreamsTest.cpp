/*
 * Tests the PvStreams classes. Read returns what it could get, while ReadBuffer raises
 * EPvStreamError when short. A memory stream grows when written past its end. A file stream reads
 * at an offset, raises EPvOSError for a missing file, and refuses anything that is not a regular
 * file.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include <filesystem>

#include "platform/PvStreams.h"

TEST(Streams, MemoryStreamReadsWritesAndGrows) {
  TPvMemoryStream S;
  S.WriteBuffer("abcdef", 6);
  S.SetPosition(2);
  char Buf[8] = {};
  // From position 2 of 6 bytes only 4 remain, and Read returns that count.
  EXPECT_EQ(S.Read(Buf, 8), 4);
  EXPECT_STREQ(Buf, "cdef");
  // At the end, ReadBuffer needs the full byte and raises instead.
  EXPECT_THROW(S.ReadBuffer(Buf, 1), EPvStreamError);
  S.SetPosition(10);
  // Writing one byte at position 10 of a 6-byte stream grows it to 11.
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
    // Offset 3 of a 5-byte file leaves 2 of the 3 requested bytes.
    EXPECT_EQ(F.ReadAt(3, Buf, 3), 2);
    EXPECT_EQ(std::string(Buf, 2), "lo");
  }
  std::filesystem::remove(Path);
  EXPECT_THROW(TPvFileStream(Path.string(), TPvFileMode::fmOpenRead), EPvOSError);
}

// A FIFO would hold every open until a writer came; what is not a regular file is refused at
// once in every mode.
TEST(Streams, FileStreamRefusesWhatIsNotARegularFile) {
  const auto Folder = std::filesystem::temp_directory_path() / ("pv_streams_special_" + std::to_string(::getpid()));
  std::filesystem::create_directory(Folder);
  const std::string Fifo = (Folder / "x.mp3").string();
  ASSERT_EQ(::mkfifo(Fifo.c_str(), 0644), 0);
  for (const std::string& Path : {Fifo, Folder.string(), std::string("/dev/null")}) {
    for (const TPvFileMode Mode : {TPvFileMode::fmOpenRead, TPvFileMode::fmOpenReadWrite, TPvFileMode::fmCreate}) {
      // Only the FIFO is tried in all three modes. The folder and /dev/null are only opened for
      // reading.
      if (Path != Fifo && Mode != TPvFileMode::fmOpenRead) continue;
      try {
        TPvFileStream F(Path, Mode);
        ADD_FAILURE() << Path << " opened";
      } catch (const EPvOSError& E) {
        EXPECT_NE(std::string(E.what()).find(Path + "\": "), std::string::npos) << E.what();
        // The message quotes the path followed by a colon. A folder gives EISDIR, and the FIFO and
        // the device give EINVAL.
        EXPECT_EQ(E.ErrorCode(), Path == Folder.string() ? EISDIR : EINVAL) << Path;
      }
    }
  }
  std::filesystem::remove_all(Folder);
}
