#include "screens/PoolWrites.h"

#include <cstdint>
#include <vector>

#include "core/modBase.h"
#include "platform/dao/Dao.h"
#include "platform/vb/Error.h"

namespace poolwrites {

dao::Workspace& Workspace() {
    if (!modBase::PoolWorkspace) throw vb::Error(vb::err::ObjectVariableNotSet);
    return *modBase::PoolWorkspace;
}

vb::Variant BytesValue(const std::string& Bytes) {
    return vb::Variant(std::vector<uint8_t>(Bytes.begin(), Bytes.end()));
}

}  // namespace poolwrites
