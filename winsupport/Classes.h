#pragma once
// Every class the library serves.
#include "winsupport/clsBase.h"
#include "winsupport/clsDC.h"
#include "winsupport/clsForm.h"
#include "winsupport/clsMetrics.h"
#include "winsupport/clsScrollbar.h"
#include "winsupport/clsTimer.h"
#include "winsupport/clsToolTip.h"
#include "winsupport/clsTracks.h"
