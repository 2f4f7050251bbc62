// SPDX-License-Identifier: GPL-3.0-or-later
// libjpeg reports a fatal error by calling error_exit, which must not return: the reader and
// the writer jump back to the point they set with setjmp and give up on the image there.
#pragma once

#include <cstdio>  // jpeglib.h uses FILE without declaring it
#include <jpeglib.h>

#include <csetjmp>

namespace vexo {

struct JpegErrorJump {
    jpeg_error_mgr base;  // first, so libjpeg's pointer to it is one to this record
    std::jmp_buf jump;
};

// The error_exit of a JpegErrorJump: back to its jump point.
[[noreturn]] inline void JumpOnJpegError(j_common_ptr info) {
    std::longjmp(reinterpret_cast<JpegErrorJump*>(info->err)->jump, 1);
}

}  // namespace vexo
