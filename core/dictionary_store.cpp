#include "core/dictionary_store.h"

#include <utility>

namespace orv {

DictionaryStore::DictionaryStore() : current_(std::make_shared<const CharDictionary>()) {}

DictionarySnapshot DictionaryStore::current() const {
    std::lock_guard lock(mutex_);
    return current_;
}

LoadReport DictionaryStore::load(const std::filesystem::path& startFolder,
                                 const LoadOptions& options, Reporter& reporter) {
    std::lock_guard writing(writeMutex_);
    auto next = std::make_shared<CharDictionary>(*current());
    LoadReport report = loadDictionary(*next, startFolder, options, reporter);
    publish(std::move(next));
    return report;
}

void DictionaryStore::publish(DictionarySnapshot next) {
    DictionarySnapshot old;
    {
        std::lock_guard lock(mutex_);
        old = std::exchange(current_, std::move(next));
    }
    // `old` is freed here, outside the lock, unless a conversion still holds it.
}

}  // namespace orv
