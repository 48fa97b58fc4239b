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

#include "text/file_bytes.h"

namespace orv {

// Writes up to `size` bytes to `fd` like ::write: the count written, or -1.
using WriteSome = std::function<ssize_t(int fd, const char* data, std::size_t size)>;

// Replaces `target` by `bytes`, creating it when missing (but never its
// folder). On any failure returns false with the system's reason (EISDIR,
// EACCES, ENOENT for a missing folder, ENOSPC ...) and leaves the old file
// as it was, with no temporary file behind. A new file gets mode
// 0644, a replaced one keeps its mode. `writeSome` defaults to ::write; tests
// pass one that fails.
//
// Only regular files are replaced. A symbolic link is followed (a dangling
// one too) and the file it leads to is replaced in its own folder, so the
// link stays a link. A device, a FIFO or a socket (/dev/null, /dev/stdout
// on a pipe, a named pipe) is written directly, as any program writes to
// one; nothing is replaced. What outputRefusal refuses is not written.
WriteResult replaceFileAtomically(const std::filesystem::path& target, std::string_view bytes,
                                  const WriteSome& writeSome = {});

// Writes a file's new bytes to the open file `fd`, from its start; a
// failure carries the reason taken at the call that failed.
using FillFile = std::function<WriteResult(int fd)>;

// Writes all of `bytes` to `fd`, going on after interruptions and short
// writes; a failed write's reason when one fails. For `fill`.
WriteResult writeWhole(int fd, std::string_view bytes);

// As replaceFileAtomically, but the bytes are written by `fill` as they are
// produced, for files too large to be held whole. `fd` is a new, empty
// regular file, in which `fill` may seek, or, for a device or a FIFO, that
// file itself, to be written in order. When `fill` fails, nothing is
// renamed over `target`.
WriteResult replaceFileAtomicallyWith(const std::filesystem::path& target, const FillFile& fill);

// As replaceFileAtomically, but the name `target` itself gets the new file,
// whatever it was: a link is replaced by a file of its own and the file it
// led to is left as it was. For a data file the user may have started as a
// link to shared data (e2.dat), which the user's edits must not change.
WriteResult replaceOwnFileAtomically(const std::filesystem::path& target, std::string_view bytes,
                                     const WriteSome& writeSome = {});

// Why `target` must not be written, as an errno value, or 0: EISDIR for a
// folder; EACCES for a regular file that is read-only, that is, one without
// any write permission bit (this holds for root too, who may write anything)
// or one this user may not write; ELOOP for links that never end. A missing
// file is no refusal: it is created.
int outputRefusal(const std::filesystem::path& target);

// For tests of the writers built on this, in a child process of their own:
// `hook` runs once the new bytes are on the disk, right before the rename,
// with the temporary file's path; a hook that ends the process stands for a
// crash at that moment. Null (the start) runs nothing.
using BeforeRenameHook = void (*)(const char* temporary);
void setBeforeRenameHookForTests(BeforeRenameHook hook);

}  // namespace orv
