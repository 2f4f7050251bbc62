// Page background images: rendering pages into temporary PPM files, then re-encoding them.
#pragma once

#include "jobs/BackgroundReencode.h"
#include "jobs/BackgroundRender.h"
