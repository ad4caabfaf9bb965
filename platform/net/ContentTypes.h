#pragma once
// The content type registered for a file extension, from the system's table
// of media types (/etc/mime.types).
#include <optional>
#include <string>

namespace net {

// Extension with its leading "." (".txt"); letter case does not matter.
// Nothing when no type is registered for it.
std::optional<std::string> ContentTypeOf(const std::string& extension);

}  // namespace net
