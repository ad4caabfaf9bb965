#pragma once
// Every class the library serves by class identifier, with its name.
#include <utility>

#include "winsupport/Pewterkit.h"

namespace pktest {

inline constexpr std::pair<com::CLSID, const char*> kLibraryClasses[] = {
    {Pewterkit::CLSID_clsBase, "clsBase"},
    {Pewterkit::CLSID_clsForm, "clsForm"},
    {Pewterkit::CLSID_clsScrollbar, "clsScrollbar"},
    {Pewterkit::CLSID_clsTimer, "clsTimer"},
    {Pewterkit::CLSID_clsTracks, "clsTracks"},
    {Pewterkit::CLSID_clsToolTip, "clsToolTip"},
    {Pewterkit::CLSID_clsDC, "clsDC"},
    {Pewterkit::CLSID_clsMetrics, "clsMetrics"}};

}  // namespace pktest
