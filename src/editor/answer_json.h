#pragma once
// The model's boxes and frames as the JSON texts the page reads, from the
// records of the editor's platform.
#include <string>
#include <vector>

#include "platform/web/web_platform.h"

// [{"line": n or null, "title", "text"}]
std::string MessagesJson(const std::vector<web_platform::Message>& messages);

// {"strokes": [...], "texts": [...], "font": {...} or null}
std::string FrameJson(const std::vector<web_platform::DrawnStroke>& strokes,
                      const std::vector<web_platform::DrawnText>& texts, const web_platform::FontRecord& font);
