// Everything the program sets up in the PDF core: the encoding and zoom tables, the
// generated "CMapConfig.ini", and the core's settings for one file.
#pragma once

#include "jobs/CMapConfig.h"
#include "jobs/CoreSettings.h"
#include "jobs/CoreTables.h"
