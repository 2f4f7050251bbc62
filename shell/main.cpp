// VexoRAR2Azuz: the desktop program of Vexo PDF to Html.
#include "shell/StartUp.h"

int main(int argc, char** argv) { return vexo::RunDesktopProgram(argc, argv); }
