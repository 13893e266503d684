#pragma once
// The 128-byte ID3v1 tag at the end of a file (with the ID3v1.1 track number), and the file
// routines that test, read, write and remove it. Each routine opens the file only for its
// own duration. Audio is never touched: a write overwrites an existing tag or appends one,
// a removal cuts off only the tag's 128 bytes.
#include <array>
#include <string>

inline constexpr int ID3v1TagSize = 128;
using TPvID3v1Buffer = std::array<char, ID3v1TagSize>;

// Byte offsets in the tag.
inline constexpr int ID3v1CommentEnd = 125;  // zero here: bytes 97-124 are the comment
inline constexpr int ID3v1TrackAt = 126;
inline constexpr int ID3v1GenreAt = 127;

// True when the buffer starts with "TAG".
bool IsID3v1Tag(const TPvID3v1Buffer& ABuffer);

// True when the file is at least 128 bytes long and its last 128 bytes start with "TAG";
// any error gives false.
bool FileHasID3v1Tag(const std::string& AFileName);

// Reads the file's last 128 bytes; true when there were 128 and they start with "TAG".
// Any error gives false.
bool ReadID3v1Tag(const std::string& AFileName, TPvID3v1Buffer& ABuffer);

// Overwrites the file's tag, or appends the buffer when the file has none. False when the
// file does not exist or on any error; a failed append is cut off again.
bool WriteID3v1Tag(const std::string& AFileName, const TPvID3v1Buffer& ABuffer);

// Cuts the tag off the file's end; a file without one is left as it is. Errors propagate.
void RemoveID3v1Tag(const std::string& AFileName);
