#pragma once
// Templates of the settings popup, the team-name popup, the loading dialog,
// the chat dialog and its rows; and the free-coins button the menu places.

namespace eng {
class Transform;
class World;
}  // namespace eng

namespace runmat {
class FreeCoinsButton;
class MenuSideBar;
}  // namespace runmat

namespace runmat::content {

inline constexpr const char* kChatRowPath = "Chat/ChatRow";

void RegisterSettingsTemplates(eng::World& world);
// A free-coins button filling the rectangle min..max of its parent (anchors).
FreeCoinsButton* BuildFreeCoinsButton(eng::World& world, eng::Transform* parent, float minX,
                                      float minY, float maxX, float maxY);

// The menu's side buttons (shops, tournament, options, chat, free coins) on
// the menu panel's root, which they hide while a full-screen dialog is open.
MenuSideBar* BuildMenuSideBar(eng::World& world, eng::Transform* menuRoot);

}  // namespace runmat::content
