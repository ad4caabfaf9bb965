#pragma once
// The offset of local time from UTC in force now, as a bias in minutes with
// UTC = local time + bias (daylight saving included while it is in force).
#include <cstdint>

namespace net {

int32_t ZoneBias();

}  // namespace net
