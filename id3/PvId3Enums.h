#pragma once
// Enumerations shared across the tag engine.
#include <cstdint>

// Ordinals are the encoding bytes of ID3v2 frames.
enum TPvID3Encoding : uint8_t { ienISO_8859_1, ienUTF_16, ienUTF_16BE, ienUTF_8 };

enum TPvID3Version : uint8_t { iveLowerThan2_2, ive2_2, ive2_3, ive2_4, iveHigherThan2_4 };
