/*
 * Draws a scene off-screen and writes the result as a PNG. Arguments, renderer and render target
 * are checked in that order, so a failure in any of them returns before the file is touched.
 */
#include "screens/ScreenPhotograph.h"

#include "helpers/ZukWindow.h"
#include "petal/director.h"
#include "petal/log.h"
#include "petal/render_texture.h"
#include "petal/renderer.h"

namespace {
constexpr const char* kTag = "ScreenPhotograph";
}

bool savePhotographOfScene(petal::Node* scene, const char* fileName, petal::PngFormat format) {
    if (scene == nullptr || fileName == nullptr) {
        petal::logWarning(kTag, "a scene and a file name are needed");
        return false;
    }
    petal::Renderer* renderer = petal::Renderer::current();
    if (renderer == nullptr) {
        petal::logWarning(kTag, "%s: no renderer, nothing photographed", fileName);
        return false;
    }
    const petal::Size window = ZukWindow::current().size;
    // The casts drop a fraction: a width of 768.5 would give 768 pixels.
    petal::RenderTexture* target = petal::RenderTexture::create(static_cast<int>(window.width),
                                                                static_cast<int>(window.height));
    if (target == nullptr) {
        return false;  // logged by the render texture
    }
    target->setPosition({window.width / 2.0f, window.height / 2.0f});
    if (!target->begin()) {
        return false;
    }
    // Identity adds no parent transform to the scene's own. Saving waits until end() has closed
    // the drawing.
    scene->visit(*renderer, petal::Affine::identity());
    target->end();
    return target->savePng(fileName, format);
}
