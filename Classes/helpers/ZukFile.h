// ZukFile.h - whether a picture file of the writable directory is there to be read.
#pragma once

#include <string>

/// True when `path` can be opened for reading; the file is closed again at once.
bool ZukCanOpenForReading(const std::string& path);
