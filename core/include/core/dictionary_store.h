// The loaded dictionaries as one immutable snapshot. Loading, a reload or an
// added phrase builds a complete new snapshot and swaps it in; a conversion
// keeps the snapshot it started with, so it never sees half-built tables.
#pragma once

#include <filesystem>
#include <memory>
#include <mutex>

#include "dictionary/char_dictionary.h"
#include "dictionary/dictionary_loader.h"
#include "text/reporter.h"

namespace orv {

using DictionarySnapshot = std::shared_ptr<const CharDictionary>;

class DictionaryStore {
  public:
    // Empty tables until the first load.
    DictionaryStore();

    // The tables of the moment. Safe from any thread.
    DictionarySnapshot current() const;

    // Reads every table from `startFolder`/dat into a new snapshot that starts
    // from the current one (a file that is missing or damaged now keeps what
    // it gave before) and publishes it.
    LoadReport load(const std::filesystem::path& startFolder, const LoadOptions& options,
                    Reporter& reporter);

    // Lets `change` edit a copy of the current tables and publishes the copy
    // (indexes rebuilt) when it returns true, the tables having changed;
    // otherwise the current snapshot stays, so holders of it see no new one.
    // Returns whether a snapshot was published. Changes made at the same time
    // are applied one after another.
    template <typename Change>
    bool modify(Change change) {
        std::lock_guard writing(writeMutex_);
        auto next = std::make_shared<CharDictionary>(*current());
        if (!change(*next)) return false;
        reindex(*next);
        publish(std::move(next));
        return true;
    }

  private:
    void publish(DictionarySnapshot next);

    mutable std::mutex mutex_;  // guards current_
    std::mutex writeMutex_;     // one builder at a time
    DictionarySnapshot current_;
};

}  // namespace orv
