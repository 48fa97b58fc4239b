// Replacing a file so that readers see either the old bytes or the new ones,
// never a part: the new bytes go to a temporary file in the same folder,
// which is then renamed over the target. Every file the program rewrites
// (the settings file, e2.dat, the exports) goes through here.
#pragma once

#include <sys/types.h>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <string_view>

namespace orv {

// Writes up to `size` bytes to `fd` like ::write: the count written, or -1.
using WriteSome = std::function<ssize_t(int fd, const char* data, std::size_t size)>;

// Replaces `target` by `bytes`, creating it when missing (but never its
// folder). On any failure returns false and leaves the old file as it was,
// with no temporary file behind. A new file gets mode 0644, a replaced one
// keeps its mode. `writeSome` defaults to ::write; tests pass one that fails.
bool replaceFileAtomically(const std::filesystem::path& target, std::string_view bytes,
                           const WriteSome& writeSome = {});

// For tests of the writers built on this, in a child process of their own:
// `hook` runs once the new bytes are on the disk, right before the rename,
// with the temporary file's path; a hook that ends the process stands for a
// crash at that moment. Null (the start) runs nothing.
using BeforeRenameHook = void (*)(const char* temporary);
void setBeforeRenameHookForTests(BeforeRenameHook hook);

}  // namespace orv
