#pragma once

#include <cstddef>
#include <utility>
#include <vector>

namespace kestrel {

// Appends to one of the engine's records of what happened (sounds, posts,
// host calls, recovery steps, boxes). A long game must not grow them without
// bound: once the record holds `cap` entries, the oldest half goes.
template <class T, class U>
void appendBounded(std::vector<T>& record, std::size_t cap, U&& entry) {
    if (record.size() >= cap)
        record.erase(record.begin(), record.begin() + static_cast<std::ptrdiff_t>(cap / 2));
    record.push_back(std::forward<U>(entry));
}

}  // namespace kestrel
