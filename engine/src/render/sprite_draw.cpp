// Placeholder until the renderer lands: sprites draw nothing and files are not loaded.
// Replace this file with the real sprite drawing and file loading.
#include "petal/log.h"
#include "petal/sprite.h"

namespace petal {

void Sprite::draw(Renderer& /*renderer*/, const Affine& /*nodeToWorld*/) {}

bool Sprite::initWithFile(const std::string& name) {
    logWarning("petal.sprite", "initWithFile: %s: no texture loader", name.c_str());
    return false;
}

}  // namespace petal
