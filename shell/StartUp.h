// The desktop program from its command line to its exit status.
#pragma once

namespace vexo {

// The version the program reports.
inline constexpr const char* kDesktopVersion = "1.0.0.1";
// The single-instance key: the executable's base name.
inline constexpr const char* kInstanceKey = "VexoRAR2Azuz";

int RunDesktopProgram(int argc, char** argv);

}  // namespace vexo
