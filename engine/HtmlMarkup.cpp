// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/HtmlMarkup.h"

#include "engine/TextEncoding.h"

namespace vexo {

namespace htmlmarkup {

// Asks currentCharsetName() on each call, so the declared charset follows the text encoding in
// force when the head is built.
std::string contentTypeLine() {
    std::string line = "<META http-equiv=\"Content-Type\" content=\"text/html; charset=";
    line += currentCharsetName();
    line += "\">\n";
    return line;
}

}  // namespace htmlmarkup

}  // namespace vexo
