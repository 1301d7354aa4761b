/*
 * Turns a scene into a PNG in the writable directory and makes a sprite from such a file again.
 * Both saving functions share one drawing step and differ in the write: one saves before it
 * returns, the other hands the write over and removes the earlier file when the hand-over is not
 * possible. The loader drops the texture cached under the path before it checks and decodes, so
 * that a rewritten file is not hidden behind its older pixels.
 */
#include "helpers/ScreenPhotograph.h"

#include <string>

#include "helpers/ZukFile.h"
#include "helpers/ZukImage.h"
#include "helpers/ZukWindow.h"
#include "petal/director.h"
#include "petal/file_utils.h"
#include "petal/log.h"
#include "petal/render_texture.h"
#include "petal/renderer.h"
#include "petal/sprite.h"
#include "petal/texture_cache.h"

namespace {
constexpr const char* kTag = "ScreenPhotograph";

// `scene` drawn into a window-sized render texture (autoreleased); null, logged, without a
// renderer or when the render texture cannot be made.
petal::RenderTexture* photographed(petal::Node* scene, const char* fileName) {
    if (scene == nullptr || fileName == nullptr) {
        petal::logWarning(kTag, "a scene and a file name are needed");
        return nullptr;
    }
    petal::Renderer* renderer = petal::Renderer::current();
    if (renderer == nullptr) {
        petal::logWarning(kTag, "%s: no renderer, nothing photographed", fileName);
        return nullptr;
    }
    const petal::Size window = ZukWindow::current().size;
    petal::RenderTexture* target = petal::RenderTexture::create(static_cast<int>(window.width),
                                                                static_cast<int>(window.height));
    if (target == nullptr) {
        return nullptr;  // logged by the render texture
    }
    target->setPosition({window.width / 2.0f, window.height / 2.0f});
    // begin and end bracket the visit, so that what the scene draws goes into the target; when
    // begin fails the scene is not visited.
    if (!target->begin()) {
        return nullptr;
    }
    scene->visit(*renderer, petal::Affine::identity());
    target->end();
    return target;
}

void logNotSaved(const char* fileName, bool earlierRemoved) {
    if (earlierRemoved) {
        petal::logWarning(kTag, "%s not saved: the earlier one is removed, so it is not shown",
                          fileName);
    } else {
        petal::logWarning(kTag, "%s not saved; there was no earlier one", fileName);
    }
}

}  // namespace

bool savePhotographOfScene(petal::Node* scene, const char* fileName, petal::PngFormat format) {
    petal::RenderTexture* target = photographed(scene, fileName);
    return target != nullptr && target->savePng(fileName, format);
}

bool replacePhotographOfScene(petal::Node* scene, const char* fileName, petal::PngFormat format) {
    petal::RenderTexture* target = photographed(scene, fileName);
    // Copied into a string that the callback owns, because the callback may run after this
    // function has returned and the caller's pointer is gone.
    const std::string name = fileName != nullptr ? fileName : "";
    if (target != nullptr &&
        target->savePngLater(name, format, [name](const petal::LaterWriteOutcome& outcome) {
            if (!outcome.written) {
                logNotSaved(name.c_str(), outcome.earlierRemoved);
            }
        })) {
        return true;
    }
    // Reached when no picture was taken or the hand-over was refused. Without a name there is no
    // earlier file to look for, and photographed has already logged the null.
    if (fileName == nullptr) {
        return false;
    }
    petal::FileUtils& files = petal::FileUtils::shared();
    const std::string path = files.writablePath() + fileName;
    if (!files.exists(path)) {
        logNotSaved(fileName, false);
    } else if (files.removeFile(path)) {
        logNotSaved(fileName, true);
    }  // else logged by FileUtils
    return false;
}

petal::Sprite* loadPhotograph(const char* fileName) {
    const std::string writable = petal::FileUtils::shared().writablePath();
    // Without a writable directory the path would shrink to the bare name and no longer point into
    // that directory.
    if (fileName == nullptr || writable.empty()) {
        return nullptr;
    }
    const std::string path = writable + fileName;
    petal::TextureCache& cache = petal::TextureCache::shared();
    cache.remove(path);  // rewritten by every photograph
    if (!ZukCanReadPicture(path)) {
        return nullptr;
    }
    petal::Sprite* picture = petal::Sprite::createWithFile(path);
    if (picture != nullptr && ZukImage::hasPicture(picture)) {
        return picture;
    }
    // The texture of the failed attempt is dropped as well, so that it does not stay cached under
    // this path.
    cache.remove(path);
    petal::logWarning(kTag, "%s cannot be read as a picture: it is not shown", fileName);
    return nullptr;
}
