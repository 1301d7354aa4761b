// AddBox.h - a numbered box of Sum On: a sprite that follows its rigid body.
//
// The box is made with its picture, then given a body by setBody (which also stores its value,
// 1..9, and marks it existing). While it exists, followBody() puts the sprite where the body is;
// death() marks it cleared and forgets the body, which its layer destroys in the same step. The
// body's user data names the box, so the world's walk over its bodies finds the sprites.
#pragma once

#include <string>

#include "petal/sprite.h"

class PhysicsWorld;
class b2Body;

class AddBox : public petal::Sprite {
  public:
    /// Half width and height of every box body, metres (131.84 x 128 layout units in all, plus
    /// the shape's skin of 0.32 units a side). The body is a little narrower than the pit's
    /// columns (134 units apart, the box's picture) so that neighbours never touch sideways: a
    /// box cannot turn, and one pressed against a neighbour would hang on it over an emptied cell.
    static constexpr float kHalfWidthMetres = 2.06f;
    static constexpr float kHalfHeightMetres = 2.0f;

    /// A box showing picture `file`, with no body yet; autoreleased.
    static AddBox* createWithFile(const std::string& file);

    /// Creates the box's dynamic body in `world` at layout point (x, y) (scaled by the window's
    /// sx, sy for the shape), stores `value` and marks the box existing.
    void setBody(PhysicsWorld& world, float x, float y, int value, float sx = 1.0f,
                 float sy = 1.0f);
    /// The body, or null before setBody and after death.
    b2Body* getBody() const { return body_; }
    /// True from setBody until death.
    bool isExist() const { return exists_; }
    /// Marks the box cleared and forgets its body (the caller destroys it).
    void death();
    /// 1..9.
    int value() const { return value_; }

    /// Puts the sprite at its body's position and angle; nothing without a body.
    void followBody();

    /// Use createWithFile(); public so that the engine's factory can allocate the class.
    AddBox() = default;

  protected:
    ~AddBox() override = default;

  private:
    int value_ = 0;
    bool exists_ = false;
    b2Body* body_ = nullptr;
};
