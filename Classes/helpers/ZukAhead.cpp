#include "helpers/ZukAhead.h"

#include <memory>
#include <utility>

#include "petal/bmfont.h"
#include "petal/director.h"
#include "petal/label_ttf.h"
#include "petal/render_texture.h"
#include "petal/texture_cache.h"

void ZukPictureAhead(std::string file) {
    petal::Director::shared().runWhenIdle(
        [file = std::move(file)] { petal::TextureCache::shared().prefetch(file); });
}

void ZukPicturesAhead(std::initializer_list<const char*> files) {
    for (const char* file : files) {
        if (file != nullptr) {
            ZukPictureAhead(file);
        }
    }
}

void ZukBitmapFontAhead(const char* fntFile) {
    petal::Director::shared().runWhenIdle([fntFile] {
        const std::shared_ptr<const petal::BMFont> font = petal::BMFont::load(fntFile);
        for (size_t page = 0; page < font->pageFiles().size(); ++page) {
            petal::TextureCache::shared().prefetch(font->pagePath(static_cast<int>(page)));
        }
    });
}

void ZukLabelAhead(std::string text, const char* family, float size) {
    // The label itself is let go of with the frame; its picture stays in the text cache.
    petal::Director::shared().runWhenIdle(
        [text = std::move(text), family, size] { petal::LabelTTF::create(text, family, size); });
}

void ZukRenderTexturesAhead(int count) {
    // One a task, each up to `wanted`: a task takes a window's worth of fresh memory and a clear.
    for (int wanted = 1; wanted <= count; ++wanted) {
        petal::Director::shared().runWhenIdle([wanted] {
            const petal::Size window = petal::Director::shared().winSize();
            petal::RenderTexture::prepareStorage(static_cast<int>(window.width),
                                                 static_cast<int>(window.height), wanted);
        });
    }
}

void ZukFramePictureAhead() {
    petal::Director::shared().runWhenIdle([] { petal::RenderTexture::prepareFrameStorage(1); });
}
