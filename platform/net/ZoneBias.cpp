/*
 * Rereads the zone settings, then turns local time's UTC offset in seconds into a negated count of
 * minutes: 7200 s east gives -120.
 */
#include "platform/net/ZoneBias.h"

#include <ctime>

namespace net {

namespace {
constexpr long kSecondsPerMinute = 60;
}

int32_t ZoneBias() {
    ::tzset();
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    return static_cast<int32_t>(-local.tm_gmtoff / kSecondsPerMinute);
}

}  // namespace net
