// ZukAhead.h - what a screen that may come next will load, readied while this one idles.
//
// Each call queues one idle task (petal::Director::runWhenIdle): decoding a picture on a worker
// thread, reading a bitmap font and decoding its pages, or laying out a TTF label. The coming
// screen's build then takes them from memory (the texture cache's recent pictures, the text
// cache, the storage kept for render textures) instead of waiting for them in its first frame.
// Nothing here changes what any screen shows or does; work a scene change overtakes is dropped with
// the scene that queued it.
#pragma once

#include <initializer_list>
#include <string>

/// Queues decoding picture file `file` (an asset name, as a sprite is made from).
void ZukPictureAhead(std::string file);
/// ZukPictureAhead for each file of `files`; nulls are skipped.
void ZukPicturesAhead(std::initializer_list<const char*> files);
/// Queues reading bitmap font `fntFile` and decoding its pages.
void ZukBitmapFontAhead(const char* fntFile);
/// Queues laying out the TTF label LabelTTF::create(text, family, size) would make.
void ZukLabelAhead(std::string text, const char* family, float size);
/// Queues making the storage of `count` window-sized render textures ready (canvases, masks,
/// photographs: petal::RenderTexture::prepareStorage), one a task.
void ZukRenderTexturesAhead(int count);
/// Queues making the storage of a picture of the whole frame ready (what a still picture under a
/// pop-up draws into: petal::RenderTexture::prepareFrameStorage).
void ZukFramePictureAhead();
