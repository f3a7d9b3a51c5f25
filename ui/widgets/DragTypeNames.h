#pragma once

namespace ui::dragTypeNames
{
// The type names of the drags inside the application: element 0 of every drag description.
// Each drag source and drop target takes its name from here.
inline constexpr const char* programList = "ProgramListDragItem";   // selected program-list rows
inline constexpr const char* favoriteData = "FavoriteDataDragItem"; // one favourite slot
inline constexpr const char* presetData = "PresetDataDragItem";     // programs of installed presets
inline constexpr const char* userList = "UserListDragItem";         // selected user-unit rows
} // namespace ui::dragTypeNames
