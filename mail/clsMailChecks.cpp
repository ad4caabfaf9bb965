// Address and host checks, the host look-ups and the echo.
#include <array>
#include <cctype>
#include <string_view>

#include "mail/clsMail.h"
#include "platform/net/IcmpEcho.h"
#include "platform/net/Resolver.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"
#include "platform/vb/Variant.h"

namespace {

// The names the last label of a host may be, searched as one text.
constexpr std::string_view kTopLevelDomains =
    "COM ORG NET EDU GOV MIL INT AF AL DZ AS AD AO AI AQ AG AR AM AW AC AU AT AZ BS BH BD BB BY BZ BT BJ BE BM BO BA "
    "BW BV BR IO BN BG BF BI KH CM CA CV KY CF TD CL CN CX CC CO KM CD CG CK CR CI HR CU CY CZ DK DJ DM DO TP EC EG SV "
    "GQ ER EE ET FK FO FJ FI FR GF PF TF GA GM GE DE GH GI GR GL GD GP GU GT GG GN GW GY HT HM VA HN HK HU IS IN ID IR "
    "IQ IE IM IL IT JM JP JE JO KZ KE KI KP KR KW KG LA LV LB LS LR LY LI LT LU MO MK MG MW MY MV ML MT MH MQ MR MU YT "
    "MX FM MD MC MN MS MA MZ MM NA NR NP NL AN NC NZ NI NE NG NU NF MP NO OM PK PW PA PG PY PE PH PN PL PT PR QA RE RO "
    "RU RW KN LC VC WS SM ST SA SN SC SL SG SK SI SB SO ZA GS ES LK SH PM SD SR SJ SZ SE CH SY TW TJ TZ TH TG TK TO TT "
    "TN TR TM TC TV UG UA AE GB US UM UY UZ VU VE VN VG VI WF EH YE YU ZR ZM ZW UK";

constexpr int kMinLetterLabel = 2;
constexpr int kMaxLetterLabel = 63;
constexpr int kMaxFirstOctet = 239;
constexpr int kMaxOctet = 255;
// The echo request carries 32 characters, each code from 1 to 254 + 1 = 255, so the request never
// holds a NUL.
constexpr int kEchoDataLength = 32;
constexpr uint32_t kEchoTimeoutMs = 255;
constexpr float kEchoCodeSpan = 254.0F;
constexpr size_t kReplyDataArea = 250;

// A label of letters only, of a length a top-level domain may have.
bool isLetterLabel(const std::string& label) {
    // A label of 1 or 64 characters fails before any letter is checked.
    if (static_cast<int>(label.size()) < kMinLetterLabel || static_cast<int>(label.size()) > kMaxLetterLabel)
        return false;
    for (const unsigned char c : label)
        if (!std::isalpha(c)) return false;
    return true;
}

// Characters that have no place in an address we put into a command or a
// header: controls (CR, LF, NUL and the rest), angle brackets and blanks.
bool hasForbiddenCharacter(const std::string& text) {
    for (const unsigned char c : text)
        if (c < 0x20 || c == 0x7F || c == '<' || c == '>' || c == ' ') return true;
    return false;
}

std::string dotted(const std::array<uint8_t, 4>& bytes) {
    return std::to_string(bytes[0]) + "." + std::to_string(bytes[1]) + "." + std::to_string(bytes[2]) + "." +
           std::to_string(bytes[3]);
}

std::array<uint8_t, 4> bytesOf(uint32_t address) {
    return {static_cast<uint8_t>(address), static_cast<uint8_t>(address >> 8), static_cast<uint8_t>(address >> 16),
            static_cast<uint8_t>(address >> 24)};
}

std::string randomEchoData() {
    std::string data;
    for (int i = 0; i < kEchoDataLength; ++i)
        data += static_cast<char>(static_cast<int>(vb::RoundHalfEven(vb::Rnd() * kEchoCodeSpan + 1.0F)));
    return data;
}

}  // namespace

bool clsMail::IsValidEmailAddress(const std::string& AddressString) const {
    const auto parts = vb::Split(AddressString, "@");
    // Exactly one "@" with a non-empty local part: "a@b@c" splits into three parts and fails.
    if (parts.size() != 2 || parts[0].empty()) return false;
    if (hasForbiddenCharacter(AddressString)) return false;
    return IsValidHost(parts[1]);
}

bool clsMail::IsValidHost(const std::string& text) {
    // Trimmed and upper-cased first, so that the upper-case list below matches labels typed in any
    // case.
    const std::string host = vb::UCase(vb::Trim(text));
    if (IsDottedAddress(host)) return true;
    const auto parts = vb::Split(host, ".");
    if (parts.size() < 2) return false;
    const std::string& last = parts.back();
    // find searches the whole list as one text, so the last label passes when it occurs anywhere
    // in it, and also when it is 2 to 63 letters.
    return kTopLevelDomains.find(last) != std::string_view::npos || isLetterLabel(last);
}

bool clsMail::IsDottedAddress(const std::string& text) {
    const auto parts = vb::Split(text, ".");
    if (parts.size() != 4) return false;
    for (size_t i = 0; i < parts.size(); ++i) {
        if (!vb::IsNumeric(parts[i])) return false;
        // Each part must pass IsNumeric and stay within 239 for the first part and 255 for the
        // others.
        if (vb::CDbl(parts[i]) > (i == 0 ? kMaxFirstOctet : kMaxOctet)) return false;
    }
    return true;
}

uint32_t clsMail::DottedToAddress(const std::string& text) {
    const auto parts = vb::Split(text, ".");
    // Anything other than four parts yields 0.
    if (parts.size() != 4) return 0;
    uint32_t address = 0;
    for (size_t i = 0; i < parts.size(); ++i) {
        // Val is cut to 32 bits and then to its low byte, so "256" adds 0; part i lands in byte i.
        const auto octet = static_cast<uint32_t>(static_cast<int32_t>(vb::Val(parts[i]))) & 0xFFU;
        address |= octet << (8 * i);
    }
    return address;
}

std::string clsMail::GetIPHost() const { return net::GetHostName(); }

std::string clsMail::GetIPAddress(std::string& sHostName) const {
    // sHostName is in and out: empty becomes this computer's name, and the trimmed name is written
    // back.
    if (sHostName.empty()) sHostName = GetIPHost();
    sHostName = vb::Trim(sHostName);
    const auto address = net::LookupIPv4(sHostName);
    // An empty string when the look-up finds no IPv4 address.
    return address ? dotted(*address) : std::string();
}

bool clsMail::Ping(std::string& Address, std::string& RoundTripTime, std::string& DataSize, bool& DataMatch) const {
    try {
        // A name is resolved, and Address is trimmed through GetIPAddress; an empty result ends
        // the call with false.
        const std::string target = IsDottedAddress(Address) ? Address : GetIPAddress(Address);
        if (target.empty()) return false;
        const std::string request = randomEchoData();
        const uint32_t destination = DottedToAddress(target);
        const net::EchoReply reply = net::IcmpSendEcho(bytesOf(destination), request, kEchoTimeoutMs);
        RoundTripTime = std::to_string(reply.RoundTripTime);
        // Address now holds the replier's address, not what the caller passed.
        Address = dotted(reply.Address);
        DataSize = std::to_string(reply.DataSize) + " bytes";
        // The echoed data sits in a zero-filled area of the reply record.
        std::string area = reply.Data;
        // Short data is padded with NULs, so the search below stops where the echoed text ends.
        if (area.size() < kReplyDataArea) area.resize(kReplyDataArea, '\0');
        const auto zero = area.find('\0');
        // With no echoed text, DataMatch keeps the value the caller gave it.
        if (zero != std::string::npos && zero >= 1)
            DataMatch = vb::StrComp(vb::FromAnsi(area.substr(0, zero)), vb::FromAnsi(request), true) == 0;
        // Success needs both the success status and a reply from the address that was sent to.
        return reply.Status == net::IP_SUCCESS && reply.Address == bytesOf(destination);
    } catch (...) {
        return false;
    }
}
