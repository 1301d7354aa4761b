#include "native_surface.h"

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "app/GameApplication.h"
#include "current_gl_context.h"
#include "petal/director.h"
#include "petal/file_utils.h"
#include "petal/log.h"
#include "petal/notification_center.h"
#include "petal/renderer.h"
#include "petal/runner/gl_context.h"
#include "petal/runner/jni_settings_backend.h"
#include "petal/settings_store.h"
#include "petal/zip_archive.h"

namespace {

constexpr const char* kTag = "petal.android";

}  // namespace

NativeSurface::NativeSurface() = default;
NativeSurface::~NativeSurface() = default;

NativeSurface& NativeSurface::shared() {
    // Never destroyed: the host may call in until the process ends.
    static NativeSurface* surface = new NativeSurface();
    return *surface;
}

bool NativeSurface::setDirectories(std::string_view assetRoot, std::string_view writable) {
    petal::FileUtils& files = petal::FileUtils::shared();
    if (!files.setAssetRoot(assetRoot) || !files.setWritableDirectory(writable)) {
        petal::logWarning(kTag, "setDirectories: refused (see the lines above)");
        return false;
    }
    // The settings are the host's own preferences when it has the methods for them (looked up
    // once), so that neither side's writes undo the other's; else they stay in the file.
    petal::SettingsStore& store = petal::SettingsStore::shared();
    petal::JniSettingsBackend& host = petal::JniSettingsBackend::instance();
    if (host.hostHasMethods()) {
        store.setBackend(&host);
    } else {
        store.open();
    }
    return true;
}

bool NativeSurface::setAssetArchive(std::string_view archivePath, std::string_view folderInside,
                                    std::string_view writable) {
    petal::FileUtils& files = petal::FileUtils::shared();
    std::error_code error;
    const std::string absolute = std::filesystem::absolute(archivePath, error).string();
    std::string reason;
    std::shared_ptr<const petal::ZipArchive> archive =
        petal::ZipArchive::openFile(error ? std::string() : absolute, &reason);
    // The archive and its folder are tried on a FileUtils of their own first, so that a refusal
    // changes nothing.
    petal::FileUtils trial;
    if (!archive || !trial.setOpenedAssetArchive(archive, folderInside, &reason)) {
        petal::logWarning(kTag, "setAssetArchive: refused %.*s: %s",
                          static_cast<int>(archivePath.size()), archivePath.data(), reason.c_str());
        return false;
    }
    // The writable directory and the settings store as setDirectories sets them, with the
    // archive's own folder standing in as the asset root until the archive takes its place.
    const std::string beside = std::filesystem::path(archive->path()).parent_path().string();
    return setDirectories(beside, writable) &&
           files.setOpenedAssetArchive(std::move(archive), folderInside);
}

bool NativeSurface::makeContext(int width, int height) {
    context_ = adoptCurrentGlContext(width, height);
    if (!context_) {
        context_ =
            petal::createHeadlessGlContext({.framePixelsWide = width, .framePixelsHigh = height});
    }
    if (!context_) {
        petal::logWarning(kTag, "no GL context: frames will not be drawn");
        return false;
    }
    renderer_ = petal::Renderer::create(*context_);
    petal::Director::shared().setRenderer(renderer_.get());
    return renderer_ != nullptr;
}

bool NativeSurface::init(int width, int height) {
    if (launched_) {
        reloadGraphics();
        return true;
    }
    if (width <= 0 || height <= 0) {
        petal::logWarning(kTag, "nativeInit: %d x %d is not a surface size; nothing launched",
                          width, height);
        return false;
    }
    petal::Director& director = petal::Director::shared();
    director.view().setFrameSize({static_cast<float>(width), static_cast<float>(height)});
    makeContext(width, height);
    application_ = std::make_unique<GameApplication>();
    launched_ = application_->run();
    return launched_;
}

void NativeSurface::reloadGraphics() {
    ++recreations_;
    petal::Director& director = petal::Director::shared();
    if (renderer_) {
        renderer_->forgetGlState();
    }
    // The shaders and buffers live in a renderer: a new one reloads them.
    director.setRenderer(nullptr);
    renderer_.reset();
    if (context_ && context_->makeCurrent()) {
        renderer_ = petal::Renderer::create(*context_);
        director.setRenderer(renderer_.get());
    }
    petal::NotificationCenter::shared().post(petal::kEventComeToForeground);
    if (renderer_) {
        // The next frame sets every default GL setting again.
        renderer_->forgetGlState();
    }
    petal::logInfo(kTag, "surface recreated: graphics state reloaded");
}

void NativeSurface::stepFrame() {
    if (!launched_) {
        return;
    }
    if (context_ && petal::GlContext::current() != context_.get()) {
        context_->makeCurrent();
    }
    petal::Director::shared().mainLoopStep();
    if (context_) {
        context_->present();
    }
}

void NativeSurface::enterBackground() {
    if (application_) {
        application_->enterBackground();
    }
}

void NativeSurface::enterForeground() {
    if (application_) {
        application_->enterForeground();
    }
}

void NativeSurface::touch(int phase, int id, float x, float y) {
    constexpr petal::TouchPhase kPhases[] = {petal::TouchPhase::Began, petal::TouchPhase::Moved,
                                             petal::TouchPhase::Ended,
                                             petal::TouchPhase::Cancelled};
    if (phase < 0 || phase > 3 || !std::isfinite(x) || !std::isfinite(y)) {
        petal::logWarning(kTag, "nativeTouch: ignoring phase %d at (%g, %g)", phase, x, y);
        return;
    }
    petal::Director::shared().queueTouch(kPhases[phase], id, {x, y});
}

void NativeSurface::backKey() {
    petal::Director::shared().queueKeyBack();
}
