/*
 * Packs a save's summary and reads it back: the play time as a 10-byte big-endian 80-bit extended
 * float, then the part's name length as four little-endian bytes, then the name's bytes. Decode
 * checks the size, exponent, range and length before it writes either output.
 */
#include "Game/Save/SaveInfo.h"

#include <cmath>
#include <limits>

namespace SaveInfo {

namespace {

// The exponent bias of the 15-bit exponent field.
constexpr int kBias = 16383;

void PutU32BigEndian(std::uint8_t* out, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        out[i] = static_cast<std::uint8_t>(value >> (24 - 8 * i));
    }
}

std::uint32_t GetU32BigEndian(const std::uint8_t* in) {
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i) {
        value = (value << 8) | in[i];
    }
    return value;
}

} // namespace

std::array<std::uint8_t, 10> EncodeExtended(double value) {
    std::array<std::uint8_t, 10> out{};
    // Zero, infinities and NaN all become ten zero bytes, which decode as 0.
    if (value == 0.0 || !std::isfinite(value)) {
        return out;
    }
    const bool negative = value < 0.0;
    int exponent = 0;
    // fraction in [0.5, 1): its top bit is the explicit integer bit of the mantissa.
    const double fraction = std::frexp(std::fabs(value), &exponent);
    // For 1.0, frexp gives 0.5 and exponent 1, so biased is 16383 (0x3F, 0xFF), high is 0x80000000
    // and low is 0; decoding gives 2^63 scaled by 2^-63, which is 1.
    const int biased = exponent + kBias - 1;
    out[0] = static_cast<std::uint8_t>(((biased >> 8) & 0x7F) | (negative ? 0x80 : 0));
    out[1] = static_cast<std::uint8_t>(biased & 0xFF);
    // High is the top 32 bits of the 64-bit mantissa and low the next 32; a double has only 53
    // significant bits, so the split is exact and low's bottom bits stay zero.
    const double high = std::floor(std::ldexp(fraction, 32));
    const double low = std::floor(std::ldexp(std::ldexp(fraction, 32) - high, 32));
    PutU32BigEndian(out.data() + 2, static_cast<std::uint32_t>(high));
    PutU32BigEndian(out.data() + 6, static_cast<std::uint32_t>(low));
    return out;
}

bool DecodeExtended(const std::uint8_t* bytes, double& value) {
    const int biased = ((bytes[0] & 0x7F) << 8) | bytes[1];
    // An all-ones exponent marks an infinity or NaN.
    if (biased == 0x7FFF) {
        return false;
    }
    const double mantissa = std::ldexp(static_cast<double>(GetU32BigEndian(bytes + 2)), 32) +
                            static_cast<double>(GetU32BigEndian(bytes + 6));
    // The integer bit is bit 63 of the mantissa, hence the extra 63.
    const double magnitude = std::ldexp(mantissa, biased - kBias - 63);
    value = (bytes[0] & 0x80) != 0 ? -magnitude : magnitude;
    return true;
}

std::vector<std::uint8_t> Encode(float time, const std::string& part) {
    const std::array<std::uint8_t, 10> extended = EncodeExtended(time);
    std::vector<std::uint8_t> out(extended.begin(), extended.end());
    const auto length = static_cast<std::uint32_t>(part.size());
    // Lowest byte first, unlike the big-endian float before it.
    for (int shift = 0; shift < 32; shift += 8) {
        out.push_back(static_cast<std::uint8_t>(length >> shift));
    }
    out.insert(out.end(), part.begin(), part.end());
    return out;
}

bool Decode(const std::vector<std::uint8_t>& bytes, float& time, std::string& part) {
    if (bytes.size() < kHeaderSize) {
        return false;
    }
    double value = 0.0;
    // Only a value within float's range narrows without undefined behaviour; a play time
    // is never negative.
    if (!DecodeExtended(bytes.data(), value) || value < 0.0 ||
        value > static_cast<double>(std::numeric_limits<float>::max())) {
        return false;
    }
    std::uint32_t length = 0;
    // Rebuilds Encode's little-endian length from byte 13 down to byte 10.
    for (int i = 3; i >= 0; --i) {
        length = (length << 8) | bytes[10 + static_cast<std::size_t>(i)];
    }
    // The earlier size check keeps this subtraction from wrapping; bytes after the name are
    // ignored.
    if (length > bytes.size() - kHeaderSize) {
        return false;
    }
    // Outputs are written only once every check has passed.
    time = static_cast<float>(value);
    part.assign(bytes.begin() + kHeaderSize,
                bytes.begin() + static_cast<std::ptrdiff_t>(kHeaderSize + length));
    return true;
}

} // namespace SaveInfo
