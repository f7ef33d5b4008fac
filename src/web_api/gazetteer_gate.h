// The gazetteer as one request finds it: opened afresh, so that a file
// replaced since the last request is the one read, and checked cheaply
// (its size, the line end of its first record) before it is
// trusted with an answer.
#pragma once

#include <string>

#include "gazetteer/gazetteer_reader.h"

// Opens `path` into `reader` and checks it. False with the message, which
// names `path`, in `message` when it is missing, empty or damaged.
bool open_checked_gazetteer(const std::string& path, GazetteerReader* reader,
                            std::string* message);
