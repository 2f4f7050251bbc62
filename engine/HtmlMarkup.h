// SPDX-License-Identifier: GPL-3.0-or-later
// Markup pieces shared by the files the device writes.
#pragma once

#include <string>
#include <string_view>

namespace vexo {

namespace htmlmarkup {

inline constexpr std::string_view kTransitionalDoctype =
    "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">";

inline constexpr std::string_view kFramesetDoctype =
    "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Frameset//EN\"\n"
    "\"http://www.w3.org/TR/html4/frameset.dtd\">";

inline constexpr std::string_view kBodyStart =
    "<BODY bgcolor=\"#A0A0A0\" vlink=\"blue\" link=\"blue\">\n";

inline constexpr std::string_view kDocumentEnd = "</BODY>\n</HTML>\n";

// The META element declaring the charset of the core's text encoding, with its line end.
std::string contentTypeLine();

}  // namespace htmlmarkup

}  // namespace vexo
