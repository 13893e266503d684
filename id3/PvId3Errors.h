#pragma once
// The tag engine's exception class and every message text it raises.
#include <string>
#include <utility>

#include "platform/PvException.h"

class EPvID3Error : public EPvException {
public:
  using EPvException::EPvException;
};

namespace PvID3Msg {
// Tag stream
inline constexpr const char* AlreadyReadingWritingFrame = "Already reading/writing frame";
inline constexpr const char* NotReadingFrame = "Not reading frame";
inline constexpr const char* NotWritingFrame = "Not writing frame";
inline constexpr const char* FrameSizeDiffers = "Frame size differs from actually amount of data written";
inline constexpr const char* CannotCallCanReadWhileWriting = "Cannot call CanRead while writing";
inline constexpr const char* UnknownEncoding = "Unknown encoding";
inline constexpr const char* UnknownVersion = "Unknown version";
inline constexpr const char* AllowedEncodingsEmpty = "FAllowedEncodings is empty";
inline constexpr const char* NoAllowableEncoding = "Could not find allowable encoding";
inline constexpr const char* LanguageNotLength3 = "Language is not of length 3";
inline constexpr const char* ValueTooBigFor2_2 = "Cannot write value in v2.2; too big";
inline constexpr const char* CouldNotReadData = "Could not read data from stream";

// Tag header and extended header
inline constexpr const char* TagTooBig = "Tag is too big";
inline constexpr const char* VersionNotSupported = "Version not supported";
inline constexpr const char* NoFooterSupport = "Controller does not support footer";
inline constexpr const char* NoCRCSupport = "Controller does not support CRC";
inline constexpr const char* EncodingNotSupported = "Encoding not supported in this version";

// Controller core
inline constexpr const char* NamedError = "%0:s: %1:s";
inline constexpr const char* AlreadyReadingOrWriting = "Already reading or writing";
inline constexpr const char* NotReading = "Not reading";
inline constexpr const char* NotWriting = "Not writing";
inline constexpr const char* AlreadyUsingTempStream = "Already using temp stream";
inline constexpr const char* NotUsingTempStream = "Not using temp stream";
inline constexpr const char* NoTempStream = "No temp stream";
inline constexpr const char* NoController = "No controller specified";
inline constexpr const char* ControllerNotActive = "Controller is not active";
inline constexpr const char* FileChanged = "File was changed by another program";
inline constexpr const char* NoAudioAfterTag =
    "The tag runs past the end of the file and no MPEG audio follows its frames: the file is left as it is";
inline constexpr const char* TagNotWalked =
    "Part of the tag could not be read frame by frame and would be lost: the file is left as it is";
// A part of the tag asked for the stream while the controller was neither reading nor writing.
inline constexpr const char* NoStream = "Controller is neither reading nor writing";

// Frames and the frame list
inline constexpr const char* FrameError = "Error in frame %0:s (%1:s), %2:s";
inline constexpr const char* FrameIDNotSupported = "Frame ID '%s' not supported by this frame";
inline constexpr const char* FrameIDStrNotSupported = "Frame ID string '%s' not supported by this frame";
inline constexpr const char* FrameSizeTooBig = "Frame size is too big";
inline constexpr const char* NoCompressionSupport = "Controller does not support compression";
inline constexpr const char* NoEncryptionSupport = "Controller does not support encryption";
inline constexpr const char* TagAlreadyContains = "Tag already contains a '%s' frame";
inline constexpr const char* DuplicateFrame = "Frame is a duplicate of another frame in the tag";
inline constexpr const char* FrameNotFound = "Frame not found";
inline constexpr const char* FrameClassMismatch =
    "Frame class '%0:s' cannot be used to represent frame ID '%1:s'";

// Checks of binary and structured frames
inline constexpr const char* InvalidLanguage = "'%s' is an invalid language value";
inline constexpr const char* StringTooLong = "'%s' is an invalid value. String is too long";

// Checks of text frames
inline constexpr const char* InvalidDate = "'%s' is an invalid date value.";
inline constexpr const char* DateFormat = "Value must be of format 'DDMM'";
inline constexpr const char* InvalidTime = "'%s' is an invalid time value.";
inline constexpr const char* TimeFormat = "Value must be of format 'HHMM'";
inline constexpr const char* InvalidPartInSet = "'%s' is an invalid 'part in set' value";
inline constexpr const char* ValueTooBig = "'%d' is an invalid value. Value is too big";
inline constexpr const char* InvalidListChar = "Invalid char '%0:s' in string '%1:s' in list";

}  // namespace PvID3Msg

// What a read worked around in a file: short English texts, each reported once per read.
namespace PvID3Warning {
inline constexpr const char* TagPastEnd =
    "the tag runs past the end of the file: the whole frames before the end are listed";
inline constexpr const char* PlainFrameSizes = "frame sizes written as plain integers in a 2.4 tag";
inline constexpr const char* NoByteOrderMark = "UTF-16 text without a byte-order mark, read as little-endian";
inline constexpr const char* EncodingNotInVersion =
    "a text encoding the tag's version does not have, written back in one it has";
inline constexpr const char* StackedTag = "a second ID3v2 tag follows the first";
inline constexpr const char* MalformedFrameID = "a frame with a malformed identifier, kept as stored";
inline constexpr const char* UnreadRest =
    "%d bytes of the tag could not be read as frames (frames skipped); a commit is refused";
inline constexpr const char* NotInflated = "a compressed frame that does not inflate, kept as stored";
}  // namespace PvID3Warning

namespace PvID3Msg {
// Object model (general exceptions, not EPvID3Error)
inline constexpr const char* CannotAssign = "Cannot assign a %s to a %s";
inline constexpr const char* ComponentNameExists = "A component named %s already exists";

// Picture objects (EPvInvalidGraphic, not EPvID3Error)
inline constexpr const char* UnknownPictureExtension = "Unknown picture file extension (%s)";
inline constexpr const char* InvalidImage = "%s image is not valid";
}  // namespace PvID3Msg

// The file is no longer the one the tag was read from: another program wrote to it or put
// another file in its place. Nothing was written; the file name lets a front end say which.
class EPvID3FileChanged : public EPvID3Error {
public:
  explicit EPvID3FileChanged(std::string AFileName)
      : EPvID3Error(PvID3Msg::FileChanged), FFileName(std::move(AFileName)) {}
  const std::string& FileName() const { return FFileName; }

private:
  std::string FFileName;
};
