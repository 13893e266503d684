#pragma once
// The files the benchmarks read: a tag of a given size (with or without a cover, plain or
// unsynchronised, 2.3 or 2.4) before a short run of real MPEG frames and an ID3v1 tag. Every tag
// has ten text, comment and user frames; a cover fills the rest of the tag, else a song's lyrics
// (at most 3.2 KB) and padding do.
#include <cstdint>
#include <string>
#include <vector>

namespace pvbench {

struct TBenchKind {
  int TagKB = 8;  // the whole tag area, header and padding included (the frames may round it up)
  bool Cover = false;
  bool Unsync = false;
  int Major = 3;
  std::string Name() const;
};

// Size × cover × unsynchronisation in 2.3: the benchmark's matrix.
std::vector<TBenchKind> BenchMatrix();
// The matrix in 2.3 and in 2.4: what a folder of mixed files holds.
std::vector<TBenchKind> MixedKinds();

// One file's bytes; ASeed varies the texts and the audio so that no two files are alike.
std::string BenchFileBytes(const TBenchKind& AKind, uint32_t ASeed);

// Writes ACount files named 00000.mp3, 00001.mp3, … into AFolder, cycling through AKinds;
// answers their paths.
std::vector<std::string> WriteBenchFiles(const std::string& AFolder, int ACount,
                                         const std::vector<TBenchKind>& AKinds);

// A fresh folder under /tmp that goes away with the object.
class TBenchFolder {
public:
  TBenchFolder();
  ~TBenchFolder();
  TBenchFolder(const TBenchFolder&) = delete;
  TBenchFolder& operator=(const TBenchFolder&) = delete;
  const std::string& Path() const { return FPath; }

private:
  std::string FPath;
};

}  // namespace pvbench
