// SPDX-License-Identifier: GPL-3.0-or-later
// VexoRAR2Azuz: the desktop program of Vexo PDF to Html.
#include "shell/app/StartUp.h"

int main(int argc, char** argv) { return vexo::RunDesktopProgram(argc, argv); }
