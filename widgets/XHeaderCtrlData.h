// SPDX-License-Identifier: GPL-3.0-or-later
// The record of one header column: its set-or-clear-all check box, if any.
#pragma once

#include <memory>

#include "widgets/CXCheckbox.h"

namespace vexo {

struct XHEADERCTRLDATA {
    std::unique_ptr<CXCheckbox> checkBox;
};

}  // namespace vexo
