/*
 * Keeps builders in a name-keyed map created on first use; registering a name replaces its
 * builder, and an empty builder removes it.
 */
#include "reports/ReportBuilders.h"

#include <map>

namespace reports {

namespace {
std::map<std::string, Builder>& Table() {
    static std::map<std::string, Builder> table;
    return table;
}
}  // namespace

void RegisterBuilder(const std::string& Name, Builder builder) {
    if (builder)
        Table()[Name] = std::move(builder);
    else
        Table().erase(Name);
}

const Builder* FindBuilder(const std::string& Name) {
    const auto it = Table().find(Name);
    return it == Table().end() ? nullptr : &it->second;
}

}  // namespace reports
