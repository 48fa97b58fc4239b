// HTML for the clipboard: the document of the "HTML Format" clipboard
// format that the fast word-processor export pastes, and the document the
// copy button offers as text/html beside the plain text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "codec/text_codec.h"
#include "settings/app_settings.h"

namespace orv {

// The "HTML Format" document: a header of six byte offsets, each written
// as eight zero-padded digits, then an HTML 4.0 document whose head holds
// `headGbk` and whose body holds `fragmentGbk` between the fragment
// markers, both turned into UTF-8 (placeholders restored). Offsets count
// bytes from the document's start:
//   StartHTML       the "<HTML>" tag (211)
//   EndHTML         the document's length (303 + head + fragment)
//   StartFragment   the "<!--StartFragment -->" comment itself (244 + head)
//   EndFragment     the "<!--EndFragment-->" comment (269 + head + fragment)
//   StartSelection, EndSelection   as StartFragment, EndFragment
// with head and fragment counted in UTF-8 bytes. The offsets are where
// those pieces were placed, whatever text the head or fragment holds.
std::string htmlClipboardDocument(std::string_view fragmentGbk, std::string_view headGbk,
                                  const Placeholders& placeholders = {});

// The ruby page of a result (UTF-8, as a text box holds it) as one UTF-8
// HTML document for the clipboard's text/html: the style block in its head,
// the ruby paragraph in its body. Empty when `flags` are not a stacked
// layout with spaces, for then the result cannot be read back into rubies.
std::string rubyClipboardHtml(std::string_view resultUtf8, std::uint32_t flags,
                              const ExportOptions& options);

}  // namespace orv
