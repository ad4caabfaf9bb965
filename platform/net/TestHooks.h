#pragma once
// Switches for tests of the network layer's callers. Off by default.
#include <cstdint>
#include <string>

namespace net::testhooks {

// Connections to port `from` go to port `to` instead (0 turns it off), so a
// test server on a free port can stand in for a well-known one.
void MapPort(int32_t from, int32_t to);
int32_t MappedPort(int32_t port);

// The local computer's host name as GetHostName gives it ("" gives the real one
// back), so a test does not depend on whether this machine's name resolves.
void SetHostName(const std::string& name);

}  // namespace net::testhooks
