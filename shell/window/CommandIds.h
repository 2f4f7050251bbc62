// SPDX-License-Identifier: GPL-3.0-or-later
// The command ids of the desktop program: the ribbon's elements, the menus and the looks.
#pragma once

namespace vexo::command {

inline constexpr int kFileRemove = 32771;
inline constexpr int kFileRemoveAll = 32772;
inline constexpr int kFileConvertStart = 32773;
inline constexpr int kFileConvertStop = 32774;
inline constexpr int kOutputFolderEdit = 32776;
inline constexpr int kOutputPath = 32779;
inline constexpr int kOpenResult = 32780;
inline constexpr int kImageFormat = 32781;
inline constexpr int kJpgQuality = 32782;
inline constexpr int kJpgGray = 32783;
inline constexpr int kOutputMode = 32784;
inline constexpr int kTextEncoding = 32785;
inline constexpr int kPageZoom = 32786;
inline constexpr int kExactLook = 32787;
inline constexpr int kOnlineHelp = 32860;
inline constexpr int kSupportEmail = 32861;
inline constexpr int kCheckUpdate = 32862;
inline constexpr int kHomepage = 32863;
inline constexpr int kStyleMenu = 105;
inline constexpr int kFileOpen = 57601;
inline constexpr int kFirstRecentFile = 57616;
inline constexpr int kRecentFileCount = 16;  // 57616 to 57631
inline constexpr int kAppExit = 57665;
inline constexpr int kAppAbout = 57664;

// Looks 205 to 219 (the Style menu offers 215 to 218).
inline constexpr int kFirstLook = 205;
inline constexpr int kLastLook = 219;

}  // namespace vexo::command
