#pragma once
// Syncsafe integers: seven bits to a byte, the high bit clear, so that no size field can look
// like an MPEG frame sync. The one decoder and encoder the tag header, the extended header,
// the frame headers and the controller's probe of a file share.
#include <array>
#include <cstddef>
#include <cstdint>

// The value of ACount syncsafe bytes; a stray high bit is ignored, as readers do.
constexpr uint64_t PvDecodeSyncSafe(const uint8_t* ABytes, size_t ACount) {
  uint64_t Value = 0;
  for (size_t I = 0; I < ACount; ++I) Value = Value << 7 | (ABytes[I] & 0x7Fu);
  return Value;
}

// Whether every byte has its high bit clear, that is, whether the bytes are syncsafe at all.
constexpr bool PvIsSyncSafe(const uint8_t* ABytes, size_t ACount) {
  for (size_t I = 0; I < ACount; ++I)
    if (ABytes[I] & 0x80u) return false;
  return true;
}

// AValue into ACount syncsafe bytes; bits that do not fit are dropped.
constexpr void PvEncodeSyncSafe(uint64_t AValue, uint8_t* ABytes, size_t ACount) {
  for (size_t I = ACount; I-- > 0; AValue >>= 7) ABytes[I] = static_cast<uint8_t>(AValue & 0x7Fu);
}

namespace PvSyncSafeCheck {
constexpr std::array<uint8_t, 4> CMax{0x7F, 0x7F, 0x7F, 0x7F};
constexpr std::array<uint8_t, 4> C257{0x00, 0x00, 0x02, 0x01};
constexpr std::array<uint8_t, 4> CHighBits{0xFF, 0x80, 0x80, 0x81};
constexpr std::array<uint8_t, 5> CCrc{0x0F, 0x7F, 0x7F, 0x7F, 0x7F};
constexpr std::array<uint8_t, 4> Encoded(uint64_t AValue) {
  std::array<uint8_t, 4> B{};
  PvEncodeSyncSafe(AValue, B.data(), B.size());
  return B;
}
static_assert(PvDecodeSyncSafe(CMax.data(), 4) == 0x0FFFFFFF);
static_assert(PvDecodeSyncSafe(C257.data(), 4) == 257);
static_assert(PvDecodeSyncSafe(CHighBits.data(), 4) == PvDecodeSyncSafe(std::array<uint8_t, 4>{0x7F, 0, 0, 1}.data(), 4));
static_assert(PvDecodeSyncSafe(CCrc.data(), 5) == 0xFFFFFFFFu);  // the 2.4 CRC: 32 bits in five bytes
static_assert(PvIsSyncSafe(CMax.data(), 4) && !PvIsSyncSafe(CHighBits.data(), 4));
static_assert(Encoded(257) == C257 && Encoded(0x0FFFFFFF) == CMax);
static_assert(Encoded(0x10000000) == std::array<uint8_t, 4>{0, 0, 0, 0});
}  // namespace PvSyncSafeCheck
