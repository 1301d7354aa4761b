// ZukImage.h - one-line calls on pictures (engine sprites).
//
// Positions are design units, already converted by the caller; nothing here scales. A picture
// file that cannot be loaded gives an empty sprite (logged by the engine). Null sprites, parents
// or names are refused with a Warning under "ZukImage".
#pragma once

namespace petal {
class Node;
class Sprite;
}  // namespace petal

class ZukImage {
  public:
    /// A new sprite of `file` centred at (x, y) and added to `parent` with the default z-order
    /// (owned by `parent`); null when refused.
    static petal::Sprite* imageAdd(petal::Node* parent, const char* file, float x, float y);
    /// A new sprite of `file`, unplaced and without parent (autoreleased); null when refused.
    static petal::Sprite* imageAdd(const char* file);
    /// Sets the sprite's position.
    static void applyPosition(petal::Sprite* sprite, float x, float y);
    /// Sets the sprite's horizontal scale.
    static void applyScaleX(petal::Sprite* sprite, float scale);
    /// Sets the sprite's vertical scale.
    static void applyScaleY(petal::Sprite* sprite, float scale);
    /// Makes `sprite` show the whole of picture `file` at that picture's size; position, scale,
    /// rotation and the rest stay. A picture that cannot be loaded leaves the sprite empty
    /// (logged by the texture cache).
    static void changeImage(petal::Sprite* sprite, const char* file);
    /// True when `sprite` shows a picture of its own: not empty, decoded (waiting for it if it
    /// is still loading), and not the stand-in the texture cache draws for a missing picture.
    static bool hasPicture(const petal::Sprite* sprite);
};
