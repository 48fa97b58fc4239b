// --pdf: the result typeset on pages, for the builds that have Qt Gui.
#pragma once

#include <cstdint>
#include <string>

#include "codec/text_codec.h"
#include "options.h"
#include "settings/app_settings.h"

namespace orv::cli {

// Whether this build can write PDF files.
bool pdfAvailable();

// The result (of a stacked layout with spaces) typeset into the file
// options.pdfFile; an empty text when it was written, else why not.
std::string writePdf(const GbkText& result, std::uint32_t flags, const ExportOptions& style,
                     const Options& options);

}  // namespace orv::cli
