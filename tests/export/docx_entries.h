// Reading parts of a .docx package back, and the runs of its main part.
#pragma once

#include <zip.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace orv {

inline std::optional<std::string> zipEntry(const std::filesystem::path& path,
                                           const std::string& name) {
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY, &error);
    if (!archive) return std::nullopt;
    std::optional<std::string> out;
    zip_stat_t st;
    if (zip_stat(archive, name.c_str(), 0, &st) == 0)
        if (zip_file_t* file = zip_fopen(archive, name.c_str(), 0)) {
            std::string bytes(st.size, '\0');
            if (zip_fread(file, bytes.data(), st.size) == static_cast<zip_int64_t>(st.size))
                out = std::move(bytes);
            zip_fclose(file);
        }
    zip_discard(archive);
    return out;
}

// The texts between every `open` and the next `close`, in order.
inline std::vector<std::string> between(const std::string& xml, const std::string& open,
                                        const std::string& close) {
    std::vector<std::string> out;
    for (std::size_t at = xml.find(open); at != std::string::npos; at = xml.find(open, at)) {
        at += open.size();
        const std::size_t end = xml.find(close, at);
        if (end == std::string::npos) break;
        out.push_back(xml.substr(at, end - at));
        at = end;
    }
    return out;
}

inline std::size_t occurrences(const std::string& text, const std::string& needle) {
    std::size_t n = 0;
    for (std::size_t at = text.find(needle); at != std::string::npos;
         at = text.find(needle, at + needle.size()))
        ++n;
    return n;
}

}  // namespace orv
