// SPDX-License-Identifier: GPL-3.0-or-later
// Everything the program sets up in the PDF core: the encoding and zoom tables, the
// generated "CMapConfig.ini", and the core's settings for one file.
#pragma once

#include "jobs/setup/CMapConfig.h"
#include "jobs/setup/CoreSettings.h"
#include "jobs/setup/CoreTables.h"
