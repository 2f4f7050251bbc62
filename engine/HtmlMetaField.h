// SPDX-License-Identifier: GPL-3.0-or-later
// One META element of a document head: name and content.
#pragma once

#include <string>

namespace vexo {

struct HtmlMetaField {
    std::string name;
    std::string content;
};

}  // namespace vexo
