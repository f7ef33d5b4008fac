// The page of velmoran-web, built into the program: its HTML, style sheet,
// script and icon, with the paths that serve them.
#pragma once

#include <vector>

#include "web_api/web_request.h"

std::vector<PageFile> page_files();
