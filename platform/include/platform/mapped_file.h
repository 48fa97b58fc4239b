// A file's bytes mapped read-only into memory, for reading long inputs without
// copying them first.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string_view>

namespace orv {

class MappedFile {
  public:
    // Maps `path`; ok() tells whether that worked (an empty file maps to an
    // empty view).
    explicit MappedFile(const std::filesystem::path& path);
    ~MappedFile();
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    bool ok() const { return ok_; }
    std::string_view bytes() const { return {static_cast<const char*>(data_), size_}; }

  private:
    void* data_ = nullptr;
    std::size_t size_ = 0;
    bool ok_ = false;
};

}  // namespace orv
