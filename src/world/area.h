#pragma once
#include "platform/screen.h"

// The screen and the edges of the play area, in screen pixels (origin top
// left, y downwards). Each kind of thing has its own box: enemies may swing
// far out to the right before they count as gone, bullets get a wide margin
// left and right, a beam is laid until it has passed the screen's edge.

namespace world {

constexpr int kScreenWidth = platform::kScreenWidth;
constexpr int kScreenHeight = platform::kScreenHeight;

struct AreaBox {
  float left, top, right, bottom;
  // Strictly inside on both axes; a point on an edge is outside.
  constexpr bool Holds(float x, float y) const { return x > left && x < right && y > top && y < bottom; }
  // Past an edge; a point on an edge still counts as in.
  constexpr bool Leaves(float x, float y) const { return x < left || x > right || y < top || y > bottom; }
};

// Where the craft's centre may go.
constexpr AreaBox kPlayerArea{.left = 16.0f, .top = 16.0f, .right = 624.0f, .bottom = 464.0f};
// A bullet past these edges leaves the table.
constexpr AreaBox kBulletArea{.left = -96.0f, .top = -64.0f, .right = 656.0f, .bottom = 544.0f};
// An enemy past these edges leaves the table, bosses included.
constexpr AreaBox kEnemyArea{.left = -64.0f, .top = -64.0f, .right = 780.0f, .bottom = 540.0f};
// A beam's segments are laid while the point before each step is inside.
constexpr AreaBox kBeamArea{.left = -32.0f, .top = -32.0f, .right = 672.0f, .bottom = 512.0f};

}  // namespace world
