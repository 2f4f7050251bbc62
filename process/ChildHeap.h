// SPDX-License-Identifier: GPL-3.0-or-later
// The converting child's heap. A fresh child's first page touches some ten megabytes of
// new memory (the page bitmap, its filtered rows, the compressed image), and taking that a
// page of 4 KB at a time is a good part of what a one-page file costs.
#pragma once

namespace vexo {

// Grows the main heap once by a reserve that the child's main thread allocates from, large
// blocks included (it renders a file's last pages, and a one-page file's only page), and
// asks the kernel to back it with huge pages where it offers them. Only address space is
// reserved: memory is taken as it is touched. Call once, before the first file.
void PrepareChildHeap();

}  // namespace vexo
