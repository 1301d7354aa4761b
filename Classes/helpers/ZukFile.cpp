/*
 * Decides from a few quick checks whether a picture file may go on to the decoder. Their order
 * matters: pixels still held in memory answer first, so that a file being written is not touched;
 * then access is checked, and only a readable file has its first bytes read. Just the size is
 * taken from them, so a file with a good header and damaged data still passes.
 */
#include "helpers/ZukFile.h"

#include <cstdint>
#include <vector>

#include "helpers/ZukWindow.h"
#include "petal/file_utils.h"
#include "petal/log.h"
#include "petal/png_codec.h"
#include "petal/texture_cache.h"

namespace {
constexpr const char* kTag = "ZukFile";
constexpr float kLargestSideInWindows = 2.0f;
}  // namespace

bool ZukCanReadPicture(const std::string& path) {
    if (petal::TextureCache::shared().holdsUnwrittenPicture(path)) {
        return true;  // shown from the pixels it is being written from
    }
    const petal::FileUtils& files = petal::FileUtils::shared();
    std::string reason;
    switch (files.checkReadable(path, &reason)) {
        case petal::FileAccess::Missing:
            return false;
        case petal::FileAccess::Refused:
            petal::logWarning(kTag, "%s is not read: %s", path.c_str(), reason.c_str());
            return false;
        case petal::FileAccess::Readable:
            break;
    }
    const std::vector<uint8_t> header = files.readFirstBytes(path, petal::kPngSizeBytes);
    int width = 0;
    int height = 0;
    if (!petal::readPngSize(header, width, height)) {
        return true;  // not a PNG's start: the decoder refuses it, and the caller logs that
    }
    const petal::Size window = ZukWindow::current().size;
    // One side over the limit is enough to refuse. With a window of 640 x 960, for example, a
    // picture of 1280 x 1920 passes and one of 1281 x 100 does not.
    if (static_cast<float>(width) > kLargestSideInWindows * window.width ||
        static_cast<float>(height) > kLargestSideInWindows * window.height) {
        petal::logWarning(kTag,
                          "%s is not read: its picture of %d x %d is more than twice the "
                          "window's %g x %g a side",
                          path.c_str(), width, height, static_cast<double>(window.width),
                          static_cast<double>(window.height));
        return false;
    }
    return true;
}
