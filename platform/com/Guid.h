#pragma once
// Class, interface and type-library identifiers: 128-bit values written as
// "{xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx}" in the registry file.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace com {

struct Guid {
    uint32_t data1 = 0;
    uint16_t data2 = 0;
    uint16_t data3 = 0;
    std::array<uint8_t, 8> data4{};

    friend bool operator==(const Guid&, const Guid&) = default;

    // The braced, upper-case registry form.
    std::string ToString() const;
    // Accepts the braced form (braces optional, either letter case); nullopt otherwise.
    static std::optional<Guid> Parse(std::string_view text);
};

using CLSID = Guid;
using IID = Guid;

// A compile-time identifier from its parts, for the tables of known interfaces.
constexpr Guid MakeGuid(uint32_t d1, uint16_t d2, uint16_t d3, uint8_t b0, uint8_t b1, uint8_t b2, uint8_t b3,
                        uint8_t b4, uint8_t b5, uint8_t b6, uint8_t b7) {
    return Guid{d1, d2, d3, {b0, b1, b2, b3, b4, b5, b6, b7}};
}

}  // namespace com
